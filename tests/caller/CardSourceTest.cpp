/*
 * Tests how the caller loads cards from the printing program's SQLite table and from a saved PDF,
 * and how TableWatcher notices when that table holds another job. Each test gets its own temporary
 * directory. printJob fills tmpBingo.db there through store::CardTable, sql() edits the same file
 * behind the reader's back, errorOf collects the reader's refusal message, and writePdf produces
 * PDFs with or without job metadata. Most tests check the loaded cards or message and also that
 * reading left the file's bytes, the directory listing and any locks as they were. BadTableTest
 * runs one check over a list of damaged tables.
 */
#include "caller/CardSource.h"

#include "caller/GameSession.h"
#include "caller/TableWatcher.h"
#include "cards/CardGenerator.h"
#include "report/JobMetadata.h"
#include "store/CardTable.h"
#include "store/CardTableReader.h"
#include "store/JobRunner.h"
#include "store/Sqlite.h"
#include "store/StoreError.h"
#include "support/TestFiles.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bingo::caller {
namespace {

// A fixed save time with a +8 hour offset, so PDF metadata written by the tests never depends on
// the clock.
const QDateTime SavedAt(QDate(2026, 12, 12), QTime(19, 30), QTimeZone(8 * 3600));

using test::fileBytes;
using test::writeFile;

/// A job's cards into sink, and the stamp that rebuilds them.
cards::JobStamp runJob(cards::CardSink& sink, std::uint32_t seed, int range, int sheets) {
    // Every card passes through the digesting sink on its way to sink. Its digest goes into the
    // stamp with the seed, range and sheet count, so a reader holding the stamp can regenerate the
    // cards and compare digests.
    cards::DigestingSink digesting(sink);
    cards::RandomSource random(seed);
    cards::NoProgress progress;
    // Each sheet yields six cards: range 60 with 3 sheets gives the 18 cards that the PDF test
    // expects, and 75 with 2 gives 12.
    cards::CardGenerator(random, digesting, progress).generate(range, sheets);
    return {seed, range, sheets, digesting.digest()};
}

// Lists only the top level of dir, which is enough to show that a read added or removed no file
// beside the table.
std::set<std::string> filesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

/// A path as the file system has it: its bytes.
std::filesystem::path bytesOf(const QString& path) {
    // encodeName gives the local 8-bit bytes of the name, so the path still reaches the file when
    // those bytes are not valid UTF-8, as in the odd-name PDF test.
    return QFile::encodeName(path).toStdString();
}

// Each test owns a fresh QTemporaryDir, which is removed with the fixture, so tables and PDFs
// never leak between tests.
class CardSourceTest : public ::testing::Test {
  protected:
    std::filesystem::path dir() const { return dir_.path().toStdString(); }
    std::filesystem::path tableFile() const { return dir() / "tmpBingo.db"; }

    /// A table of a job as the printing program stores it.
    std::vector<cards::Card> printJob(int range, int sheets, std::uint32_t seed = 42) {
        // The table object is named "tbTmp", while the tests address its file as tmpBingo.db and
        // its SQL table as tmpBingo.
        store::CardTable table("tbTmp");
        table.setDirectory(dir());
        table.prepare();
        cards::CardList sink;
        {
            // The batch sits in its own block so that it ends, after its explicit commit(), before
            // close() runs.
            store::CardTable::Batch batch(table);
            // The returned stamp is dropped and only the cards are stored. That is why a table
            // made here loads with rangeKnown false in the first test.
            runJob(sink, seed, range, sheets);
            for (const cards::Card& card : sink.cards)
                table.store(card);
            batch.commit();
        }
        table.close();
        return sink.cards;
    }

