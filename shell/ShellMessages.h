#pragma once

#include <QString>
#include <exception>

class QFileDevice;

/// The texts both programs show the operator from the shell: the error box's last resort, a
/// print's failures and why a file could not be read or written. Traditional Chinese; each
/// function returns a whole sentence ending with "。" or a whole reason (the part after "：").
namespace bingo::shell::messages {

/// Shown for an exception that carries no message of its own.
[[nodiscard]] QString unexpectedError();
/// What the error box shows for a failure whose text is what: what itself when it is one of
/// ours (it holds Chinese), else unexpectedError() with what as a detail, so that no English
/// text from a library or a fault of the program stands alone before the operator.
[[nodiscard]] QString failureText(const QString& what);
/// path in corner brackets, with the platform's separators: 「/tmp/a.pdf」.
[[nodiscard]] QString quoted(const QString& path);

// Printing.
/// "目前的頁（第 page 頁）不在這份文件的 pageCount 頁之內。": page counts from 1.
[[nodiscard]] QString currentPageOutside(int page, int pageCount);
/// "所選的頁數範圍（ranges）不在這份文件的 pageCount 頁之內。"
[[nodiscard]] QString rangeOutside(const QString& ranges, int pageCount);
/// "這份文件沒有可以列印的頁。"
[[nodiscard]] QString nothingToPrint();
/// No queue and no file to print to.
[[nodiscard]] QString noPrinterChosen();
/// "無法連上列印系統「server」：reason。"
[[nodiscard]] QString cannotReachPrintSystem(const QString& server, const QString& reason);
/// The print system connected and said nothing for seconds.
[[nodiscard]] QString printSystemSilent(const QString& server, int seconds);
/// The print system's reason for a refused request in Chinese: status is its IPP status
/// (cupsLastError()), text its own English words (cupsLastErrorString()), kept as a detail.
[[nodiscard]] QString printSystemReason(int status, const QString& text);
/// What the operator is told when printing needs the print system and it does not answer or
/// has no queue: printing to a PDF file still works.
[[nodiscard]] QString printSystemNotAnswering(const QString& reason);
[[nodiscard]] QString noPrinterInstalled();
/// The small window shown while the print system is asked, and its button.
[[nodiscard]] QString askingPrintSystem();
[[nodiscard]] QString stopWaiting();
/// "印表機「queue」不接受列印工作：reason" (reason: printSystemReason()).
[[nodiscard]] QString queueRefusedJob(const QString& queue, const QString& reason);
/// "無法把列印工作送往印表機「queue」：reason"
[[nodiscard]] QString cannotSendJob(const QString& queue, const QString& reason);
/// "印表機「queue」沒有收下完整的列印工作：reason"
[[nodiscard]] QString queueDidNotTakeJob(const QString& queue, const QString& reason);
/// "無法讀取要列印的「path」：reason。"
[[nodiscard]] QString cannotReadPrintFile(const QString& path, const QString& reason);
/// "要列印的「path」是空的檔案，不是 PDF。"
[[nodiscard]] QString emptyPrintFile(const QString& path);
/// A loaded PDF printed to a file with pages picked, reversed or copied.
[[nodiscard]] QString loadedPdfToFileOnlyWhole();
/// "無法寫入「path」：reason。": the file a print goes to.
[[nodiscard]] QString cannotWritePrintFile(const QString& path, const QString& reason);

// Reasons, the part after "：".
[[nodiscard]] QString fileNotFound();
/// What the operator reads for a failure: failureText() of its text, and for running out of
/// memory a sentence that says so (the library's "std::bad_alloc" alone says nothing).
[[nodiscard]] QString failureOf(const std::exception& error);
[[nodiscard]] QString folderMissing(const QString& folder);
[[nodiscard]] QString notAFolder(const QString& path);
/// systemError: errno behind it.
[[nodiscard]] QString folderNotWritable(const QString& folder, int systemError);
[[nodiscard]] QString isAFolder();
/// systemError: errno behind it.
[[nodiscard]] QString fileNotReadable(int systemError);
/// systemError: errno behind it.
[[nodiscard]] QString fileNotWritable(int systemError);
[[nodiscard]] QString diskFull();
/// systemReasonText(systemError) as a QString.
[[nodiscard]] QString systemReason(int systemError);
/// Why `file` (opened on `path`) could not be read or written, found by looking at the file
/// and its folder; the file's own error text where nothing there explains it.
[[nodiscard]] QString fileFailureReason(const QString& path, const QFileDevice& file, bool writing);

} // namespace bingo::shell::messages
