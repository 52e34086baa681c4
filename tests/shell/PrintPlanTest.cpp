/*
 * Tests planPrint, which turns a QPrinter's print range, page ranges, page order, copy count and
 * collation into a PrintPlan over a given number of pages. It also tests sidesFor's choice of
 * sides and applyReportPrinterSettings. Parameterized cases compare zero-based pages and sheets
 * with expected values, and refused cases expect a runtime_error with an exact message. A settings
 * test checks that the report's settings override what a printer comes with.
 */
#include "shell/PrintPlan.h"

#include <QPageRanges>
#include <QPrinter>
#include <gtest/gtest.h>
#include <stdexcept>

namespace bingo::shell {
namespace {

// The defaults describe all pages of a three-page document, first page first, one collated copy.
// pages and sheets are zero-based indexes, with sheets holding every page in the order drawn,
// copies included; rangesText is one-based.
struct PlanCase {
    const char* name;
    QPrinter::PrintRange range = QPrinter::AllPages;
    const char* pageRanges = "";
    int pageCount = 3;
    int currentPage = 0;
    QPrinter::PageOrder order = QPrinter::FirstPageFirst;
    int copies = 1;
    bool collate = true;
    // expected
    std::vector<int> pages;
    std::vector<int> sheets;
    const char* rangesText = "";
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

// The output file name sends the printer to a file, so the plan's queue is empty. planPrint only
// reads the path, so it does not need to exist.
void setUp(QPrinter& printer, const PlanCase& c) {
    printer.setOutputFileName(QStringLiteral("/nonexistent/plan.pdf"));
    printer.setDocName(QStringLiteral("Bingo"));
    printer.setPrintRange(c.range);
    printer.setPageRanges(QPageRanges::fromString(QString::fromLatin1(c.pageRanges)));
    printer.setPageOrder(c.order);
    printer.setCopyCount(c.copies);
    printer.setCollateCopies(c.collate);
}

class PrintPlanTest : public ::testing::TestWithParam<PlanCase> {};

// wholeDocumentInOrder must hold exactly when every page is planned in ascending order. A copy
// count below 1 is planned as 1.
TEST_P(PrintPlanTest, WorksOutPagesAndCopies) {
    const PlanCase& c = GetParam();
    QPrinter printer;
    setUp(printer, c);
    const PrintPlan plan = planPrint(printer, c.pageCount, c.currentPage);
    EXPECT_EQ(plan.pages, c.pages);
    EXPECT_EQ(plan.sheets(), c.sheets);
    EXPECT_EQ(plan.pagesToDraw(), c.sheets) << "a file gets every copy";
    EXPECT_EQ(plan.sides, Sides::OneSided);
    EXPECT_EQ(plan.pageRangesText(), QString::fromLatin1(c.rangesText));
    EXPECT_EQ(plan.pageCount, c.pageCount);
    EXPECT_EQ(plan.copies, std::max(1, c.copies));
    EXPECT_EQ(plan.reverse, c.order == QPrinter::LastPageFirst);
    EXPECT_EQ(plan.wholeDocumentInOrder(),
              c.pages.size() == static_cast<std::size_t>(c.pageCount) &&
                  std::is_sorted(c.pages.begin(), c.pages.end()));
    EXPECT_EQ(plan.jobName, "Bingo");
    EXPECT_EQ(plan.outputFile, "/nonexistent/plan.pdf");
    EXPECT_TRUE(plan.queue.isEmpty());
}

// A range of 4-9 on five pages is cut to pages 3 and 4, shown as "4-5". Current page 1
// (zero-based) is shown as "2". Three uncollated copies, last page first, give 1, 1, 1, 0, 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintPlanTest,
    ::testing::Values(
        PlanCase{.name = "all pages", .pages = {0, 1, 2}, .sheets = {0, 1, 2}, .rangesText = "1-3"},
        PlanCase{.name = "a range",
                 .range = QPrinter::PageRange,
                 .pageRanges = "2-3",
                 .pageCount = 5,
                 .pages = {1, 2},
                 .sheets = {1, 2},
                 .rangesText = "2-3"},
        PlanCase{.name = "ranges with a gap, last page first",
                 .range = QPrinter::PageRange,
                 .pageRanges = "1,3-4",
                 .pageCount = 5,
                 .order = QPrinter::LastPageFirst,
                 .pages = {3, 2, 0},
                 .sheets = {3, 2, 0},
                 .rangesText = "1,3-4"},
        PlanCase{.name = "a range running past the end is cut there",
                 .range = QPrinter::PageRange,
                 .pageRanges = "4-9",
                 .pageCount = 5,
                 .pages = {3, 4},
                 .sheets = {3, 4},
                 .rangesText = "4-5"},
        PlanCase{.name = "ranges left over while all pages are chosen count for nothing",
                 .range = QPrinter::AllPages,
                 .pageRanges = "2",
                 .pages = {0, 1, 2},
                 .sheets = {0, 1, 2},
                 .rangesText = "1-3"},
        PlanCase{.name = "all pages, last page first",
                 .order = QPrinter::LastPageFirst,
                 .pages = {2, 1, 0},
                 .sheets = {2, 1, 0},
                 .rangesText = "1-3"},
        PlanCase{.name = "the current page",
                 .range = QPrinter::CurrentPage,
                 .currentPage = 1,
                 .pages = {1},
                 .sheets = {1},
                 .rangesText = "2"},
        PlanCase{.name = "a selection is every page",
                 .range = QPrinter::Selection,
                 .pageCount = 2,
                 .pages = {0, 1},
                 .sheets = {0, 1},
                 .rangesText = "1-2"},
        PlanCase{.name = "collated copies",
                 .pageCount = 2,
                 .copies = 2,
                 .pages = {0, 1},
                 .sheets = {0, 1, 0, 1},
                 .rangesText = "1-2"},
        PlanCase{.name = "uncollated copies, last page first",
                 .pageCount = 2,
                 .order = QPrinter::LastPageFirst,
                 .copies = 3,
                 .collate = false,
                 .pages = {1, 0},
                 .sheets = {1, 1, 1, 0, 0, 0},
                 .rangesText = "1-2"},
        PlanCase{.name = "no copies counts as one",
                 .pageCount = 1,
                 .copies = 0,
                 .pages = {0},
                 .sheets = {0},
                 .rangesText = "1"}),
    [](const ::testing::TestParamInfo<PlanCase>& info) {
        // gtest parameter names may hold only letters, digits and underscores, so "all pages"
        // becomes "all_pages".
        std::string name = info.param.name;
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// DuplexAuto picks the long edge for portrait and the short edge for landscape, while the explicit
// modes ignore orientation.
TEST(PrintPlanSidesTest, TwoSidedOnlyWhenTheDuplexSettingSaysSo) {
    const struct {
        QPrinter::DuplexMode duplex;
        QPageLayout::Orientation orientation;
        Sides sides;
    } cases[] = {
        {QPrinter::DuplexNone, QPageLayout::Portrait, Sides::OneSided},
        {QPrinter::DuplexNone, QPageLayout::Landscape, Sides::OneSided},
        {QPrinter::DuplexLongSide, QPageLayout::Portrait, Sides::TwoSidedLongEdge},
        {QPrinter::DuplexLongSide, QPageLayout::Landscape, Sides::TwoSidedLongEdge},
        {QPrinter::DuplexShortSide, QPageLayout::Portrait, Sides::TwoSidedShortEdge},
        {QPrinter::DuplexAuto, QPageLayout::Portrait, Sides::TwoSidedLongEdge},
        {QPrinter::DuplexAuto, QPageLayout::Landscape, Sides::TwoSidedShortEdge},
    };
    // The duplex and orientation values are streamed so a failure shows which row went wrong.
    for (const auto& c : cases)
        EXPECT_EQ(sidesFor(c.duplex, c.orientation), c.sides) << c.duplex << " " << c.orientation;
}

struct RefusedCase {
    const char* name;
    QPrinter::PrintRange range;
    const char* pageRanges;
    int pageCount;
    int currentPage;
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintPlanRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// The message text is compared exactly, so a failure shows which refusal planPrint chose.
TEST_P(PrintPlanRefusedTest, SaysWhyNothingWouldPrint) {
    const RefusedCase& c = GetParam();
    QPrinter printer;
    printer.setOutputFileName(QStringLiteral("/nonexistent/plan.pdf"));
    printer.setPrintRange(c.range);
    printer.setPageRanges(QPageRanges::fromString(QString::fromLatin1(c.pageRanges)));
    try {
        (void)planPrint(printer, c.pageCount, c.currentPage);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), c.message);
    }
}

// The cases are a range wholly past five pages, a document with no pages, and zero-based current
// page 4 against two pages.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintPlanRefusedTest,
    ::testing::Values(RefusedCase{"RangeAfterTheLastPage", QPrinter::PageRange, "7-9", 5, 0,
                                  "所選的頁數範圍（7-9）不在這份文件的 5 頁之內。"},
                      RefusedCase{"NoPages", QPrinter::AllPages, "", 0, 0,
                                  "這份文件沒有可以列印的頁。"},
                      RefusedCase{"CurrentPageOutside", QPrinter::CurrentPage, "", 2, 4,
                                  "目前的頁（第 5 頁）不在這份文件的 2 頁之內。"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The printer arrives two-sided with 4 uncollated copies of page 2 in reverse order. After
// applyReportPrinterSettings the plan is one-sided and holds pages 0, 1 and 2 once, in order, and
// the paper source is Auto.
TEST(PrintPlanSettingsTest, ReportSettingsUndoWhatThePrinterBroughtAlong) {
    QPrinter printer;
    printer.setOutputFileName(QStringLiteral("/nonexistent/plan.pdf"));
    printer.setDuplex(QPrinter::DuplexLongSide); // as a queue whose default is two-sided
    printer.setCopyCount(4);
    printer.setCollateCopies(false);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2")));
    printer.setPageOrder(QPrinter::LastPageFirst);
    applyReportPrinterSettings(printer);
    const PrintPlan plan = planPrint(printer, 3);
    EXPECT_EQ(plan.sides, Sides::OneSided);
    EXPECT_EQ(plan.sheets(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(plan.wholeDocumentInOrder());
    EXPECT_EQ(printer.paperSource(), QPrinter::Auto);
}

} // namespace
} // namespace bingo::shell
