/*
 * Tests GameSession's game record: calls, undos, checks, rounds, winners and rejections go to a
 * .jsonl file under a games directory as one JSON object per line. A new session over the same
 * cards resumes the latest unfinished game from that file. twoSheets builds twelve synthetic
 * cards, and events/eventNames read the file back line by line. Other tests cover exported
 * results, records without rounds, a record held by another window, refusals that must leave the
 * file untouched, torn, damaged or oversized last lines, the choice of file by start time, ended
 * games, other jobs and a full disk.
 */
#include "QStringPrinter.h"
#include "caller/CallerMessages.h"
#include "caller/GameResults.h"
#include "caller/GameSession.h"
#include "faults/SmallDisk.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>

namespace bingo::caller {
namespace {

using test::fileBytes;
using test::writeFile;

/// Twelve cards: card i holds 1 .. 25 shifted by i, serials 1 .. 12.
CardSet twoSheets(const QString& source = QStringLiteral("/tmp/x/tmpBingo.db")) {
    CardSet set;
    for (int i = 0; i < 12; ++i) {
        cards::Card card;
        card.serial = i + 1;
        // Card i holds i+1 to i+25 in order, so the last card holds 12 to 36. That is why
        // setRange(35) is refused later.
        std::iota(card.numbers.begin(), card.numbers.end(), 1 + i);
        set.cards.push_back(card);
    }
    // Range 40 covers the largest number, 36. Calls of 0 or 41 fall outside it.
    set.range = 40;
    set.source = source;
    // The identity depends only on the cards, so every twoSheets() call matches the same record
    // and a later session can resume it.
    set.job = jobIdentity(set.cards);
    return set;
}

std::vector<QJsonObject> events(const std::filesystem::path& file) {
    std::vector<QJsonObject> list;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        list.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
    return list;
}

std::vector<std::string> eventNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    for (const QJsonObject& o : events(file))
        names.push_back(o.value("event").toString().toStdString());
    return names;
}

class GameRecordTest : public ::testing::Test {
  protected:
    std::filesystem::path games() const {
        // The games directory is not created here, so a test can show that a session without
        // events makes no file.
        return std::filesystem::path(dir_.path().toStdString()) / "games";
    }
    std::unique_ptr<GameSession> session(CardSet set = twoSheets()) {
        // Each call builds a fresh twoSheets() unless given a set, so separate sessions share one
        // job identity.
        return std::make_unique<GameSession>(std::move(set), games());
    }

