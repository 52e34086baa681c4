// What the caller costs on the largest job, 59,994 cards: opening the table to a game ready to
// call and a window showing the board, a call with its who-has-bingo list, a check by serial,
// and the resident memory once the cards are loaded.
#include "caller/AudienceWindow.h"
#include "caller/CallerWindow.h"
#include "caller/CardSource.h"
#include "caller/Expectation.h"
#include "caller/GameResults.h"
#include "caller/GameSession.h"
#include "caller/GameTexts.h"
#include "caller/PhoneBoard.h"
#include "caller/RoomView.h"
#include "cards/CardGenerator.h"
#include "report/BandPainter.h"
#include "report/Fonts.h"
#include "report/ReportLayout.h"
#include "store/CardTable.h"
#include "store/JobRunner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using namespace bingo;

constexpr int Sheets = 9999;

/// A scratch directory holding the table of a 9999-sheet job with N = 99, made once.
class LargestJob {
  public:
    LargestJob() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bingo-caller-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch directory");
        dir_ = pattern;
        store::CardTable table("tbTmp");
        table.setDirectory(dir_);
        cards::RandomSource random(20261211u);
        cards::NoProgress noProgress;
        store::JobRunner(table).run(random, noProgress, 99, Sheets);
        table.close();
    }
    ~LargestJob() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    LargestJob(const LargestJob&) = delete;
    LargestJob& operator=(const LargestJob&) = delete;
    [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }
    [[nodiscard]] std::filesystem::path games() const { return dir_ / "games"; }

  private:
    std::filesystem::path dir_;
};

const LargestJob& largestJob() {
    static const LargestJob job;
    return job;
}

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

/// The numbers 1 .. 99 in a fixed random order: the calls of a game.
std::vector<int> callOrder() {
    std::vector<int> order(99);
    for (int i = 0; i < 99; ++i)
        order[static_cast<std::size_t>(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    return order;
}

void ReadTable(benchmark::State& state) {
    const LargestJob& job = largestJob();
    for (auto _ : state)
        benchmark::DoNotOptimize(caller::loadTableCards(job.dir()).cards.size());
}
BENCHMARK(ReadTable)->Unit(benchmark::kMillisecond);

void OpenTableToGame(benchmark::State& state) {
    const LargestJob& job = largestJob();
    for (auto _ : state) {
        caller::GameSession session(caller::loadTableCards(job.dir()), job.games());
        benchmark::DoNotOptimize(session.game().cardCount());
    }
    state.counters["rss_MB"] = residentMegabytes();
}
BENCHMARK(OpenTableToGame)->Unit(benchmark::kMillisecond);

void OpenTableToBoardShown(benchmark::State& state) {
    const LargestJob& job = largestJob();
    for (auto _ : state) {
        caller::CallerWindow window(
            std::make_unique<caller::GameSession>(caller::loadTableCards(job.dir()), job.games()),
            {}, QStringLiteral("Bingo-caller"));
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
    state.counters["rss_MB"] = residentMegabytes();
}
BENCHMARK(OpenTableToBoardShown)->Unit(benchmark::kMillisecond);

/// A call in the middle of a game (calls before it: the argument), with the who-has-bingo
/// list's text; the game is put back outside the timing.
void CallWithWinners(benchmark::State& state) {
    caller::Game game(caller::loadTableCards(largestJob().dir()).cards, 99);
    const std::vector<int> order = callOrder();
    const auto before = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; i < before; ++i)
        game.call(order[i]);
    const int next = order[before];
    std::size_t winners = 0;
    for (auto _ : state) {
        game.call(next);
        const QString text = caller::winnersText(game);
        benchmark::DoNotOptimize(text.size());
        winners = game.justCompleted().size();
        state.PauseTiming();
        game.undo();
        state.ResumeTiming();
    }
    state.counters["completed"] = static_cast<double>(winners);
}
BENCHMARK(CallWithWinners)->Arg(0)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

/// A call after 40 for each pattern the window offers (the argument: its place in the list),
/// with the round's who-has-bingo list and the count of cards one number away, both updated.
void CallEveryPattern(benchmark::State& state) {
    const caller::Pattern pattern =
        caller::standardPatterns()[static_cast<std::size_t>(state.range(0))];
    caller::Game game(caller::loadTableCards(largestJob().dir()).cards, 99, pattern);
    const std::vector<int> order = callOrder();
    for (std::size_t i = 0; i < 40; ++i)
        game.call(order[i]);
    for (auto _ : state) {
        game.call(order[40]);
        benchmark::DoNotOptimize(caller::winnersText(game).size());
        state.PauseTiming();
        game.undo();
        state.ResumeTiming();
    }
    state.SetLabel(caller::patternName(pattern));
    state.counters["one_away"] = game.oneAwayCount();
}
BENCHMARK(CallEveryPattern)->DenseRange(0, 16)->Unit(benchmark::kMicrosecond);

/// Confirming a winner of the round: its verdict, and its record line on disk (fdatasync).
void ConfirmWinner(benchmark::State& state) {
    const LargestJob& job = largestJob();
    caller::GameSession session(caller::loadTableCards(job.dir()), job.games());
    const std::vector<int> order = callOrder();
    for (int i = 0; i < 30; ++i)
        session.call(order[static_cast<std::size_t>(i)]);
    const std::vector<int> winners = [&] {
        std::vector<int> found;
        for (int c = 0; c < session.game().cardCount() && found.empty(); ++c)
            if (session.game().verdict(c).winning)
                found.push_back(c);
        return found;
    }();
    if (winners.empty()) {
        state.SkipWithError("no card holds a line after 30 calls");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        session.beginNextRound({caller::Pattern::OneLine, {}, 0});
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.confirmWinner(winners.front()).atCall);
    }
    state.counters["rss_MB"] = residentMegabytes();
}
BENCHMARK(ConfirmWinner)->Unit(benchmark::kMillisecond);

/// The results sheet of a game of 75 calls in 5 rounds, a winner confirmed in each, as a PDF.
void ResultsPdf(benchmark::State& state) {
    const LargestJob& job = largestJob();
    caller::GameSession session(caller::loadTableCards(job.dir()), job.games());
    const std::vector<int> order = callOrder();
    const caller::Pattern rounds[] = {caller::Pattern::OneLine, caller::Pattern::lines(3),
                                      caller::Pattern::FourCorners, caller::Pattern::lines(5),
                                      caller::Pattern::FullCard};
    std::size_t next = 0;
    for (std::size_t r = 0; r < std::size(rounds); ++r) {
        if (r > 0)
            session.beginNextRound({rounds[r], QStringLiteral("獎品 %1").arg(r + 1), 1});
        else
            session.setRound({rounds[r], QStringLiteral("獎品 1"), 1});
        std::vector<int> won;
        while (next < 75 && won.empty()) {
            won = session.call(order[next++]);
        }
        if (!won.empty())
            (void)session.confirmWinner(won.front());
    }
    while (next < 75)
        session.call(order[next++]);
    const std::filesystem::path pdf = job.dir() / "results.pdf";
    for (auto _ : state)
        caller::GameResults(session).writePdf(QString::fromStdString(pdf.string()));
    state.counters["winners"] = static_cast<double>(session.winners().size());
    state.counters["rss_MB"] = residentMegabytes();
}
BENCHMARK(ResultsPdf)->Unit(benchmark::kMillisecond);

/// The expectation for a round: the expected winners after every call count of 1 ... 99 and
/// the call the first winner is due at, for the argument's pattern in the window's list.
void ExpectationTable(benchmark::State& state) {
    const caller::Pattern pattern =
        caller::standardPatterns()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        double sum = 0;
        for (int calls = 1; calls <= 99; ++calls)
            sum += caller::holdChance(pattern, 99, calls);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(caller::firstWinnerExpectedAt(pattern, 99, 59994));
    }
    state.SetLabel(caller::patternName(pattern));
}
BENCHMARK(ExpectationTable)->Arg(0)->Arg(4)->Arg(12)->Arg(13)->Unit(benchmark::kMillisecond);