    void sql(const std::string& statements) {
        // Opens the file directly, creating it if absent, so a test can damage or edit the table
        // without going through the reader.
        store::detail::Database db(tableFile(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "");
        db.exec(statements);
    }

    // Returns the text of a SourceError. Any other exception propagates and fails the test. If the
    // table is accepted, the test is marked failed and an empty string comes back, which then
    // fails the comparison too.
    std::string errorOf(const std::filesystem::path& directory) {
        try {
            (void)loadTableCards(directory);
        } catch (const SourceError& error) {
            return error.what();
        }
        ADD_FAILURE() << "the table was accepted";
        return {};
    }

    // An empty xmp gives a one-page PDF that carries no job stamp.
    QString writePdf(const QByteArray& xmp, const QString& name = QStringLiteral("job.pdf")) {
        const QString path = dir_.filePath(name);
        QPdfWriter writer(path);
        writer.setTitle(QStringLiteral("Bingo"));
        if (!xmp.isEmpty())
            writer.setDocumentXmpMetadata(xmp);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("0007"));
        // Ending the painter finishes the PDF before the path is returned. The writer is destroyed
        // on return.
        painter.end();
        return path;
    }

    QTemporaryDir dir_;
};

TEST_F(CardSourceTest, ReadsTheLastJobsCardsInOrderAndLeavesTheFileAsItWas) {
    const std::vector<cards::Card> printed = printJob(75, 3);
    // The bytes and the file list are snapshotted before the load so the test can show afterwards
    // that reading changed neither.
    const std::string bytes = fileBytes(tableFile());
    const std::set<std::string> files = filesIn(dir());

    const CardSet set = loadTableCards(dir());
    ASSERT_EQ(set.cards.size(), printed.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(set.cards[i].serial, printed[i].serial);
        EXPECT_EQ(set.cards[i].numbers, printed[i].numbers);
    }
    EXPECT_EQ(set.job, jobIdentity(printed));
    // The table carries no stamp, so the range is inferred from the cards. The test only requires
    // it to be at least 75 and a multiple of five.
    EXPECT_FALSE(set.rangeKnown);
    EXPECT_GE(set.range, 75);
    EXPECT_EQ(set.range % 5, 0);
    EXPECT_EQ(set.source, QString::fromStdString(tableFile().string()));

    EXPECT_EQ(fileBytes(tableFile()), bytes);
    EXPECT_EQ(filesIn(dir()), files);
    // No lock is left behind: another program can write at once.
    store::detail::Database writer(tableFile(), SQLITE_OPEN_READWRITE, "");
    // An exclusive transaction from another connection succeeds only if the reader has released
    // every lock on the file.
    EXPECT_NO_THROW(writer.exec("BEGIN EXCLUSIVE; DELETE FROM tmpBingo; COMMIT"));
}

TEST_F(CardSourceTest, FieldsAreFoundByNameInAnyCaseAndOrder) {
    // The table name is uppercase and the columns are declared from s25 down to s0, with only s0
    // as INTEGER. The insert then uses lowercase and capital S names, so only name matching that
    // ignores case can succeed.
    std::string create = "CREATE TABLE TMPBINGO (";
    for (int i = 25; i >= 0; --i)
        create += "s" + std::to_string(i) + (i ? " SMALLINT, " : " INTEGER)");
    std::string insert = "INSERT INTO tmpbingo (";
    std::string values = ") VALUES (";
    for (int i = 0; i <= 25; ++i) {
        insert += (i ? ", S" : "S") + std::to_string(i);
        // S0 gets 7 and each Si gets 30 - i, so S1 = 29 becomes numbers[0] and S25 = 5 becomes
        // numbers[24]. The expected range of 30 sits just above the largest number, 29.
        values += (i ? ", " : "") + std::to_string(i == 0 ? 7 : 30 - i);
    }
    sql(create + "; " + insert + values + ")");
    const CardSet set = loadTableCards(dir());
    ASSERT_EQ(set.cards.size(), 1u);
    EXPECT_EQ(set.cards[0].serial, 7);
    EXPECT_EQ(set.cards[0].numbers[0], 29);
    EXPECT_EQ(set.cards[0].numbers[24], 5);
    EXPECT_EQ(set.range, 30);
}

struct BadTable {
    const char* name;
    // Only one of sql and bytes is used for each case.
    const char* sql; // run on the table of one printed sheet; empty: the file is replaced
    const char* bytes;
    const char* says; // what the message ends with
};

class BadTableTest : public CardSourceTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(BadTableTest, IsRefusedWithAMessageAndLeftAsItWas) {
    // One sheet gives six cards with serials 1 to 6, which the damage statements address through
    // S0.
    printJob(75, 1);
    const BadTable& bad = GetParam();
    if (*bad.sql)
        sql(bad.sql);
    else
        writeFile(tableFile(), bad.bytes);
    // The snapshot is taken after the damage, so the check below shows that the reader itself
    // wrote nothing.
    const std::string before = fileBytes(tableFile());
    const std::string message = errorOf(dir());
    // The message is a fixed prefix, the table path, a full-width colon, and then the case's own
    // ending.
    EXPECT_EQ(message, "無法讀取卡片資料表 " + tableFile().string() + "：" + bad.says);
    EXPECT_EQ(fileBytes(tableFile()), before);
}

// A zero-byte file opens in SQLite as an empty database. That is why empty_file reports a missing
// table rather than "not a database". For serial_not_integer the message gives only the row, since
// the serial itself is unusable.
const BadTable BadTables[] = {
    {"not_a_database", "", "These are my notes.\n", "它不是資料庫檔案，不是卡片資料表。"},
    {"empty_file", "", "", "檔案裡沒有 tmpBingo 資料表，不是卡片資料表。"},
    {"other_table", "DROP TABLE tmpBingo; CREATE TABLE notes (text)", "",
     "檔案裡沒有 tmpBingo 資料表，不是卡片資料表。"},
    {"missing_field", "ALTER TABLE tmpBingo DROP COLUMN S17", "",
     "找不到欄位 S17，不是卡片資料表。"},
    {"empty_table", "DELETE FROM tmpBingo", "", "資料表是空的，沒有任何彩卷。"},
    {"text_number", "UPDATE tmpBingo SET S3 = 'seven' WHERE S0 = 2", "",
     "第 2 筆（序號 2）的欄位 S3 不是 1 到 99 的整數。"},
    {"null_number", "UPDATE tmpBingo SET S25 = NULL WHERE S0 = 6", "",
     "第 6 筆（序號 6）的欄位 S25 不是 1 到 99 的整數。"},
    {"number_too_large", "UPDATE tmpBingo SET S1 = 100 WHERE S0 = 1", "",
     "第 1 筆（序號 1）的欄位 S1 不是 1 到 99 的整數。"},
    {"serial_not_integer", "UPDATE tmpBingo SET S0 = 2.5 WHERE S0 = 4", "",
     "第 4 筆的序號 S0 不是整數。"},
};

// Each instance is named after its case, so a failure names the damage.
INSTANTIATE_TEST_SUITE_P(CardTableReader, BadTableTest, ::testing::ValuesIn(BadTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardSourceTest, RepeatedNumberNamesTheNumber) {
    printJob(75, 1);
    // Copying S1 into S2 makes card 3 repeat one number. Only the message ending is checked,
    // because the number depends on the seed.
    sql("UPDATE tmpBingo SET S2 = S1 WHERE S0 = 3");
    EXPECT_TRUE(errorOf(dir()).ends_with(" 重複出現。"));
}

TEST_F(CardSourceTest, MissingOrLinkedOrLockedTablesAreRefused) {
    EXPECT_EQ(errorOf(dir()),
              "無法讀取卡片資料表 " + tableFile().string() +
                  "：檔案不存在。請先用「賓果彩卷列印」印一批彩卷，或開啟存下的 PDF。");
    // The first read happens before any table exists, and must not leave a newly created file
    // behind.
    EXPECT_TRUE(filesIn(dir()).empty()) << "reading created a file";

    printJob(75, 1);
    const std::filesystem::path other = dir() / "elsewhere";
    std::filesystem::create_directory(other);
    // The link in another directory points at the real table. The refusal names the link's own
    // path.
    std::filesystem::create_symlink(tableFile(), other / "tmpBingo.db");
    EXPECT_EQ(errorOf(other), "無法讀取卡片資料表 " + (other / "tmpBingo.db").string() +
                                  "：它是符號連結，為了安全不跟隨連結開啟。");

    store::detail::Database writer(tableFile(), SQLITE_OPEN_READWRITE, "");
    // The transaction stays open with an uncommitted delete, which holds the file locked while the
    // reader tries it.
    writer.exec("BEGIN EXCLUSIVE; DELETE FROM tmpBingo WHERE S0 = 1");
    EXPECT_EQ(errorOf(dir()), "無法讀取卡片資料表 " + tableFile().string() +
                                  "：檔案正被另一個程式鎖住；請等它寫完再試一次。");
    writer.exec("ROLLBACK");
    // After the rollback the one sheet's six cards are all readable again.
    EXPECT_EQ(loadTableCards(dir()).cards.size(), 6u);
}

TEST_F(CardSourceTest, ATableLeftMidJobIsRefusedAndNotRolledBack) {
    // Two hundred sheets make the table big enough that, with a two-page cache, the child's
    // transaction has to spill pages into the database file.
    printJob(75, 200);
    // A printing program killed while it refills the table leaves a hot journal behind.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child calls _exit without committing or closing, so no destructor rolls back. The
    // journal is left hot beside a partly rewritten file.
    if (child == 0) {
        store::detail::Database db(tableFile(), SQLITE_OPEN_READWRITE, "");
        db.exec("PRAGMA cache_size = 2; BEGIN; DELETE FROM tmpBingo; "
                "INSERT INTO tmpBingo SELECT * FROM tmpBingo LIMIT 0");
        for (int i = 0; i < 300; ++i)
            db.exec("INSERT INTO tmpBingo VALUES (" + std::to_string(i) +
                    ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, "
                    "22, 23, 24, 25)");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::filesystem::path journal = dir() / "tmpBingo.db-journal";
    // Without a journal the test would prove nothing, so it stops here.
    ASSERT_TRUE(std::filesystem::exists(journal));
    const std::string table = fileBytes(tableFile());
    const std::string hot = fileBytes(journal);
    EXPECT_EQ(errorOf(dir()),
              "無法讀取卡片資料表 " + tableFile().string() +
                  "：上一次寫入沒有完成（留下了未收回的日誌）；請用「賓果彩卷列印」重新印一次。");
    // An ordinary SQLite open would roll the hot journal back on its first read. These checks
    // require that both files stay byte for byte as the child left them.
    EXPECT_EQ(fileBytes(tableFile()), table);
    EXPECT_EQ(fileBytes(journal), hot);
}

TEST_F(CardSourceTest, TheWatcherSaysOnceWhenTheTableHoldsAnotherJob) {
    printJob(75, 2);
    const CardSet set = loadTableCards(dir());
    // The watcher is given the identity of the job already loaded. It signals only when the table
    // later holds a different job.
    TableWatcher watcher(dir(), set.job);
    QSignalSpy told(&watcher, &TableWatcher::anotherJob);
    watcher.poll();
    // Seed 42 again reproduces the same cards and the same identity, so polling must not signal.
    printJob(75, 2); // the same job again: nothing to say
    watcher.poll();
    EXPECT_EQ(told.count(), 0);
    const std::string before = fileBytes(tableFile());
    printJob(75, 2, 43);
    const std::string replaced = fileBytes(tableFile());
    // This guards that the third print really changed the file, so the poll has something new to
    // see.
    ASSERT_NE(replaced, before);
    watcher.poll();
    EXPECT_EQ(told.count(), 1);
    // A further new job after the first signal does not signal again.
    printJob(75, 1, 44);
    watcher.poll();
    EXPECT_EQ(told.count(), 1);
}

// A table replaced by one that cannot be read (a foreign file, say) is read once per change,
// not once a second, and the watcher looks less often until it reads one again.
TEST_F(CardSourceTest, TheWatcherReadsAnUnreadableTableOncePerChangeAndBacksOff) {
    printJob(75, 2);
    const CardSet set = loadTableCards(dir());
    int reads = 0;
    bool readable = false;
    // The loader passed in counts its calls and throws until readable is set, which gives the test
    // control over each read.
    TableWatcher watcher(dir(), set.job, nullptr, [&](const std::filesystem::path& scratch) {
        ++reads;
        if (!readable)
            throw SourceError("not a card table");
        return loadTableCards(scratch);
    });
    QSignalSpy told(&watcher, &TableWatcher::anotherJob);
    writeFile(tableFile(), "not a database");
    // Five polls over unchanged bytes read once, and the interval doubles after that failed read.
    for (int tick = 0; tick < 5; ++tick)
        watcher.poll();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(watcher.pollInterval(), 2 * TableWatcher::PollInterval);

    // New and longer bytes count as a change, so one more read happens, and the interval doubles
    // again to four times the base.
    writeFile(tableFile(), "still not a database, and longer");
    watcher.poll();
    watcher.poll();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(watcher.pollInterval(), 4 * TableWatcher::PollInterval);

    readable = true;
    // The foreign file is removed first, so printJob creates a fresh table file.
    std::filesystem::remove(tableFile());
    printJob(75, 2, 43);
    watcher.poll();
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(told.count(), 1);
}

// A job printed by the program itself is known by its stamp: its own range (73 stays 73, and
// 74 cannot be called), its sheets and its time of printing. A table changed by hand since is
// not that job, and plays on the range read off its cards, as before.
TEST_F(CardSourceTest, ThePrintedJobGivesItsExactRangeAndTime) {
    store::CardTable table("tbTmp");
    table.setDirectory(dir());
    cards::RandomSource random(4);
    cards::NoProgress progress;
    // The clock lambda fixes the printing time that the stamp records, which printedAt then
    // returns as UTC.
    const cards::JobStamp job = store::JobRunner(table, [] {
                                    return std::string("2026-12-12T12:30:00Z");
                                }).run(random, progress, 73, 2);
    table.close();

    const CardSet set = loadTableCards(dir());
    EXPECT_EQ(set.range, 73);
    EXPECT_TRUE(set.rangeKnown);
    EXPECT_EQ(set.sheets, 2);
    EXPECT_EQ(set.printedAt.toUTC(),
              QDateTime(QDate(2026, 12, 12), QTime(12, 30), QTimeZone::utc()));
    const auto remembered = store::CardTableReader(tableFile()).recentJobs();
    ASSERT_EQ(remembered.size(), 1u);
    EXPECT_EQ(remembered[0].stamp, job);
    GameSession session(set, dir() / "games");
    // setRange(75) throws for a printed job, and the game keeps the stamped range of 73.
    EXPECT_THROW(session.setRange(75), std::logic_error) << "a printed job's range was raised";
    EXPECT_EQ(session.game().range(), 73);

    store::detail::Database(tableFile(), SQLITE_OPEN_READWRITE, "")
        .exec("UPDATE tmpBingo SET S1 = S2, S2 = S1 WHERE rowid = 1");
    const CardSet edited = loadTableCards(dir());
    EXPECT_FALSE(edited.rangeKnown);
    EXPECT_EQ(edited.sheets, 0);
}

TEST_F(CardSourceTest, TheLastFiftyJobsAreRememberedNewestFirst) {
    store::CardTable table("tbTmp");
    table.setDirectory(dir());
    cards::NoProgress progress;
    // Fifty-two jobs, one per seed, are run into the same table.
    for (std::uint32_t seed = 1; seed <= 52; ++seed) {
        cards::RandomSource random(seed);
        store::JobRunner(table).run(random, progress, 50, 1);
    }
    table.close();
    const auto jobs = store::CardTableReader(tableFile()).recentJobs();
    ASSERT_EQ(jobs.size(), static_cast<std::size_t>(store::MaxRememberedJobs));
    EXPECT_EQ(jobs.front().stamp.seed, 52u);
    // With 52 jobs and the test's fifty-job limit, seeds 1 and 2 are dropped, so the oldest job
    // kept is seed 3.
    EXPECT_EQ(jobs.back().stamp.seed, 3u);
    // The card table holds the last job only, and keeps its own fields.
    EXPECT_EQ(loadTableCards(dir()).cards.size(), 6u);
}

TEST(JobMetadata, TheStampGoesIntoAPdfAndComesBackOut) {
    QTemporaryDir dir;
    // The seed is near the top of 32 bits and the digest uses all 64 bits, so truncation in the
    // round trip would show.
    const cards::JobStamp stamp{4000000000u, 99, 9999, 0x0123456789abcdefull};
    const QString path = dir.filePath(QStringLiteral("stamped.pdf"));
    {
        QPdfWriter writer(path);
        writer.setTitle(QStringLiteral("Bingo"));
        writer.setDocumentXmpMetadata(report::jobXmpMetadata(stamp, SavedAt));
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("page"));
    }
    EXPECT_EQ(report::readJobStamp(bytesOf(path)), stamp);
    // Still a normal document that PDF readers open, titled as before.
    QPdfDocument document;
    ASSERT_EQ(document.load(path), QPdfDocument::Error::None);
    EXPECT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.metaData(QPdfDocument::MetaDataField::Title).toString(),
              QStringLiteral("Bingo"));
}

TEST_F(CardSourceTest, APdfWithoutAStampOrNotAPdfHasNone) {
    // A plain PDF without metadata yields no stamp rather than an error.
    EXPECT_EQ(report::readJobStamp(bytesOf(writePdf({}))), std::nullopt);
    const QString notes = dir_.filePath(QStringLiteral("notes.pdf"));
    // The stamp-like text sits in a file that is not a PDF, so the reader must find stamps only in
    // real PDF structure.
    writeFile(notes.toStdString(), "These are my notes, not a PDF. <bingo:job>bingo-job/1 seed=1 "
                                   "range=75 sheets=1 digest=0000000000000000</bingo:job>");
    EXPECT_EQ(report::readJobStamp(bytesOf(notes)), std::nullopt);
    QByteArray broken = report::jobXmpMetadata({1, 75, 1, 2}, SavedAt);
    // One damaged field in otherwise valid metadata yields no stamp at all.
    broken.replace("sheets=1", "sheets=many");
    EXPECT_EQ(report::readJobStamp(bytesOf(writePdf(broken, QStringLiteral("broken.pdf")))),
              std::nullopt);
    // A missing file throws, unlike a file without a stamp, which returns nullopt.
    EXPECT_THROW((void)report::readJobStamp(bytesOf(dir_.filePath(QStringLiteral("absent.pdf")))),
                 std::runtime_error);
}

TEST_F(CardSourceTest, ASavedPdfRebuildsExactlyItsJobsCards) {
    cards::CardList printed;
    const cards::JobStamp stamp = runJob(printed, 20261211u, 60, 3);
    const QString pdf = writePdf(report::jobXmpMetadata(stamp, SavedAt));
    const CardSet set = loadPdfCards(bytesOf(pdf));
    ASSERT_EQ(set.cards.size(), 18u);
    for (std::size_t i = 0; i < set.cards.size(); ++i) {
        EXPECT_EQ(set.cards[i].serial, printed.cards[i].serial);
        EXPECT_EQ(set.cards[i].numbers, printed.cards[i].numbers);
    }
    EXPECT_EQ(set.range, 60);
    EXPECT_TRUE(set.rangeKnown);
    EXPECT_TRUE(set.fromPdf);
    EXPECT_EQ(set.source, pdf);
    // The same job read from its table is the same game.
    EXPECT_EQ(set.job, jobIdentity(printed.cards));
}

TEST_F(CardSourceTest, APdfThatIsNotOursOrDoesNotRebuildIsRefused) {
    // Returns "accepted" when no error is thrown, which can never equal an expected message.
    const auto errorOfPdf = [](const QString& path) -> std::string {
        try {
            (void)loadPdfCards(bytesOf(path));
        } catch (const SourceError& error) {
            return error.what();
        }
        return "accepted";
    };
    const QString absent = dir_.filePath(QStringLiteral("absent.pdf"));
    EXPECT_EQ(errorOfPdf(absent), "找不到檔案 " + absent.toStdString() + "。");
    // A directory is refused with a different message from a missing path.
    EXPECT_EQ(errorOfPdf(dir_.path()),
              "無法讀取 " + dir_.path().toStdString() + "：它不是可以讀取的檔案。");
    const QString plain = writePdf({});
    EXPECT_EQ(errorOfPdf(plain),
              plain.toStdString() +
                  " 不是「賓果彩卷列印」存下的彩卷 PDF，或沒有記下重建彩卷所需的資料，無法對獎。");
    cards::CardList printed;
    cards::JobStamp stamp = runJob(printed, 5, 75, 2);
    // Flipping the lowest digest bit keeps the metadata well formed, so the regenerated cards no
    // longer match and the edited-PDF message is expected.
    stamp.digest ^= 1;
    const QString edited =
        writePdf(report::jobXmpMetadata(stamp, SavedAt), QStringLiteral("edited.pdf"));
    EXPECT_EQ(errorOfPdf(edited),
              edited.toStdString() +
                  " 記下的資料重建出來的彩卷與當初印的不符（檔案可能被改過），無法對獎。");
}

// Only the beginning of a PDF holds the stamp: a huge file is refused as fast as a small one,
// a FIFO never holds the program up, and a name that is not UTF-8 still names its file.
TEST_F(CardSourceTest, APdfIsFoundByItsBytesAndReadOnlyAsFarAsTheStamp) {
    cards::CardList printed;
    const cards::JobStamp stamp = runJob(printed, 20261212u, 75, 2);
    const QString saved = writePdf(report::jobXmpMetadata(stamp, SavedAt));
    // The name's bytes are not valid UTF-8. Only byte paths from bytesOf can reach this file.
    const std::filesystem::path odd = bytesOf(dir_.path()) / "\xb1\xf6\xaaG-\xff.pdf";
    std::filesystem::rename(bytesOf(saved), odd);
    // QTemporaryDir cannot name it to remove it.
    const auto removeOdd = qScopeGuard([&odd] { std::filesystem::remove(odd); });
    EXPECT_EQ(loadPdfCards(odd).cards.size(), 12u);

    // 8 GiB that take no room: a PDF header and nothing after it, or the saved PDF at its head.
    constexpr std::uintmax_t Huge = 8ull << 30;
    const std::filesystem::path hollow = bytesOf(dir_.path()) / "hollow.pdf";
    writeFile(hollow, "%PDF-1.4\n");
    std::filesystem::resize_file(hollow, Huge);
    // A header with nothing readable after it is refused without reading all 8 GiB.
    EXPECT_THROW((void)loadPdfCards(hollow), SourceError);
    const std::filesystem::path padded = bytesOf(dir_.path()) / "padded.pdf";
    std::filesystem::copy_file(odd, padded);
    std::filesystem::resize_file(padded, Huge);
    // The real PDF at the head of the padded file is still found, so the stamp is read from the
    // beginning of the file.
    EXPECT_EQ(loadPdfCards(padded).job, jobIdentity(printed.cards));

    const std::filesystem::path fifo = bytesOf(dir_.path()) / "fifo.pdf";
    // With no writer on the FIFO, a blocking open for reading would hang the test. Both readers
    // must refuse it instead.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW((void)loadPdfCards(fifo), SourceError);
    EXPECT_THROW((void)report::readJobStamp(fifo), std::runtime_error);
}

} // namespace
} // namespace bingo::caller
