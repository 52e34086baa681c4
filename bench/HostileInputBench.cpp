// What hostile or unlucky input costs before it is refused: a huge file given to the caller as a
// saved PDF or loaded in the preview, a game record with a 100 MB line, and a card table that
// cannot be read, polled by the caller's watcher. Each reports the time to refuse and how much
// the process's peak resident memory grew.
#include "caller/CardSource.h"
#include "caller/GameRecord.h"
#include "caller/TableWatcher.h"
#include "preview/PdfPageSource.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

namespace {

using namespace bingo;

constexpr std::uintmax_t EightGigabytes = 8ull << 30;

/// The process's peak resident memory so far, in megabytes.
double peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bingo-hostile-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch directory");
        dir_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

/// A file of size bytes that takes no room: head, then holes.
std::filesystem::path hollowFile(const std::filesystem::path& dir, const char* name,
                                 const std::string& head, std::uintmax_t size) {
    const std::filesystem::path file = dir / name;
    std::ofstream(file, std::ios::binary) << head;
    std::filesystem::resize_file(file, size);
    return file;
}

template <class F> void expectRefusal(F&& attempt) {
    try {
        attempt();
    } catch (const std::exception&) {
        return;
    }
    throw std::logic_error("the input was accepted");
}

void CallerRefusesEightGigabytePdf(benchmark::State& state) {
    const ScratchDirectory dir;
    const auto file = hollowFile(dir.path(), "huge.pdf", "%PDF-1.4\n", EightGigabytes);
    const double before = peakMegabytes();
    for (auto _ : state)
        expectRefusal([&] { (void)caller::loadPdfCards(file); });
    state.counters["peak_growth_MB"] = peakMegabytes() - before;
}
BENCHMARK(CallerRefusesEightGigabytePdf)->Unit(benchmark::kMicrosecond);

void PreviewRefusesEightGigabyteFile(benchmark::State& state) {
    const ScratchDirectory dir;
    const auto file = hollowFile(dir.path(), "huge.pdf", "%PDF-1.4\n", EightGigabytes);
    const QString path = QFile::decodeName(file.c_str());
    const double before = peakMegabytes();
    for (auto _ : state)
        expectRefusal([&] { preview::PdfPageSource pages(path); });
    state.counters["peak_growth_MB"] = peakMegabytes() - before;
}
BENCHMARK(PreviewRefusesEightGigabyteFile)->Unit(benchmark::kMicrosecond);

/// A record whose second line is 100 MB of one event that never ends.
void ResumeRefusesHundredMegabyteLine(benchmark::State& state) {
    const ScratchDirectory dir;
    const std::filesystem::path file = dir.path() / "game.jsonl";
    {
        std::ofstream out(file, std::ios::binary);
        out << R"({"event":"start","at":"2026-12-12T20:00:00.000+08:00","source":"x",)"
            << R"("range":75,"cards":12,"pattern":"one line","job":"0000000000000001"})"
            << "\n"
            << R"({"event":"check","at":"2026-12-12T20:01:00.000+08:00","serial":")";
        const std::string block(1 << 20, '7');
        for (int i = 0; i < 100; ++i)
            out << block;
        out << "\"}\n";
    }
    const double before = peakMegabytes();
    for (auto _ : state)
        expectRefusal([&] { (void)caller::GameRecord::read(file); });
    state.counters["peak_growth_MB"] = peakMegabytes() - before;
}
BENCHMARK(ResumeRefusesHundredMegabyteLine)->Unit(benchmark::kMicrosecond);

/// The watcher's timer tick on a table that was replaced by one it cannot read: after the one
/// failed read, a tick costs a look at the file's state.
void WatcherTickOnUnreadableTable(benchmark::State& state) {
    const ScratchDirectory dir;
    std::ofstream(dir.path() / "tmpBingo.db", std::ios::binary) << std::string(64 << 20, 'x');
    caller::TableWatcher watcher(dir.path(), QStringLiteral("0000000000000001"));
    std::filesystem::resize_file(dir.path() / "tmpBingo.db", 64 << 20 | 1);
    watcher.poll(); // the one read of the changed file
    for (auto _ : state)
        watcher.poll();
}
BENCHMARK(WatcherTickOnUnreadableTable)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
