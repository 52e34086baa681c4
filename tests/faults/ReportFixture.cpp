/*
 * Gives report tests a card table in a scratch directory of their own and a report over it, with a
 * fixed clock, a Taiwanese Chinese locale and no error hooks. writeJob() fills and closes the
 * table, and edit() changes the file behind the report. layOut() and printToPdf() catch any
 * exception and return it as an Outcome that holds the message and zero pages.
 */
#include "ReportFixture.h"

#include "JobFixture.h"
#include "report/ReportOutput.h"
#include "shell/PrintPlan.h"
#include "shell/PrintSubmission.h"

#include <QPageRanges>
#include <QPrinter>

namespace bingo::faults {

ReportFixture::ReportFixture() : dir_(scratchDirOfThisTest("bingo-report-faults-")) {
    table_.setDirectory(dir_);
    qr1_ = std::make_unique<report::Tqr1>(
        table_, report::ReportContext{[] { return QDateTime(QDate(2026, 12, 11), QTime(9, 30)); },
                                      QLocale(QLocale::Chinese, QLocale::Taiwan),
                                      {}});
}

ReportFixture::~ReportFixture() {
    // Pages go before the report that made them, and both go before the table closes.
    pages_.reset();
    qr1_.reset();
    table_.close();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void ReportFixture::writeJob(int sheets) {
    table_.prepare();
    store::CardTable::Batch batch(table_);
    for (int serial = 1; serial <= 6 * sheets; ++serial) {
        cards::Card card;
        card.serial = serial;
        for (int k = 0; k < 25; ++k)
            card.numbers[static_cast<std::size_t>(k)] = (serial + 7 * (k + 1)) % 99 + 1;
        table_.store(card);
    }
    batch.commit();
    table_.close();
}

void ReportFixture::edit(const std::string& sql) {
    // Pages are dropped and the table closed, so the edit works on the file alone and the next
    // layOut() starts over.
    pages_.reset();
    table_.close();
    store::detail::Database db(table_.filePath(), SQLITE_OPEN_READWRITE, "");
    db.exec(sql);
}

long long ReportFixture::records() {
    store::detail::Database db(table_.filePath(), SQLITE_OPEN_READONLY, "");
    if (!db.prepare("SELECT 1 FROM sqlite_master WHERE name = 'tmpBingo'").step())
        return 0;
    store::detail::Statement stmt = db.prepare("SELECT count(*) FROM tmpBingo");
    // Gives 0 when the table was never created and -1 when the count yields no row.
    return stmt.step() ? std::stoll(std::string(stmt.columnText(0))) : -1;
}

Outcome ReportFixture::layOut() {
    pages_.reset();
    try {
        table_.open();
        pages_ = qr1_->createPages();
        pages_->layOutAll();
        return {std::nullopt, pages_->pageCount()};
    } catch (const std::exception& error) {
        return {error.what(), 0};
    }
}

Outcome ReportFixture::printToPdf(int first, int last) {
    const std::filesystem::path file = dir_ / "printed.pdf";
    // Removed first so that a file left by an earlier call is never read back as this call's
    // output.
    std::filesystem::remove(file);
    try {
        if (!pages_) {
            // Pages from an earlier layOut() are reused; otherwise new pages are made here without
            // being laid out.
            table_.open();
            pages_ = qr1_->createPages();
        }
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        // A first of 0 prints every page; otherwise the pages from first to last are requested.
        if (first > 0) {
            QPageRanges ranges;
            ranges.addRange(first, last);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setPageRanges(ranges);
        }
        const shell::PrintPlan plan = shell::planPrint(printer, pages_->pageCount());
        const QString drawn = QString::fromStdString((dir_ / "drawn.pdf").string());
        if (const auto holds = report::ReportOutput(*pages_).writePrintPdf(plan, drawn, {}))
            shell::submitPdf(drawn, *holds, plan);
    } catch (const std::exception& error) {
        return {error.what(), 0};
    }
    QPdfDocument pdf;
    if (pdf.load(QString::fromStdString(file.string())) != QPdfDocument::Error::None)
        return {"the printed PDF cannot be read back", 0};
    return {std::nullopt, pdf.pageCount()};
}

} // namespace bingo::faults