/// The same call through the session: recorded and on disk (fdatasync) before it counts.
void CallRecorded(benchmark::State& state) {
    const LargestJob& job = largestJob();
    caller::GameSession session(caller::loadTableCards(job.dir()), job.games());
    const std::vector<int> order = callOrder();
    for (int i = 0; i < 20; ++i)
        session.call(order[static_cast<std::size_t>(i)]);
    for (auto _ : state) {
        session.call(order[20]);
        benchmark::DoNotOptimize(caller::winnersText(session.game()).size());
        session.undo(); // recorded too: the pair is two events on disk
    }
    state.SetLabel("call + undo, both recorded");
}
BENCHMARK(CallRecorded)->Unit(benchmark::kMicrosecond);

/// A check of "0007", which names six cards in this job, after 30 calls: the verdicts only,
/// and through the session with its record.
void CheckSerial(benchmark::State& state) {
    const LargestJob& job = largestJob();
    caller::GameSession session(caller::loadTableCards(job.dir()), job.games());
    const std::vector<int> order = callOrder();
    for (int i = 0; i < 30; ++i)
        session.call(order[static_cast<std::size_t>(i)]);
    const bool recorded = state.range(0) != 0;
    for (auto _ : state) {
        if (recorded) {
            benchmark::DoNotOptimize(session.check(QStringLiteral("7")).verdicts.size());
        } else {
            for (const int index : session.game().cardsPrinting("0007"))
                benchmark::DoNotOptimize(session.game().verdict(index));
        }
    }
    state.SetLabel(recorded ? "recorded" : "verdicts only");
}
BENCHMARK(CheckSerial)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// The room's screen after a call, at 1920 x 1080 (argument 1) or the same at a scale factor of
/// 2 (argument 2, 3840 x 2160 pixels): the call, what the room sees of it (with the one-away
/// count) and the whole window painted. The call is taken back outside the timing.
void AudienceRepaintAfterCall(benchmark::State& state) {
    const auto layout = report::loadCardSheetLayout();
    report::BandPainter painter(layout);
    caller::AudienceWindow window(painter, *layout);
    window.resize(1920, 1080);
    window.show();
    QApplication::processEvents();
    caller::Game game(caller::loadTableCards(largestJob().dir()).cards, 99);
    const std::vector<int> order = callOrder();
    for (std::size_t i = 0; i < 30; ++i)
        game.call(order[i]);
    const int scale = static_cast<int>(state.range(0));
    QImage frame(QSize(1920, 1080) * scale, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(scale);
    for (auto _ : state) {
        game.call(order[30]);
        caller::RoomView view;
        view.range = game.range();
        view.calls = game.calls();
        view.oneAway = game.oneAwayCount();
        view.roundWinners = {QStringLiteral("0178"), QStringLiteral("2044")};
        window.showGame(view);
        window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        game.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(AudienceRepaintAfterCall)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

/// The phone board under load: the argument's number of phones (bench/phone_clients.py, a
/// process of its own, on 127.0.0.1) on a game of 59,994 cards, 20 calls a tenth of a second
/// apart, each published to every phone and the room's screen repainted at 1920 x 1080. Reports
/// when each call reached each phone (95th percentile and worst), the repaint during the load,
/// and the growth of this process's memory with the server and its clients.
void PhoneBoardUnderLoad(benchmark::State& state) {
    constexpr int Calls = 20;
    const int phones = static_cast<int>(state.range(0));
    caller::Game game(caller::loadTableCards(largestJob().dir()).cards, 99);
    const std::vector<int> order = callOrder();
    const auto layout = report::loadCardSheetLayout();
    report::BandPainter painter(layout);
    caller::AudienceWindow window(painter, *layout);
    window.resize(1920, 1080);
    window.show();
    QImage frame(QSize(1920, 1080), QImage::Format_ARGB32_Premultiplied);
    const auto viewNow = [&game] {
        caller::RoomView view;
        view.range = game.range();
        view.calls = game.calls();
        return view;
    };
    const auto pause = [](int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    pause(200);
    const double rssBefore = residentMegabytes();

    caller::PhoneBoard phone;
    phone.start(0, QHostAddress(QHostAddress::LocalHost));
    phone.show(viewNow());
    QProcess load;
    load.start(QStringLiteral("python3"),
               {QStringLiteral(BINGO_BENCH_DIR "/phone_clients.py"), QStringLiteral("--port"),
                QString::number(phone.port()), QStringLiteral("--clients"), QString::number(phones),
                QStringLiteral("--calls"), QString::number(Calls), QStringLiteral("--timeout"),
                QStringLiteral("90")});
    QElapsedTimer joining;
    joining.start();
    while (!load.canReadLine() && load.state() != QProcess::NotRunning && joining.elapsed() < 90000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (load.readLine().trimmed() != "ready") {
        state.SkipWithError("the phones did not all connect");
        return;
    }
    const double rssConnected = residentMegabytes();

    std::vector<qint64> sentAt(Calls + 1, 0);
    std::vector<double> repaintsMs;
    for (auto _ : state) {
        for (int k = 0; k < Calls; ++k) {
            game.call(order[static_cast<std::size_t>(k)]);
            sentAt[static_cast<std::size_t>(k + 1)] =
                std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
            const caller::RoomView view = viewNow();
            phone.show(view);
            QElapsedTimer repaint;
            repaint.start();
            window.showGame(view);
            window.render(&frame);
            repaintsMs.push_back(static_cast<double>(repaint.nsecsElapsed()) / 1e6);
            pause(100);
        }
    }
    const double rssAfter = residentMegabytes();
    load.waitForFinished(60000);
    const QJsonArray clients = QJsonDocument::fromJson(load.readAll().trimmed()).array();
    std::vector<double> lags;
    for (const QJsonValue& client : clients) {
        const QJsonObject times = client.toObject();
        for (int k = 1; k <= Calls; ++k) {
            const QJsonValue at = times.value(QString::number(k));
            if (!at.isUndefined())
                lags.push_back(
                    (at.toDouble() - static_cast<double>(sentAt[static_cast<std::size_t>(k)])) /
                    1e6);
        }
    }
    std::sort(lags.begin(), lags.end());
    state.counters["phones"] = static_cast<double>(clients.size());
    state.counters["received"] = static_cast<double>(lags.size());
    state.counters["expected"] = static_cast<double>(phones * Calls);
    if (!lags.empty()) {
        state.counters["p95_ms"] = lags[lags.size() * 95 / 100];
        state.counters["worst_ms"] = lags.back();
    }
    std::sort(repaintsMs.begin(), repaintsMs.end());
    if (!repaintsMs.empty()) {
        state.counters["repaint_median_ms"] = repaintsMs[repaintsMs.size() / 2];
        state.counters["repaint_worst_ms"] = repaintsMs.back();
    }
    state.counters["rss_growth_MB"] = std::max(rssConnected, rssAfter) - rssBefore;
}
BENCHMARK(PhoneBoardUnderLoad)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bingo::report::registerFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
