/*
 * Returns each preview window text as a fixed Traditional Chinese literal, with any number or name
 * put in through QString::arg. Most functions are bare constants. The window puts them together
 * itself: shortcut names joined by listSeparator in tool tips, pageBoxBefore and pageBoxAfter
 * around the page spin box, and a cannot…Headline line put above a failure reason.
 */
#include "preview/PreviewTexts.h"

namespace bingo::preview::texts {

// Goes between shortcut names when a command has several, as in the tool tip of first page, which
// lists three keys.
QString listSeparator() {
    return QStringLiteral("、");
}

QString printerSetup() {
    return QStringLiteral("印表機設定");
}

QString ok() {
    return QStringLiteral("確定");
}

QString printingTo(const QString& printer) {
    return QStringLiteral("列印時使用印表機「%1」。").arg(printer);
}

QString noDefaultPrinter() {
    return QStringLiteral("沒有預設印表機：請先以「印表機設定」選擇印表機。");
}

QString sentToPrinter() {
    return QStringLiteral("已送往印表機。");
}

QString printCancelled() {
    return QStringLiteral("列印已取消。");
}

QString printFailed() {
    return QStringLiteral("列印失敗。");
}

// Only the first line of a failure report; the reason goes on the next line. The path is put in as
// given, in literal brackets, not through quoted().
QString cannotSaveHeadline(const QString& path) {
    return QStringLiteral("無法儲存「%1」。").arg(path);
}

QString saved(const QString& name) {
    return QStringLiteral("已儲存「%1」。").arg(name);
}

// For a save after layout stopped with a failure. pages is how many pages were laid out, not the
// report's full length.
QString savedLayoutFailed(const QString& name, int pages) {
    return QStringLiteral("已儲存「%1」，只含排好的 %2 頁：排版沒有完成。").arg(name).arg(pages);
}

// The same count, but for a layout that is still running when the save is made.
QString savedLayoutUnfinished(const QString& name, int pages) {
    return QStringLiteral("已儲存「%1」，只含排好的 %2 頁：排版尚未完成。").arg(name).arg(pages);
}

QString cannotLoadHeadline(const QString& path) {
    return QStringLiteral("無法載入「%1」。").arg(path);
}

QString loaded(const QString& name) {
    return QStringLiteral("已載入「%1」。").arg(name);
}

QString zoomFit() {
    return QStringLiteral("整頁");
}

// A label only: the zoom box items are built from numbers and do not use this text.
QString zoom100() {
    return QStringLiteral("實際大小 (100 %)");
}

QString zoomWidth() {
    return QStringLiteral("符合頁寬");
}

QString zoomIn() {
    return QStringLiteral("放大");
}

QString zoomOut() {
    return QStringLiteral("縮小");
}

QString firstPage() {
    return QStringLiteral("第一頁");
}

QString previousPage() {
    return QStringLiteral("上一頁");
}

QString nextPage() {
    return QStringLiteral("下一頁");
}

QString lastPage() {
    return QStringLiteral("最後一頁");
}

QString print() {
    return QStringLiteral("列印");
}

QString save() {
    return QStringLiteral("儲存");
}

QString load() {
    return QStringLiteral("載入");
}

QString close() {
    return QStringLiteral("關閉");
}

QString toolBar() {
    return QStringLiteral("預覽");
}

QString zoomBoxTip() {
    return QStringLiteral("縮放比例");
}

QString pageBoxBefore() {
    return QStringLiteral("第");
}

QString pageBoxTip() {
    return QStringLiteral("跳到第幾頁");
}

// page is 1-based. The window passes 0 for both arguments when there are no pages.
QString pageOf(int page, int pageCount) {
    return QStringLiteral("第 %1 頁，共 %2 頁").arg(page).arg(pageCount);
}

QString showingFile(const QString& file) {
    return QStringLiteral("顯示檔案「%1」").arg(file);
}

QString layoutFailedStatus(const QString& failure) {
    return QStringLiteral("排版失敗：%1").arg(failure);
}

QString layoutComplete() {
    return QStringLiteral("排版完成 100 %");
}

// percent is passed through as a number; this function does not limit it to 0–100.
QString layoutProgress(int percent) {
    return QStringLiteral("排版中 %1 %").arg(percent);
}

// The words after the page spin box. Together with pageBoxBefore they surround the number the
// operator types.
QString pageBoxAfter(int pageCount) {
    return QStringLiteral("頁，共 %1 頁").arg(pageCount);
}

QString zoomStatus(int percent) {
    return QStringLiteral("縮放 %1 %").arg(percent);
}

QString layoutNotFinishedNoPrint(int pages) {
    return QStringLiteral("排版沒有完成，無法列印；已排好的 %1 頁仍可儲存。").arg(pages);
}

QString printSystemDownChooseFile() {
    return QStringLiteral("列印系統沒有回應，無法選擇印表機；請選擇要列印到的 PDF 檔案。");
}

QString printingToFile(const QString& name) {
    return QStringLiteral("將列印到檔案「%1」。").arg(name);
}

QString saveDialogTitle() {
    return QStringLiteral("儲存預覽");
}

QString loadDialogTitle() {
    return QStringLiteral("載入預覽");
}

QString pdfFilter() {
    return QStringLiteral("PDF 文件 (*.pdf)");
}

// ";;" separates QFileDialog filters, so the load dialog offers PDF first and all files second.
QString pdfOrAnyFilter() {
    return QStringLiteral("PDF 文件 (*.pdf);;所有檔案 (*)");
}

QString printingProgress(const QString& document) {
    return QStringLiteral("正在列印「%1」……").arg(document);
}

QString cancel() {
    return QStringLiteral("取消");
}

// Named for handing a document over to the printer, as opposed to printingProgress, which names
// printing it.
QString handingOver(const QString& document) {
    return QStringLiteral("正在把「%1」送往印表機……").arg(document);
}

} // namespace bingo::preview::texts
