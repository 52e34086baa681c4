/*
 * Exercises the card report end to end against a real card table kept in a temporary directory.
 * The fixture fills the table with numbered cards and gives the report a clock that returns the
 * fixture's `now`, so a test can change the time between laying the pages out and printing them.
 * Printing follows the preview's path: a PrintPlan is made from a QPrinter, the planned pages are
 * drawn into one PDF, that PDF is submitted to the printer's output file, and the file is loaded
 * back for inspection. The tests check stamps, paper size and placement, page ranges and copies,
 * progress and stopping, the preview window's lifecycle, spoiled records, and refusal to print
 * once the table no longer holds the job that was laid out.
 */
#include "ReportTestSupport.h"
#include "preview/PreviewWindow.h"
#include "report/JobMetadata.h"
#include "report/ReportMessages.h"
#include "report/ReportOutput.h"
#include "report/ReportPages.h"
#include "report/rpBingo.h"
#include "shell/PrintPlan.h"
#include "shell/PrintSubmission.h"
#include "store/CardTable.h"
#include "store/JobRunner.h"
#include "store/Sqlite.h"

#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <ostream>

namespace bingo::report {
namespace {

// Carries an explicit +8 h offset and serves as the save time written into the job metadata of the
// saved-PDF test.
const QDateTime SavedAt(QDate(2026, 12, 12), QTime(19, 30), QTimeZone(8 * 3600));

// laidOutAt is the fixture clock's starting value and matches fixedContext's fixed clock;
// printedAt is set after layout, so a printed stamp can be told apart from the stamp on display.
const QDateTime laidOutAt(QDate(2026, 12, 11), QTime(9, 5));
const QDateTime printedAt(QDate(2026, 12, 11), QTime(10, 30));

// The real card table in a temporary directory, read by the real report.
class CardReportTest : public ::testing::Test {
  protected:
    // Fonts are substituted before any layout, and the directory is set before fill. The clock
    // lambda captures this, so later assignments to `now` reach the report; six cards fill exactly
    // one portrait page.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        registerFontSubstitutions();
        table.setDirectory(dir.path().toStdString());
        fill(6);
        report.setLocale(QLocale::c());
        report.setClock([this] { return now; });
    }
    // prepare empties the table, so a later fill(18) holds 18 cards, not 24. Card i's number k is
    // (i + 7k) % 99 + 1: card 1 gets 2 for k = 0 and 9 for k = 1, which the first test reads back
    // from QRDBText1 and QRDBText2.
    void fill(int cards) {
        table.prepare();
        store::CardTable::Batch batch(table);
        for (int i = 1; i <= cards; ++i) {
            cards::Card card;
            card.serial = i;
            for (int k = 0; k < 25; ++k)
                card.numbers[static_cast<std::size_t>(k)] = (i + 7 * k) % 99 + 1;
            table.store(card);
        }
        batch.commit();
    }
    // Lays out every page at once on the calling thread, reading the report clock as it goes.
    std::unique_ptr<ReportPages> laidOut() {
        auto pages = report.createPages();
        pages->layOutAll();
        return pages;
    }
    // writePrintPdf returns an empty optional when the progress callback stops the drawing, and
    // the drawn file is submitted only when it holds the planned pages. The returned document is
    // the fixture's pdf member, loaded from the printer's output file.
    QPdfDocument& printed(ReportPages& pages, QPrinter& printer,
                          const ReportOutput::Progress& progress = {}) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("printed.pdf"));
        // As the preview prints: one plan, the pages drawn into a PDF, that PDF handed over.
        const shell::PrintPlan plan = shell::planPrint(printer, pages.pageCount());
        const QString drawn = dir.filePath("drawn.pdf");
        const auto holds = ReportOutput(pages).writePrintPdf(plan, drawn, progress);
        EXPECT_EQ(holds, shell::PdfPages::Planned);
        if (holds)
            shell::submitPdf(drawn, *holds, plan);
        EXPECT_EQ(pdf.load(printer.outputFileName()), QPdfDocument::Error::None);
        return pdf;
    }
    // Each serial is zero-padded to four digits by adding 10000 and dropping the first digit, e.g.
    // 4 becomes "10004" and then "0004". Only serials 1 to 99 are looked for, and matches are
    // returned in ascending order.
    QString serialsOn(int page) {
        QStringList found;
        const QString text = pdf.getAllText(page).text();
        for (int serial = 1; serial <= 99; ++serial)
            if (text.contains(QString::number(serial + 10000).mid(1)))
                found << QString::number(serial);
        return found.join(' ');
    }

    QTemporaryDir dir;
    store::CardTable table{"tbTmp"};
    Tqr1 report{table, test::fixedContext(&errors)};
    std::vector<QString> errors;
    // Read by the clock lambda installed in SetUp on every reading, so changing it takes effect at
    // the next layout.
    QDateTime now = laidOutAt;
    QPdfDocument pdf;
};

