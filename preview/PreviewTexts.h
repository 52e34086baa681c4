/*
 * Declares the preview window's texts as free functions, each returning a freshly built QString.
 * Arguments are the only variable parts: page counts, percentages, file or printer names, and
 * failure reasons.
 */
#pragma once

#include <QString>

/// The preview window's own words: its commands, tool tips, status line and progress; Traditional
/// Chinese. Status sentences end with "。"; labels and commands are words, without it.
namespace bingo::preview::texts {

// Joins several shortcut names into one tool tip.
[[nodiscard]] QString listSeparator();
[[nodiscard]] QString printerSetup();
[[nodiscard]] QString ok();
[[nodiscard]] QString printingTo(const QString& printer);
[[nodiscard]] QString noDefaultPrinter();
[[nodiscard]] QString sentToPrinter();
[[nodiscard]] QString printCancelled();
[[nodiscard]] QString printFailed();
// Headlines take the path as the operator should see it; the caller converts the separators first.
[[nodiscard]] QString cannotSaveHeadline(const QString& path);
[[nodiscard]] QString saved(const QString& name);
// pages is the number of pages laid out before the layout failed.
[[nodiscard]] QString savedLayoutFailed(const QString& name, int pages);
[[nodiscard]] QString savedLayoutUnfinished(const QString& name, int pages);
[[nodiscard]] QString cannotLoadHeadline(const QString& path);
[[nodiscard]] QString loaded(const QString& name);
[[nodiscard]] QString zoomFit();
[[nodiscard]] QString zoom100();
[[nodiscard]] QString zoomWidth();
[[nodiscard]] QString zoomIn();
[[nodiscard]] QString zoomOut();
[[nodiscard]] QString firstPage();
[[nodiscard]] QString previousPage();
[[nodiscard]] QString nextPage();
[[nodiscard]] QString lastPage();
[[nodiscard]] QString print();
[[nodiscard]] QString save();
[[nodiscard]] QString load();
[[nodiscard]] QString close();
[[nodiscard]] QString toolBar();
[[nodiscard]] QString zoomBoxTip();
[[nodiscard]] QString pageBoxBefore();
[[nodiscard]] QString pageBoxTip();
// page counts from 1. The window passes 0 of 0 when there are no pages.
[[nodiscard]] QString pageOf(int page, int pageCount);
[[nodiscard]] QString showingFile(const QString& file);
[[nodiscard]] QString layoutFailedStatus(const QString& failure);
[[nodiscard]] QString layoutComplete();
// percent is shown as given, followed by " %".
[[nodiscard]] QString layoutProgress(int percent);
[[nodiscard]] QString pageBoxAfter(int pageCount);
[[nodiscard]] QString zoomStatus(int percent);
// Tells the operator that printing is refused while the laid-out pages can still be saved.
[[nodiscard]] QString layoutNotFinishedNoPrint(int pages);
// Shown when the print system does not answer and a PDF file is chosen instead of a printer.
[[nodiscard]] QString printSystemDownChooseFile();
[[nodiscard]] QString printingToFile(const QString& name);
[[nodiscard]] QString saveDialogTitle();
[[nodiscard]] QString loadDialogTitle();
[[nodiscard]] QString pdfFilter();
[[nodiscard]] QString pdfOrAnyFilter();
[[nodiscard]] QString printingProgress(const QString& document);
[[nodiscard]] QString cancel();
[[nodiscard]] QString handingOver(const QString& document);

} // namespace bingo::preview::texts
