/*
 * Tests submitPdf and planPrint against a private cupsd, and the print-to-file path, which needs
 * no server. The fixture starts the daemon in SetUpTestSuite and keeps it in a static. Every test
 * of a suite shares it, and the parameterized suite starts its own through the inherited hook.
 * Tests that need the daemon call needCups and then return when IsSkipped() is true. SetUp gives
 * each test its own temporary directory holding a fresh three-page A4 PDF. The queue checks
 * compare the stored document byte for byte with that PDF and read back the job attributes derived
 * from the PrintPlan.
 */
#include "shell/PrintSubmission.h"

#include "support/PrivateCups.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace bingo::shell {
namespace {

using test::PrivateCups;

// A missing or unreadable file yields an empty array, and that empty array is what the comparisons
// then see.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PDF of pageCount A4 pages, each saying which it is.
QString writePdf(const QString& path, int pageCount) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int page = 0; page < pageCount; ++page) {
        // The writer already starts on the first page, so newPage is called only between pages;
        // calling it before page 1 would add a blank leading page.
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(500, 500), QStringLiteral("page %1").arg(page + 1));
    }
    // Ending the painter finishes the PDF, so the file is complete on disk before its path is
    // handed to the caller.
    painter.end();
    return path;
}

// Selects every page in order. For example, plan(3, q) gives pages {0, 1, 2}. The file-output
// tests pass an empty queue.
PrintPlan plan(int pageCount, const QString& queue) {
    PrintPlan p;
    p.pageCount = pageCount;
    for (int page = 0; page < pageCount; ++page)
        p.pages.push_back(page);
    p.jobName = QStringLiteral("Bingo");
    p.queue = queue;
    return p;
}

class PrintSubmissionTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        QString whyNot;
        // start hands back an owning pointer; release moves that ownership to the static, which
        // TearDownTestSuite deletes.
        cups_ = PrivateCups::start(whyNot).release();
        // The reason is kept so that each test skipped later can say why the daemon is missing.
        if (!cups_)
            whyNot_ = whyNot.toStdString();
    }
    static void TearDownTestSuite() {
        delete cups_;
        cups_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        pdf = writePdf(dir.filePath("three.pdf"), 3);
    }
    // GTEST_SKIP only returns from this helper, so each caller must check IsSkipped() itself and
    // return.
    void needCups() {
        if (!cups_)
            GTEST_SKIP() << "no private cupsd: " << whyNot_;
    }

    static PrivateCups* cups_;
    static std::string whyNot_;
    // One per test, so the PDFs and output files of one test never meet those of another.
    QTemporaryDir dir;
    QString pdf;
};

PrivateCups* PrintSubmissionTest::cups_ = nullptr;
std::string PrintSubmissionTest::whyNot_;

// One queue case: plan fields applied to the three-page PDF, then the job attributes the private
// server must record for it.
struct QueueCase {
    const char* name;
    const char* queue;
    // Planned cases expect no page-ranges and no outputorder, even when pages are picked or
    // reversed. Document cases get both from the plan.
    PdfPages holds;
    std::vector<int> pages; // of three
    int copies;
    bool collate;
    bool reverse;
    Sides sides;
    // expected job attributes ("" : none)
    const char* sidesAttribute;
    const char* copiesAttribute;
    const char* pageRanges;
    const char* handling;
    const char* outputOrder;
};

class PrintSubmissionQueueTest : public PrintSubmissionTest,
                                 public ::testing::WithParamInterface<QueueCase> {};