// Before the first increment the clock returns 09:05, then one minute more for each read. The
// first read goes to the engine's date text and the six card reads get 09:06 through 09:11, which
// makes seven reads.
TEST_F(CardReportTest, BandsLaidOutInDifferentMinutesCarryDifferentStamps) {
    int reads = 0;
    report.setClock([&reads] { return laidOutAt.addSecs(60 * reads++); });
    const auto pages = laidOut();
    // Once for each card's stamp, and once for the engine's own date text, which the stamp
    // handler replaces (read at most five times a second).
    EXPECT_EQ(reads, 7) << "the report's clock is its only clock";
    EXPECT_EQ(pages->bandText(0, "QRSysData1"), "2026/12/11-09:06");
    EXPECT_EQ(pages->bandText(1, "QRSysData1"), "2026/12/11-09:07");
    EXPECT_EQ(pages->bandText(5, "QRSysData1"), "2026/12/11-09:11");
    // The serial band shows the zero-padded form that serialsOn searches for.
    EXPECT_EQ(pages->bandText(0, "QRDBText26"), "0001");
    EXPECT_EQ(pages->bandText(5, "QRDBText26"), "0006");
    EXPECT_EQ(pages->bandText(0, "QRDBText1"), "2");
    EXPECT_EQ(pages->bandText(0, "QRDBText2"), "9");
}

// `now` moves to 10:30 after the preview's layout, so the printed page must come from a fresh
// layout, while the pages object keeps its 09:05 stamp and its single page.
TEST_F(CardReportTest, PrintingLaysOutAgainWithTheTimeOfPrinting) {
    const auto pages = laidOut();
    now = printedAt;
    QPrinter printer(QPrinter::HighResolution);
    printed(*pages, printer);
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.getAllText(0).text();
    EXPECT_TRUE(text.contains("2026/12/11-10:30"));
    EXPECT_FALSE(text.contains("2026/12/11-09:05"));
    EXPECT_EQ(serialsOn(0), "1 2 3 4 5 6");
    EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), "Bingo");
    EXPECT_EQ(pages->bandText(0, "QRSysData1"), "2026/12/11-09:05")
        << "the pages on display stay as they were";
    EXPECT_EQ(pages->pageCount(), 1);
}

// Point sizes are converted to millimetres at 25.4 / 72, so A4's 595.3 × 841.9 pt become 210 × 297
// mm. Card 4's serial must start 30.43 mm right of the page's 105 mm midline, give or take half a
// millimetre.
TEST_F(CardReportTest, PrintedPagesAreA4WithTheCardsWhereThePreviewHasThem) {
    const auto pages = laidOut();
    QPrinter printer(QPrinter::HighResolution);
    printed(*pages, printer);
    const QSizeF mm = pdf.pagePointSize(0) * (25.4 / 72);
    EXPECT_NEAR(mm.width(), 210, 0.1);
    EXPECT_NEAR(mm.height(), 297, 0.1);
    const QString text = pdf.getAllText(0).text();
    const QRectF serial =
        pdf.getSelectionAtIndex(0, static_cast<int>(text.indexOf("0004")), 4).boundingRectangle();
    EXPECT_NEAR(serial.left() * 25.4 / 72, 105.0 + 30.43, 0.5);
}

// from 0 means all pages. pages lists, for each page of the printed PDF, the serials expected on
// it.
struct CopiesCase {
    int from, to, copies;
    bool collate;
    std::vector<const char*> pages;
};

// Gives gtest a readable description of each case in failure output, e.g. "pages 2-3, 2 copies,
// uncollated".
void PrintTo(const CopiesCase& c, std::ostream* os) {
    if (c.from == 0)
        *os << "all pages";
    else
        *os << "pages " << c.from << "-" << c.to;
    *os << ", " << c.copies << (c.copies == 1 ? " copy" : " copies")
        << (c.collate ? ", collated" : ", uncollated");
}