    QTemporaryDir dir_;
};

TEST_F(GameRecordTest, EveryEventIsOnDiskAsItHappensAndTheGameResumes) {
    auto first = session();
    // With no games directory there is nothing to resume, and the message is empty.
    EXPECT_EQ(first->resumeUnfinished().message, QString());
    EXPECT_FALSE(std::filesystem::exists(games())) << "a game with no event made a file";
    // The first call writes the start, the round and the call together.
    first->call(5);
    const std::filesystem::path file = first->recordFile();
    EXPECT_EQ(eventNames(file), (std::vector<std::string>{"start", "round", "call"}));
    first->call(17);
    first->undo();
    first->call(9);
    const CheckResult checked = first->check(QStringLiteral("1"));
    ASSERT_EQ(checked.verdicts.size(), 1u);
    EXPECT_EQ(checked.printed, QStringLiteral("0001"));

    const std::vector<QJsonObject> e = events(file);
    ASSERT_EQ(eventNames(file), (std::vector<std::string>{"start", "round", "call", "call", "undo",
                                                          "call", "check"}));
    EXPECT_EQ(e[0].value("source").toString(), QStringLiteral("/tmp/x/tmpBingo.db"));
    EXPECT_EQ(e[0].value("range").toInt(), 40);
    EXPECT_EQ(e[0].value("cards").toInt(), 12);
    EXPECT_EQ(e[0].value("pattern").toString(), QStringLiteral("line"));
    EXPECT_EQ(e[1].value("number").toInt(), 1);
    EXPECT_EQ(e[1].value("pattern").toString(), QStringLiteral("line"));
    EXPECT_EQ(e[3].value("number").toInt(), 17);
    // count is the number of calls made after the event: 5 then 17 gives 2. Once 17 is undone, the
    // call of 9 brings it back to 2.
    EXPECT_EQ(e[3].value("count").toInt(), 2);
    EXPECT_EQ(e[4].value("number").toInt(), 17);
    EXPECT_EQ(e[5].value("count").toInt(), 2);
    const QRegularExpression iso(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$)"));
    for (const QJsonObject& o : e)
        EXPECT_TRUE(iso.match(o.value("at").toString()).hasMatch())
            << o.value("at").toString().toStdString();
    EXPECT_EQ(e[6].value("serial").toString(), QStringLiteral("0001"));
    const QJsonObject card = e[6].value("cards").toArray().at(0).toObject();
    EXPECT_EQ(card.value("serial").toInt(), 1);
    EXPECT_EQ(card.value("page").toInt(), 1);
    EXPECT_EQ(card.value("winning").toBool(true), false);
    EXPECT_TRUE(card.value("at_call").isNull());
    EXPECT_EQ(card.value("missing").toArray(),
              (QJsonArray{13, 17, 21})); // diagonal 2 holds 5 and 9
    EXPECT_EQ(card.value("lines").toArray(), QJsonArray());

    // The line of the first event comes first in the file, as people read it.
    EXPECT_TRUE(fileBytes(file).starts_with("{\"event\":\"start\",\"at\":\""));

    // Destroying the first session releases its record. While it lived, another session could not
    // resume it, as the other-window test shows.
    first.reset();
    auto again = session();
    const GameSession::Resumption resumed = again->resumeUnfinished();
    EXPECT_TRUE(resumed.resumed);
    EXPECT_TRUE(
        resumed.message.startsWith(QStringLiteral("接續上次未結束的一局：已叫 2 個號碼。")));
    // The undo is replayed too, so 17 does not come back.
    EXPECT_EQ(again->game().calls(), (std::vector<int>{5, 9}));
    EXPECT_TRUE(again->isStarted());
    again->call(11);
    EXPECT_EQ(again->recordFile(), file);
    EXPECT_EQ(eventNames(file).back(), "call");
    EXPECT_EQ(events(file).back().value("count").toInt(), 3);
}

// The party's flow: rounds on one draw, each with its pattern, prize and quota, winners
// confirmed and claims turned down; all of it in the record and back after a restart.
TEST_F(GameRecordTest, RoundsContinueOnOneDrawWithTheirWinnersKept) {
    auto game = session();
    // A rejection before any call throws.
    EXPECT_THROW((void)game->reject(0), std::invalid_argument) << "a claim before any call";
    EXPECT_FALSE(game->isStarted());
    game->setRound({Pattern::OneLine, QStringLiteral("禮券 500 元"), 1});
    // Card 1 (serial 0001) holds 1 ... 25 in order: row 1 is 1 ... 5.
    for (const int n : {1, 2, 3, 4, 5})
        game->call(n);
    // Card index 1 holds 2 to 26, and 6 has not been called, so it has no line. The argument is
    // the card's index in the set, not its serial.
    EXPECT_THROW((void)game->confirmWinner(1), std::invalid_argument) << "card 0002 has no line";
    const Winner first = game->confirmWinner(0);
    EXPECT_EQ(first.printed, QStringLiteral("0001"));
    EXPECT_EQ(first.atCall, 5);
    EXPECT_EQ(first.round, 1);
    // The quota of 1 is met by this single winner.
    EXPECT_TRUE(game->roundFilled());
    EXPECT_THROW((void)game->confirmWinner(0), std::invalid_argument) << "a winner twice";
    // A round's pattern cannot change once it has a winner.
    EXPECT_THROW(game->setPattern(Pattern::TwoLines), std::logic_error);
    // Raising the quota to 2 writes another round event and reopens the round.
    game->setRound({Pattern::OneLine, QStringLiteral("禮券 1000 元"), 2});
    EXPECT_FALSE(game->roundFilled());
    (void)game->reject(1);

    // The next round keeps every call made so far and starts with no winners.
    game->beginNextRound({Pattern::lines(2), QStringLiteral("電鍋"), 1});
    EXPECT_EQ(game->currentRound(), 2);
    EXPECT_EQ(game->game().calls(), (std::vector<int>{1, 2, 3, 4, 5})) << "the draw goes on";
    EXPECT_EQ(game->game().winnerCount(), 0);
    for (const int n : {6, 11, 16, 21})
        game->call(n);
    // Column 1 of card 1 is 1, 6, 11, 16, 21. Together with row 1 it gives the two lines the new
    // round asks for.
    EXPECT_EQ(game->game().justCompleted(), std::vector<int>{0});
    (void)game->confirmWinner(0);
    const std::filesystem::path file = game->recordFile();
    EXPECT_EQ(eventNames(file),
              (std::vector<std::string>{"start", "round", "call", "call", "call", "call", "call",
                                        "winner", "round", "rejected", "round", "call", "call",
                                        "call", "call", "winner"}));
    const QJsonObject winner = events(file)[7];
    EXPECT_EQ(winner.value("serial").toString(), QStringLiteral("0001"));
    // stored is 1 for the card confirmed as index 0.
    EXPECT_EQ(winner.value("stored").toInt(), 1);
    EXPECT_EQ(winner.value("round").toInt(), 1);
    EXPECT_EQ(winner.value("calls").toInt(), 5);
    EXPECT_EQ(events(file)[10].value("pattern").toString(), QStringLiteral("two lines"));
    EXPECT_EQ(events(file)[10].value("prize").toString(), QStringLiteral("電鍋"));

    const std::vector<Winner> winners = game->winners();
    game.reset();
    auto again = session();
    ASSERT_TRUE(again->resumeUnfinished().resumed);
    EXPECT_EQ(again->currentRound(), 2);
    // The first round comes back with its last settings, quota 2, not the settings it started
    // with.
    EXPECT_EQ(again->rounds()[0],
              (RoundSettings{Pattern::OneLine, QStringLiteral("禮券 1000 元"), 2}));
    EXPECT_EQ(again->round(), (RoundSettings{Pattern::lines(2), QStringLiteral("電鍋"), 1}));
    EXPECT_EQ(again->game().pattern(), Pattern::lines(2));
    EXPECT_EQ(again->winners(), winners);
    ASSERT_EQ(again->rejections().size(), 1u);
    EXPECT_EQ(again->rejections()[0].printed, QStringLiteral("0002"));
    // Round 2 needs one winner and already has one, and this also survives the restart.
    EXPECT_TRUE(again->roundFilled());
}

// The results the operator hands on: the job, every round with its winners, the claims turned
// down and the calls with their times, as CSV and as a PDF sheet.
TEST_F(GameRecordTest, TheResultsHoldTheRoundsWinnersRejectionsAndCalls) {
    const QDateTime at(QDate(2026, 12, 12), QTime(20, 31, 5), QTimeZone(8 * 3600));
    // The clock lambda fixes every event time, so the CSV rows can be matched exactly.
    GameSession game(twoSheets(), games(), GameSession::systemPicker(), [&at] { return at; });
    game.setRound({Pattern::OneLine, QStringLiteral("禮券, 500 元"), 1});
    for (const int n : {1, 2, 3, 4, 5})
        game.call(n);
    (void)game.confirmWinner(0);
    (void)game.reject(1);
    game.beginNextRound({Pattern::FourCorners, QStringLiteral("電鍋"), 0});
    const GameResults results(game);

    const QString csv = QString::fromUtf8(results.csv());
    // The CSV starts with the UTF-8 byte order mark.
    EXPECT_TRUE(results.csv().startsWith("\xEF\xBB\xBF"));
    // The prize contains a comma, so it is quoted in its CSV field.
    EXPECT_TRUE(csv.contains(QStringLiteral("1,一條線,\"禮券, 500 元\",1\n"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("2,四角,電鍋,0\n")));
    EXPECT_TRUE(csv.contains(QStringLiteral("1,0001,1,5,5,2026-12-12T20:31:05.000+08:00\n")));
    EXPECT_TRUE(csv.contains(QStringLiteral("1,0002,5\n")));
    EXPECT_TRUE(csv.contains(QStringLiteral("5,5,2026-12-12T20:31:05.000+08:00\n")));

    const QString pdf = dir_.filePath(QStringLiteral("results.pdf"));
    results.writePdf(pdf);
    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
    const QString text = document.getAllText(0).text();
    EXPECT_TRUE(text.contains(QStringLiteral("0001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("20:31:05")));
    // A folder that does not exist makes writing the CSV throw rather than fail silently.
    EXPECT_THROW(results.writeCsv(dir_.filePath(QStringLiteral("no such folder/r.csv"))),
                 std::runtime_error);
}

// A record written before rounds existed resumes as one round of its start's pattern.
TEST_F(GameRecordTest, ARecordWithoutRoundsResumesAsOneRound) {
    std::filesystem::create_directories(games());
    const CardSet set = twoSheets();
    // The job written must equal the cards' identity, or the record would count as another job and
    // not be resumed.
    const std::string start =
        R"({"event":"start","at":"2026-12-11T20:00:00.000+08:00","source":"/tmp/x/tmpBingo.db",)"
        R"("range":40,"cards":12,"pattern":"two lines","job":")" +
        set.job.toStdString() + R"("})";
    const std::string call =
        R"({"event":"call","at":"2026-12-11T20:01:00.000+08:00","number":7,"count":1})";
    writeFile(games() / "game-20261211-200000-000-00.jsonl", start + '\n' + call + '\n');
    auto game = session();
    ASSERT_TRUE(game->resumeUnfinished().resumed);
    // Without round events, the resumed game has one round with the start's pattern, an empty
    // prize and quota 0.
    const std::vector<RoundSettings> one{RoundSettings{Pattern::TwoLines, {}, 0}};
    EXPECT_EQ(game->rounds(), one);
    EXPECT_EQ(game->game().calls(), std::vector<int>{7});
    EXPECT_TRUE(game->winners().empty());
}

TEST_F(GameRecordTest, AGameOpenInAnotherWindowIsNotResumedTwice) {
    auto first = session();
    first->call(5);
    // The first session is still alive and holds the record, so this one must start fresh.
    auto second = session();
    EXPECT_EQ(
        second->resumeUnfinished().message,
        QStringLiteral("遊戲紀錄 %1 正由另一個賓果對獎視窗使用中。無法接續遊戲紀錄 %1 的那一局；"
                       "舊紀錄保留不動，這次開始新的一局。")
            .arg(QString::fromStdString(first->recordFile().string())));
    EXPECT_EQ(second->game().callCount(), 0);
    first.reset();
    auto third = session();
    // Once the first session is gone, the record can be resumed.
    third->resumeUnfinished();
    EXPECT_EQ(third->game().calls(), std::vector<int>{5});
}

TEST_F(GameRecordTest, RefusedCallsAreNotRecorded) {
    auto game = session();
    game->call(1);
    const std::string before = fileBytes(game->recordFile());
    // 0 and 41 lie outside 1 to 40, and 1 has already been called. Each is refused without
    // touching the file.
    for (const int n : {0, 41, 1})
        EXPECT_THROW(game->call(n), CallRefused) << n;
    EXPECT_EQ(fileBytes(game->recordFile()), before);
    EXPECT_EQ(game->game().calls(), std::vector<int>{1});
    // A five-digit serial and a non-numeric serial are refused before anything is recorded.
    EXPECT_THROW(game->check(QStringLiteral("12345")), std::invalid_argument);
    EXPECT_THROW(game->check(QStringLiteral("7a")), std::invalid_argument);
    EXPECT_EQ(fileBytes(game->recordFile()), before);
}

TEST_F(GameRecordTest, TheRangeIsFixedOnceTheGameHasStartedAndARoundsPatternAtItsFirstWinner) {
    auto game = session();
    game->setPattern(Pattern::FullCard);
    EXPECT_THROW(game->setRange(35), std::invalid_argument); // card 12 holds 36
    game->setRange(36);
    game->call(36);
    // After the first call, the range can no longer change.
    EXPECT_THROW(game->setRange(40), std::logic_error);
    const QJsonObject start = events(game->recordFile()).front();
    EXPECT_EQ(start.value("pattern").toString(), QStringLiteral("full card"));
    EXPECT_EQ(start.value("range").toInt(), 36);
    // No winner yet: the round may still be played for another pattern, and the record says so.
    game->setPattern(Pattern::OneLine);
    EXPECT_EQ(events(game->recordFile()).back().value("pattern").toString(),
              QStringLiteral("line"));
}

TEST_F(GameRecordTest, ALastLineCutShortIsDroppedOnResume) {
    std::filesystem::path file;
    {
        auto game = session();
        game->call(3);
        game->call(4);
        file = game->recordFile();
    }
    const std::string sound = fileBytes(file);
    // The torn tail is exactly 57 bytes: 16 for the event name, 5 for the "at" key, 31 for the
    // quoted time and 5 for the cut key. That is the count the message reports.
    writeFile(file, sound + R"({"event":"call","at":"2026-12-11T18:00:00.000+00:00","num)");
    auto game = session();
    const QString said = game->resumeUnfinished().message;
    EXPECT_TRUE(said.startsWith(QStringLiteral("接續"))) << said.toStdString();
    EXPECT_TRUE(said.endsWith(messages::tornLineCut(57))) << said.toStdString();
    EXPECT_EQ(game->game().calls(), (std::vector<int>{3, 4}));
    // Resuming truncates the file back to its last whole line before anything new is written.
    EXPECT_EQ(fileBytes(file), sound);
    game->call(5);
    EXPECT_EQ(eventNames(file),
              (std::vector<std::string>{"start", "round", "call", "call", "call"}));
}

TEST_F(GameRecordTest, TheSessionsClockDatesTheEventsAndNamesTheFile) {
    const QDateTime at(QDate(2026, 12, 12), QTime(19, 30, 5, 120), QTimeZone(8 * 3600));
    GameSession game(twoSheets(), games(), GameSession::systemPicker(), [&at] { return at; });
    game.call(3);
    // The file name carries the clock's local date, time and milliseconds.
    EXPECT_EQ(game.recordFile().filename(), "game-20261212-193005-120-00.jsonl");
    for (const QJsonObject& event : events(game.recordFile()))
        EXPECT_EQ(event.value("at").toString(), "2026-12-12T19:30:05.120+08:00");
}

TEST_F(GameRecordTest, AWholeLastEventWithoutItsNewlineIsKept) {
    std::filesystem::path file;
    {
        auto game = session();
        game->call(3);
        game->call(4);
        file = game->recordFile();
    }
    const std::string last =
        R"({"event":"call","at":"2026-12-11T18:00:00.000+00:00","number":9,"count":3})";
    writeFile(file, fileBytes(file) + last);
    auto game = session();
    EXPECT_EQ(game->resumeUnfinished().message, messages::resumed(3));
    EXPECT_EQ(game->game().calls(), (std::vector<int>{3, 4, 9}));
    // Resuming adds the missing newline, so the next event starts on its own line.
    EXPECT_TRUE(fileBytes(file).ends_with(last + "\n"));
    game->call(5);
    EXPECT_EQ(eventNames(file),
              (std::vector<std::string>{"start", "round", "call", "call", "call", "call"}));
}

struct Tail {
    const char* name;
    std::string bytes; // put after the last whole event, with no newline after it
    const char* says;
};

// gtest prints parameters in failure output. Printing only the name keeps the multi-megabyte tails
// out of it.
void PrintTo(const Tail& tail, std::ostream* os) {
    *os << tail.name;
}

class UntornTailTest : public GameRecordTest, public ::testing::WithParamInterface<Tail> {};

// Only the beginning of an event can be a line the writer was cut off in; anything else at the
// end, or anything longer than an event, is damage the operator must see, and the file stays.
TEST_P(UntornTailTest, LeavesTheRecordAsItIs) {
    std::filesystem::path file;
    {
        auto game = session();
        game->call(3);
        game->call(4);
        file = game->recordFile();
    }
    const std::string bytes = fileBytes(file) + GetParam().bytes;
    writeFile(file, bytes);
    auto game = session();
    EXPECT_EQ(
        game->resumeUnfinished().message,
        QStringLiteral(
            "遊戲紀錄 %1 已損壞：第 5 行%2。無法接續那一局；舊紀錄保留不動，這次開始新的一局。")
            .arg(QString::fromStdString(file.string()), QString::fromUtf8(GetParam().says)));
    EXPECT_EQ(game->game().callCount(), 0);
    EXPECT_EQ(fileBytes(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    GameRecord, UntornTailTest,
    ::testing::Values(Tail{"Junk", std::string(300'000, 'x'), "長得不像遊戲事件（超過 64 KB）"},
                      Tail{"ShortJunk", "garbage", "不是完整的事件"},
                      Tail{"TooLongForAnEvent",
                           R"({"event":"check","at":"x","serial":")" + std::string(70'000, '1'),
                           "長得不像遊戲事件（超過 64 KB）"},
                      Tail{"HugeLineWithNewline", std::string(2'000'000, ' ') + "{}\n",
                           "長得不像遊戲事件（超過 64 KB）"}),
    [](const auto& info) { return std::string(info.param.name); });

// Record files as another clock, time zone or program left them: the game to resume is the one
// whose own start time is latest, whatever the files are called.
TEST_F(GameRecordTest, TheLatestGameByItsOwnStartTimeIsResumed) {
    std::string sample;
    {
        auto game = session();
        game->call(3);
        sample = fileBytes(game->recordFile());
        // Only the bytes of a real record are kept. The file goes, so the crafted files below are
        // the only ones present.
        std::filesystem::remove(game->recordFile());
    }
    const auto firstLineEnd = sample.find('\n');
    const std::string call = sample.substr(firstLineEnd + 1);
    // Rewrites only the start event's time and keeps the rest of the sample.
    const auto withStart = [&](const std::string& at) {
        const QByteArray start = QByteArray::fromStdString(sample.substr(0, firstLineEnd));
        QJsonObject o = QJsonDocument::fromJson(start).object();
        o.insert("at", QString::fromStdString(at));
        return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString() + "\n";
    };
    const std::string end = R"({"event":"end","at":"2026-12-11T23:00:00.000+08:00"})"
                            "\n";
    // 20:00 in Taipei, ended; named to sort last.
    writeFile(games() / "game-20261211-200000-000-00.jsonl",
              withStart("2026-12-11T20:00:00.000+08:00") + call + end);
    // 13:30 in London is 21:30 in Taipei: the latest, unfinished, though its name sorts first.
    writeFile(games() / "game-20261211-133000-000-00.jsonl",
              withStart("2026-12-11T13:30:00.000+00:00") + call);
    // Something else that sorts after them all, started earlier and never ended.
    writeFile(games() / "zz-copy.jsonl", withStart("2026-12-10T09:00:00.000+08:00"));

    auto game = session();
    EXPECT_TRUE(game->resumeUnfinished().resumed);
    EXPECT_EQ(game->game().calls(), std::vector<int>{3});
    game->call(4);
    // The call goes into the resumed file, not into a new one.
    EXPECT_EQ(game->recordFile(), games() / "game-20261211-133000-000-00.jsonl");
}

struct Damage {
    const char* name;
    const char* line; // put in as the third line
    const char* says;
};

class DamagedRecordTest : public GameRecordTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecordTest, IsLeftAsItIsAndANewGameStarts) {
    std::filesystem::path file;
    {
        auto game = session();
        game->call(3);
        game->call(4);
        file = game->recordFile();
    }
    std::string bytes = fileBytes(file);
    const auto second = bytes.find('\n') + 1;
    const auto third = bytes.find('\n', second) + 1;
    bytes.insert(third, std::string(GetParam().line) + "\n");
    writeFile(file, bytes);

    auto game = session();
    const QString said = game->resumeUnfinished().message;
    EXPECT_EQ(
        said,
        QStringLiteral(
            "遊戲紀錄 %1 已損壞：第 3 行%2。無法接續那一局；舊紀錄保留不動，這次開始新的一局。")
            .arg(QString::fromStdString(file.string()), QString::fromUtf8(GetParam().says)));
    EXPECT_EQ(game->game().callCount(), 0);
    game->call(7);
    // The damaged record is never appended to. A new game gets a new file.
    EXPECT_NE(game->recordFile(), file);
    EXPECT_EQ(fileBytes(file), bytes);
}

const Damage Damages[] = {
    {"garbage", "\x01\x02 not json", "不是完整的事件"},
    {"no_time", R"({"event":"call","number":9,"count":3})", "不是完整的事件"},
    {"repeated_call", R"({"event":"call","at":"x","number":3,"count":3})", "的叫號不合理"},
    {"out_of_range", R"({"event":"call","at":"x","number":41,"count":3})", "的叫號不合理"},
    {"wrong_undo", R"({"event":"undo","at":"x","number":9})", "收回的不是最後叫的號碼"},
    {"unknown", R"({"event":"jackpot","at":"x"})", "是不認得的事件"},
};

INSTANTIATE_TEST_SUITE_P(GameRecord, DamagedRecordTest, ::testing::ValuesIn(Damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameRecordTest, AnEndedGameOrAnotherJobIsNotResumed) {
    std::filesystem::path file;
    {
        auto game = session();
        game->call(3);
        file = game->recordFile();
        // newGame writes an end event, so that record is not resumed later.
        game->newGame();
        EXPECT_EQ(eventNames(file).back(), "end");
        EXPECT_EQ(game->game().callCount(), 0);
        EXPECT_FALSE(game->isStarted());
    }
    EXPECT_EQ(session()->resumeUnfinished().message, QString());
    {
        auto game = session();
        game->call(8);
    }
    CardSet other = twoSheets();
    other.job = QStringLiteral("0000000000000001");
    // Only the job identity differs, and it alone keeps the unfinished game from being resumed.
    EXPECT_EQ(session(other)->resumeUnfinished().message, QString());
    auto same = session();
    same->resumeUnfinished();
    EXPECT_EQ(same->game().calls(), std::vector<int>{8});
}

TEST_F(GameRecordTest, AFullDiskRefusesTheCallAndLeavesTheRecordAsItWas) {
    std::filesystem::create_directories(games());
    // This mounts a 64 KiB file system over the games directory. The test is skipped where that
    // cannot be done.
    faults::SmallDisk disk(games(), "64k");
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    auto game = session();
    game->call(1);
    const std::filesystem::path file = game->recordFile();
    {
        std::ofstream filler(games() / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        // Writes 1 KiB blocks until a write or flush fails, which leaves the disk full.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    // The file's last block still has room for a few events; they go in until it is full.
    bool refused = false;
    for (int n = 2; n <= 40 && !refused; ++n) {
        const std::string before = fileBytes(file);
        const std::vector<int> calls = game->game().calls();
        try {
            game->call(n);
        } catch (const RecordError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "無法寫入遊戲紀錄 " + file.string() + "：磁碟已滿。");
            // A refused call changes neither the game nor the file.
            EXPECT_EQ(game->game().calls(), calls);
            EXPECT_EQ(fileBytes(file), before);
            refused = true;
            break;
        }
        const std::string afterCall = fileBytes(file);
        try {
            game->check(QStringLiteral("1"));
        } catch (const RecordError&) {
            // A check that fails to record must also leave the file as it was after the call.
            EXPECT_EQ(fileBytes(file), afterCall);
        }
    }
    EXPECT_TRUE(refused);
    const int made = game->game().callCount();
    std::filesystem::remove(games() / "filler");
    // 40 has not been called here, since the loop stopped at its first refusal.
    game->call(40);
    for (const QJsonObject& event : events(file))
        EXPECT_FALSE(event.isEmpty());
    EXPECT_EQ(events(file).back().value("count").toInt(), made + 1);
}

} // namespace
} // namespace bingo::caller