TEST_P(PrintSubmissionQueueTest, TheQueueGetsTheFileItselfWithThePlansOptions) {
    needCups();
    if (IsSkipped())
        return;
    const QueueCase& c = GetParam();
    PrintPlan p = plan(3, QString::fromLatin1(c.queue));
    // Only the selection is replaced, so pageCount stays 3 while the case picks fewer or reordered
    // pages.
    p.pages = c.pages;
    p.copies = c.copies;
    p.collate = c.collate;
    p.reverse = c.reverse;
    p.sides = c.sides;
    // Counting before the submission makes the +1 check hold whatever earlier cases left on the
    // same queue.
    const int jobsBefore = cups_->jobCount(p.queue);
    const Submitted submitted = submitPdf(pdf, c.holds, p);
    ASSERT_TRUE(submitted.done);
    ASSERT_GT(submitted.jobId, 0);
    EXPECT_EQ(cups_->jobCount(p.queue), jobsBefore + 1);
    // A byte-for-byte match shows the queue received the file as given rather than a re-rendered
    // copy.
    EXPECT_EQ(contents(cups_->documentPath(submitted.jobId)), contents(pdf))
        << "the queue holds the PDF as it was handed over, no page images";
    EXPECT_EQ(cups_->jobAttribute(submitted.jobId, "document-format"), "application/pdf");
    EXPECT_EQ(cups_->jobAttribute(submitted.jobId, "job-name"), "Bingo");
    EXPECT_EQ(cups_->jobAttribute(submitted.jobId, "media"), "iso_a4_210x297mm");
    EXPECT_EQ(cups_->jobAttribute(submitted.jobId, "sides"), c.sidesAttribute);
    EXPECT_EQ(cups_->jobAttribute(submitted.jobId, "copies"), c.copiesAttribute);
    EXPECT_EQ(cups_->jobAttribute(submitted.jobId, "page-ranges"), c.pageRanges);
    EXPECT_EQ(cups_->jobAttribute(submitted.jobId, "multiple-document-handling"), c.handling);
    EXPECT_EQ(cups_->jobAttribute(submitted.jobId, "outputorder"), c.outputOrder);
}

// The two multiple-document-handling values. In every case below, collate true expects Collated
// and collate false expects Uncollated.
constexpr auto Collated = "separate-documents-collated-copies";
constexpr auto Uncollated = "separate-documents-uncollated-copies";

// Worked case ASavedPdfGetsItsRangesAndOrder: Document pages {2, 0} become the one-based pages 3
// and 1, sent sorted as "1-1,3-3", and reverse gives outputorder "reverse". With Planned, {1, 0}
// and reverse get neither. The first case sends "one-sided" explicitly even though its queue
// defaults to two-sided.
INSTANTIATE_TEST_SUITE_P(Cases, PrintSubmissionQueueTest,
                         ::testing::Values(QueueCase{"OneSidedOnAQueueThatDefaultsToTwoSided",
                                                     PrivateCups::TwoSided,
                                                     PdfPages::Planned,
                                                     {0, 1, 2},
                                                     1,
                                                     true,
                                                     false,
                                                     Sides::OneSided,
                                                     "one-sided",
                                                     "1",
                                                     "",
                                                     Collated,
                                                     ""},
                                           QueueCase{"TwoSidedWhenChosen",
                                                     PrivateCups::Plain,
                                                     PdfPages::Planned,
                                                     {0, 1, 2},
                                                     1,
                                                     true,
                                                     false,
                                                     Sides::TwoSidedShortEdge,
                                                     "two-sided-short-edge",
                                                     "1",
                                                     "",
                                                     Collated,
                                                     ""},
                                           QueueCase{"APlannedPdfNeedsNoRangesNorOrder",
                                                     PrivateCups::Plain,
                                                     PdfPages::Planned,
                                                     {1, 0},
                                                     2,
                                                     false,
                                                     true,
                                                     Sides::OneSided,
                                                     "one-sided",
                                                     "2",
                                                     "",
                                                     Uncollated,
                                                     ""},
                                           QueueCase{"ASavedPdfGetsItsRangesAndOrder",
                                                     PrivateCups::Plain,
                                                     PdfPages::Document,
                                                     {2, 0},
                                                     3,
                                                     true,
                                                     true,
                                                     Sides::OneSided,
                                                     "one-sided",
                                                     "3",
                                                     "1-1,3-3",
                                                     Collated,
                                                     "reverse"},
                                           QueueCase{"ASavedPdfPrintedWholeGetsNoRanges",
                                                     PrivateCups::Plain,
                                                     PdfPages::Document,
                                                     {0, 1, 2},
                                                     1,
                                                     true,
                                                     false,
                                                     Sides::OneSided,
                                                     "one-sided",
                                                     "1",
                                                     "",
                                                     Collated,
                                                     ""}),
                         [](const ::testing::TestParamInfo<QueueCase>& info) {
                             // The case name becomes the test name, so each case is reported by
                             // what it checks.
                             return std::string(info.param.name);
                         });