class PrintRangeTest : public CardReportTest, public ::testing::WithParamInterface<CopiesCase> {};

// Eighteen cards lay out as three pages of six. The page range is set only when from is positive.
// The progress callback must run once for each drawn page, the last time with (n, n).
TEST_P(PrintRangeTest, PrintsTheChosenPagesAsManyTimesAsAsked) {
    const CopiesCase c = GetParam();
    fill(18); // three sheets
    const auto pages = laidOut();
    QPrinter printer(QPrinter::HighResolution);
    if (c.from > 0)
        printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(c.from, c.to);
    printer.setCopyCount(c.copies);
    printer.setCollateCopies(c.collate);
    std::vector<std::pair<int, int>> progress;
    printed(*pages, printer, [&progress](int done, int total) {
        progress.emplace_back(done, total);
        return true;
    });
    ASSERT_EQ(pdf.pageCount(), static_cast<int>(c.pages.size()));
    for (int page = 0; page < pdf.pageCount(); ++page)
        EXPECT_EQ(serialsOn(page), c.pages[static_cast<std::size_t>(page)]) << "page " << page;
    ASSERT_EQ(progress.size(), c.pages.size());
    EXPECT_EQ(progress.back(), (std::pair<int, int>(static_cast<int>(c.pages.size()),
                                                    static_cast<int>(c.pages.size()))));
}

// Collated copies of pages 2-3 repeat the run 2, 3, 2, 3 while uncollated copies give 2, 2, 3, 3.
// A range of 3-9 on a three-page report is cut to page 3.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PrintRangeTest,
    ::testing::Values(
        CopiesCase{0, 0, 1, true, {"1 2 3 4 5 6", "7 8 9 10 11 12", "13 14 15 16 17 18"}},
        CopiesCase{2, 2, 1, true, {"7 8 9 10 11 12"}},
        CopiesCase{2,
                   3,
                   2,
                   true,
                   {"7 8 9 10 11 12", "13 14 15 16 17 18", "7 8 9 10 11 12", "13 14 15 16 17 18"}},
        CopiesCase{2,
                   3,
                   2,
                   false,
                   {"7 8 9 10 11 12", "7 8 9 10 11 12", "13 14 15 16 17 18", "13 14 15 16 17 18"}},
        CopiesCase{3, 9, 1, true, {"13 14 15 16 17 18"}}));

// Pages 2-3 of a one-page report are refused when the plan is made, before anything is drawn, so
// no output file appears. The exact text of the thrown message is compared.
TEST_F(CardReportTest, RangeOutsideTheReportIsRefused) {
    const auto pages = laidOut();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("none.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    try {
        printed(*pages, printer);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "所選的頁數範圍（2-3）不在這份文件的 1 頁之內。");
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("none.pdf")));
}

// The callback returns ++calls < 1, which is false on its first call, so drawing stops after one
// page and writePrintPdf returns nullopt. Nothing is submitted because the plan is driven by hand
// here.
TEST_F(CardReportTest, StoppingFromTheProgressEndsThePrint) {
    fill(18);
    const auto pages = laidOut();
    QPrinter printer(QPrinter::HighResolution);
    int calls = 0;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("stopped.pdf"));
    const shell::PrintPlan plan = shell::planPrint(printer, pages->pageCount());
    EXPECT_EQ(ReportOutput(*pages).writePrintPdf(plan, dir.filePath("drawn.pdf"),
                                                 [&calls](int, int) { return ++calls < 1; }),
              std::nullopt);
    EXPECT_EQ(calls, 1);
}

// Landscape paper holds four cards, so six cards need two pages of 4 and 2.
TEST_F(CardReportTest, LandscapePaperTakesFourCardsAPage) {
    const auto pages = laidOut();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printed(*pages, printer);
    ASSERT_EQ(pdf.pageCount(), 2);
    EXPECT_EQ(serialsOn(0), "1 2 3 4");
    EXPECT_EQ(serialsOn(1), "5 6");
    EXPECT_GT(pdf.pagePointSize(0).width(), pdf.pagePointSize(0).height());
}

