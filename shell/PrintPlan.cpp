/*
 * Turns a QPrinter's set-up into a PrintPlan. pickedPages() resolves the print range to 0-based
 * pages. planPrint() reverses them for last-page-first and takes copies, collation, sides,
 * orientation, job name and destination from the printer. The PrintPlan methods expand a plan into
 * sheets, or into range text for the print system. wholeDocumentToFile() builds a plan without any
 * printer, and applyReportPrinterSettings() resets a printer to the report's defaults.
 */
#include "shell/PrintPlan.h"

#include "shell/Error.h"
#include "shell/ShellMessages.h"

#include <QPageRanges>
#include <QPrinter>
#include <algorithm>
#include <stdexcept>

namespace bingo::shell {
namespace {

std::vector<int> pickedPages(const QPrinter& printer, int pageCount, int currentPage) {
    std::vector<int> pages;
    switch (printer.printRange()) {
    case QPrinter::AllPages:
    case QPrinter::Selection:
        break;
    case QPrinter::CurrentPage:
        if (currentPage < 0 || currentPage >= pageCount)
            throw shell::Error(messages::currentPageOutside(currentPage + 1, pageCount));
        return {currentPage};
    case QPrinter::PageRange: {
        QPageRanges ranges = printer.pageRanges();
        // With no QPageRanges but a from page set, the range is from..to. A to page of 0, or one
        // below from, yields the single page from.
        if (ranges.isEmpty() && printer.fromPage() > 0)
            ranges.addRange(printer.fromPage(), std::max(printer.fromPage(), printer.toPage()));
        if (ranges.isEmpty())
            break;
        // Ranges count from 1 and may reach past the document. "2-4,9" on 5 pages picks 1, 2 and 3
        // (0-based) and drops 9.
        for (int page = 1; page <= pageCount; ++page) {
            if (ranges.contains(page))
                pages.push_back(page - 1);
        }
        if (pages.empty())
            throw shell::Error(messages::rangeOutside(ranges.toString(), pageCount));
        return pages;
    }
    }
    // AllPages, Selection and an empty page range all end here with every page, 0 through
    // pageCount-1.
    pages.resize(static_cast<std::size_t>(pageCount));
    for (int page = 0; page < pageCount; ++page)
        pages[static_cast<std::size_t>(page)] = page;
    return pages;
}

} // namespace

bool PrintPlan::wholeDocumentInOrder() const {
    if (pages.size() != static_cast<std::size_t>(pageCount))
        return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i] != static_cast<int>(i))
            return false;
    }
    return true;
}

std::vector<int> PrintPlan::sheets() const {
    std::vector<int> out;
    // A copies value below 1 still gives one set. Collated, pages {0,1} in two copies give
    // 0,1,0,1; uncollated they give 0,0,1,1.
    const auto n = static_cast<std::size_t>(std::max(1, copies));
    out.reserve(pages.size() * n);
    if (collate) {
        for (std::size_t copy = 0; copy < n; ++copy)
            out.insert(out.end(), pages.begin(), pages.end());
    } else {
        for (const int page : pages)
            out.insert(out.end(), n, page);
    }
    return out;
}

std::vector<int> PrintPlan::pagesToDraw() const {
    return toFile() ? sheets() : pages;
}

QString PrintPlan::pageRangesText() const {
    std::vector<int> sorted = pages;
    std::sort(sorted.begin(), sorted.end());
    // Sorting drops the plan's order, including any reversal. For example, pages {4,0,1,2,6} give
    // "1-3,5,7".
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QStringList runs;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        runs << (i == j ? QString::number(sorted[i] + 1)
                        : QStringLiteral("%1-%2").arg(sorted[i] + 1).arg(sorted[j] + 1));
        i = j + 1;
    }
    return runs.join(QLatin1Char(','));
}

Sides sidesFor(QPrinter::DuplexMode duplex, QPageLayout::Orientation orientation) {
    switch (duplex) {
    case QPrinter::DuplexNone:
        return Sides::OneSided;
    case QPrinter::DuplexLongSide:
        return Sides::TwoSidedLongEdge;
    case QPrinter::DuplexShortSide:
        return Sides::TwoSidedShortEdge;
    case QPrinter::DuplexAuto:
        break;
    }
    // For DuplexAuto, landscape pages turn over the short edge and portrait pages over the long
    // one.
    return orientation == QPageLayout::Landscape ? Sides::TwoSidedShortEdge
                                                 : Sides::TwoSidedLongEdge;
}

PrintPlan planPrint(const QPrinter& printer, int pageCount, int currentPage) {
    if (pageCount <= 0)
        throw shell::Error(messages::nothingToPrint());
    PrintPlan plan;
    plan.pageCount = pageCount;
    plan.pages = pickedPages(printer, pageCount, currentPage);
    // Reversal comes after picking, so a current page or a range is reversed too; reverse records
    // that it is already applied.
    plan.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    if (plan.reverse)
        std::reverse(plan.pages.begin(), plan.pages.end());
    plan.copies = std::max(1, printer.copyCount());
    plan.collate = printer.collateCopies();
    plan.sides = sidesFor(printer.duplex(), printer.pageLayout().orientation());
    plan.orientation = printer.pageLayout().orientation();
    plan.jobName = printer.docName();
    plan.outputFile = printer.outputFileName();
    // A queue is required only when there is no output file; a file plan keeps queue empty.
    if (!plan.toFile()) {
        plan.queue = printer.printerName();
        if (plan.queue.isEmpty())
            throw shell::Error(messages::noPrinterChosen());
    }
    return plan;
}

void applyReportPrinterSettings(QPrinter& printer) {
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges({});
    printer.setPageOrder(QPrinter::FirstPageFirst);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setPaperSource(QPrinter::Auto);
}

PrintPlan wholeDocumentToFile(int pageCount, QPageLayout::Orientation orientation,
                              const QString& outputFile, const QString& jobName) {
    if (pageCount <= 0)
        throw shell::Error(messages::nothingToPrint());
    PrintPlan plan;
    plan.pageCount = pageCount;
    for (int page = 0; page < pageCount; ++page)
        plan.pages.push_back(page);
    plan.orientation = orientation;
    plan.outputFile = outputFile;
    plan.jobName = jobName;
    return plan;
}

} // namespace bingo::shell