TEST_F(PrintSubmissionTest, APrinterOfATwoSidedQueuePrintsOneSidedWithTheReportsSettings) {
    needCups();
    if (IsSkipped())
        return;
    // Qt finds the private queue by name, which only works while the private daemon is the server
    // Qt's CUPS support talks to.
    const QPrinterInfo info = QPrinterInfo::printerInfo(PrivateCups::TwoSided);
    ASSERT_FALSE(info.isNull()) << "Qt does not see the private queue";
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Bingo"));
    // Qt hands the queue's default on to the printer it makes.
    EXPECT_NE(planPrint(printer, 3).sides, Sides::OneSided);
    // After the report settings are applied, the planned sides come out one-sided, and the job
    // submitted below carries that.
    applyReportPrinterSettings(printer);
    const PrintPlan p = planPrint(printer, 3);
    EXPECT_EQ(p.queue, PrivateCups::TwoSided);
    const Submitted submitted = submitPdf(pdf, PdfPages::Planned, p);
    ASSERT_TRUE(submitted.done);
    EXPECT_EQ(cups_->jobAttribute(submitted.jobId, "sides"), "one-sided");
}

TEST_F(PrintSubmissionTest, StoppingTheHandOverLeavesNoJob) {
    needCups();
    if (IsSkipped())
        return;
    const QString big = writePdf(dir.filePath("big.pdf"), 400);
    // The callback returns calls++ < stopAfter. With 0, the first progress call returns false;
    // with 1, the first returns true and the second false. The 400-page file gives more than one
    // progress call.
    for (const qint64 stopAfter : {qint64(0), qint64(1)}) {
        const int jobsBefore = cups_->jobCount(PrivateCups::Plain);
        qint64 calls = 0;
        const Submitted submitted = submitPdf(big, PdfPages::Planned, plan(400, PrivateCups::Plain),
                                              [&](qint64, qint64) { return calls++ < stopAfter; });
        EXPECT_FALSE(submitted.done) << stopAfter;
        // The job count is unchanged, so an interrupted submission leaves no job behind on the
        // queue.
        EXPECT_EQ(cups_->jobCount(PrivateCups::Plain), jobsBefore)
            << "the stopped job is neither waiting nor completed, after " << stopAfter;
    }
}

TEST_F(PrintSubmissionTest, AQueueThatDoesNotExistIsAnErrorAndLeavesNoJob) {
    needCups();
    if (IsSkipped())
        return;
    try {
        (void)submitPdf(pdf, PdfPages::Planned, plan(3, QStringLiteral("no-such-queue")));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        // Only the start of the message is checked, so the text after its colon may vary.
        EXPECT_TRUE(
            QString::fromUtf8(error.what()).startsWith("印表機「no-such-queue」不接受列印工作："))
            << error.what();
    }
    EXPECT_LE(cups_->jobCount(QStringLiteral("no-such-queue")), 0);
}

TEST_F(PrintSubmissionTest, AFileGetsThePagesCopiedWholeOrNotAtAll) {
    // An empty queue with outputFile set sends the copy to the file.
    PrintPlan p = plan(3, {});
    p.outputFile = dir.filePath("out.pdf");
    ASSERT_TRUE(submitPdf(pdf, PdfPages::Planned, p).done);
    EXPECT_EQ(contents(p.outputFile), contents(pdf));

    // Stopped half-way, or asked for pages it cannot pick out of a saved file: what was there
    // stays as it was.
    QFile::remove(p.outputFile);
    // A file that already holds "mine" shows whether a failed copy touches what was there.
    QFile mine(p.outputFile);
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    // The callback returns true only while done is 0, so the copy stops at the first report of
    // progress.
    EXPECT_FALSE(
        submitPdf(pdf, PdfPages::Planned, p, [](qint64 done, qint64) { return done == 0; }).done);
    // Picking pages 1 and 3 out of a Document PDF cannot be done when printing to a file, so
    // submitPdf throws.
    p.pages = {0, 2};
    try {
        (void)submitPdf(pdf, PdfPages::Document, p);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "印到檔案時，載入的 PDF 只能整份依原來的順序印一份；"
                                   "要挑選頁數、從最後一頁印起或印多份，請印到印表機。");
    }
    // Neither the stopped copy nor the refused one changed the existing file.
    EXPECT_EQ(contents(p.outputFile), "mine");
}

TEST_F(PrintSubmissionTest, AFileThatCannotBeReadIsAnError) {
    PrintPlan p = plan(3, {});
    p.outputFile = dir.filePath("out.pdf");
    const QString empty = dir.filePath("empty.pdf");
    // Opening for writing creates the 0-byte file that the loop expects to be refused.
    QFile(empty).open(QIODevice::WriteOnly);
    for (const QString& path : {dir.filePath("missing.pdf"), empty})
        EXPECT_THROW((void)submitPdf(path, PdfPages::Planned, p), std::runtime_error)
            << path.toStdString();
    // Neither refused source produced an output file.
    EXPECT_FALSE(QFile::exists(p.outputFile));
}

} // namespace
} // namespace bingo::shell