// An empty table still lays out one page that carries the 09:05 stamp but no serials.
TEST_F(CardReportTest, EmptyTablePrintsItsOnePage) {
    fill(0);
    const auto pages = laidOut();
    EXPECT_EQ(pages->pageCount(), 1);
    QPrinter printer(QPrinter::HighResolution);
    printed(*pages, printer);
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_TRUE(pdf.getAllText(0).text().contains("2026/12/11-09:05"));
    EXPECT_EQ(serialsOn(0), "");
}

// 600 cards at six a page make 100 pages. Preview returns while the layout still runs, and a
// second call during that time keeps the same window.
TEST_F(CardReportTest, PreviewOpensTheWindowAndLaysTheTableOutIntoIt) {
    fill(600);
    report.Preview();
    preview::PreviewWindow* window = report.previewWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Bingo");
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_TRUE(report.isLayoutInProgress()) << "Preview() returns before the layout ends";

    report.Preview(); // while the layout runs: nothing happens
    EXPECT_EQ(report.previewWindow(), window);

    QSignalSpy completed(&window->pages(), &preview::PageSource::completed);
    ASSERT_TRUE(completed.wait(60000));
    EXPECT_FALSE(report.isLayoutInProgress());
    EXPECT_EQ(window->pages().pageCount(), 100);

    // A finished preview is replaced by the next one.
    QPointer<preview::PreviewWindow> first = window;
    // After the layout completes, Preview builds a new window and deletes the old one by deferred
    // delete, so posted DeferredDelete events must be delivered before the QPointer can read null.
    report.Preview();
    ASSERT_NE(report.previewWindow(), nullptr);
    EXPECT_NE(report.previewWindow(), first.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the report deleted the old window";
    report.closePreview();
}

// With 6000 cards the layout is still running after one round of event processing. Closing the
// preview must stop it, so the table can be refilled at once and then holds 6 records.
TEST_F(CardReportTest, ClosingThePreviewCancelsTheLayoutAndFreesTheTable) {
    fill(6000);
    report.Preview();
    ASSERT_TRUE(report.isLayoutInProgress());
    QCoreApplication::processEvents();
    QPointer<preview::PreviewWindow> window = report.previewWindow();
    report.closePreview();
    EXPECT_FALSE(report.isLayoutInProgress());
    EXPECT_FALSE(report.isPreviewOpen());
    EXPECT_EQ(report.previewWindow(), nullptr);
    // Nothing reads the table any more: the next job can empty and refill it at once.
    fill(6);
    EXPECT_EQ(table.recordCount(), 6);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The database handle lives in its own scope, so it is closed before the preview reads the table.
// Row 100's serial becomes text that is not a number. The failure is reported exactly once; the 99
// earlier cards at six a page fill 17 pages (16 full and one with three), and the preview stays
// open.
TEST_F(CardReportTest, ASpoiledRecordFailsThePreviewsLayoutOnceWithItsNumber) {
    fill(600);
    {
        store::detail::Database db(table.filePath(), SQLITE_OPEN_READWRITE, "");
        db.exec("UPDATE tmpBingo SET S0 = 'abc' WHERE rowid = 100");
    }
    report.Preview();
    preview::PreviewWindow* window = report.previewWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !report.isLayoutInProgress(); }, 60000));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), "第 100 筆資料無法列印：「abc」不是有效的整數");
    EXPECT_EQ(window->pages().failure(), errors.front());
    EXPECT_EQ(window->pages().pageCount(), 17) << "the pages before the record stay";
    EXPECT_TRUE(report.isPreviewOpen());
    report.closePreview();
}

// A closed table makes Preview throw, and neither a preview nor a layout is left behind.
TEST_F(CardReportTest, PreviewOfAClosedTableFailsShowingNothing) {
    table.close();
    EXPECT_THROW(report.Preview(), std::runtime_error);
    EXPECT_FALSE(report.isPreviewOpen());
    EXPECT_FALSE(report.isLayoutInProgress());
}

// What happened to the table between the preview and the print.
struct TableChange {
    const char* name;
    const char* sql; // run by another program on the table; "" for a second job
};

// Only the case name is printed, matching the name the suite generates for each case.
void PrintTo(const TableChange& change, std::ostream* os) {
    *os << change.name;
}

class JobChangedBeforePrint : public CardReportTest,
                              public ::testing::WithParamInterface<TableChange> {};

// The preview shows one job; the print must be that job or nothing, whatever the table holds
// when it is laid out again.
TEST_P(JobChangedBeforePrint, PrintsNothingAndSaysTheCardsChanged) {
    // Job seed 7 is laid out completely. Then another job (seed 8) is run, or the table is edited
    // through a second connection. Drawing the print must then throw with the exact
    // tableNoLongerHoldsJob message.
    cards::RandomSource random(7);
    cards::NoProgress progress;
    const cards::JobStamp job = store::JobRunner(table).run(random, progress, 50, 2);
    report.setJob(job);
    const auto pages = laidOut();
    ASSERT_TRUE(pages->isComplete());
    const QString drawn = dir.filePath("drawn.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    const shell::PrintPlan plan = shell::planPrint(printer, pages->pageCount());

    if (*GetParam().sql == '\0') {
        cards::RandomSource other(8);
        store::JobRunner(table).run(other, progress, 50, 2);
    } else {
        store::detail::Database other(table.filePath(), SQLITE_OPEN_READWRITE, "");
        other.exec(GetParam().sql);
    }

    try {
        (void)ReportOutput(*pages).writePrintPdf(plan, drawn, {});
        FAIL() << "printed a table that no longer holds the job";
    } catch (const std::exception& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), messages::tableNoLongerHoldsJob());
    }
}

// Covers a changed number, text in a number field, a cleared serial, a deleted row and a
// duplicated row. Each test is named after its case name.
INSTANTIATE_TEST_SUITE_P(
    Changes, JobChangedBeforePrint,
    ::testing::Values(TableChange{"AnotherJob", ""},
                      TableChange{"OneNumber", "UPDATE tmpBingo SET S13 = 99 WHERE rowid = 4"},
                      TableChange{"NumberAsText", "UPDATE tmpBingo SET S2 = 'x' WHERE rowid = 1"},
                      TableChange{"SerialCleared",
                                  "UPDATE tmpBingo SET S0 = NULL WHERE rowid = 12"},
                      TableChange{"LastCardGone", "DELETE FROM tmpBingo WHERE rowid = 12"},
                      TableChange{"CardAdded", "INSERT INTO tmpBingo SELECT * FROM tmpBingo "
                                               "WHERE rowid = 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A table changed before the preview's layout ends fails that layout; whatever of it is saved
// does not claim to be the job, so the caller never checks claims against cards nobody holds.
TEST_F(CardReportTest, ALayoutOfAChangedTableFailsAndItsPdfClaimsNoJob) {
    // Swapping S1 and S2 in row 3 before the layout makes the layout throw and record the same
    // message as its failure. The PDF saved from those pages, even with job metadata set, must not
    // read back as carrying a job stamp.
    cards::RandomSource random(7);
    cards::NoProgress progress;
    report.setJob(store::JobRunner(table).run(random, progress, 50, 2));
    store::detail::Database(table.filePath(), SQLITE_OPEN_READWRITE, "")
        .exec("UPDATE tmpBingo SET S1 = S2, S2 = S1 WHERE rowid = 3");
    const auto pages = report.createPages();
    EXPECT_THROW(pages->layOutAll(), std::runtime_error);
    EXPECT_EQ(pages->failure(), messages::tableNoLongerHoldsJob());
    const QString saved = dir.filePath("saved.pdf");
    ReportOutput output(*pages);
    output.setPdfMetadata(jobXmpMetadata({7, 50, 2, 1}, SavedAt));
    output.savePdf(saved);
    EXPECT_EQ(readJobStamp(QFile::encodeName(saved).toStdString()), std::nullopt);
}

// With the table unchanged since the job was laid out, printing succeeds with two pages. The
// second page carries the print time and cards 7 to 12.
TEST_F(CardReportTest, TheJobStillInTheTablePrintsWithTheTimeOfPrinting) {
    cards::RandomSource random(7);
    cards::NoProgress progress;
    report.setJob(store::JobRunner(table).run(random, progress, 50, 2));
    const auto pages = laidOut();
    now = printedAt;
    QPrinter printer(QPrinter::HighResolution);
    printed(*pages, printer);
    ASSERT_EQ(pdf.pageCount(), 2);
    EXPECT_TRUE(pdf.getAllText(1).text().contains("2026/12/11-10:30"));
    EXPECT_EQ(serialsOn(1), "7 8 9 10 11 12");
}

} // namespace
} // namespace bingo::report
