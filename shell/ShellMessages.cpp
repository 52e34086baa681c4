/*
 * Builds the Traditional Chinese texts the operator reads, as QStrings: fixed sentences, templates
 * filled with QString::arg, and reasons chosen by inspecting state. failureText and failureOf
 * decide whether an exception's text may stand alone or must be wrapped. printSystemReason turns
 * an IPP status into a phrase and keeps the server's words as a detail. fileFailureReason looks at
 * the folder and the file with stat, euidaccess and statvfs before falling back to the device's
 * own error text. Every errno-based reason goes through systemReason, which converts
 * systemReasonText so both programs share one wording.
 */
#include "shell/ShellMessages.h"

#include "shell/ReasonMessages.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cups/ipp.h>
#include <new>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace bingo::shell::messages {

QString unexpectedError() {
    return QStringLiteral("發生未預期的錯誤，指令已中止。");
}

QString failureText(const QString& what) {
    // A single Han character is enough to count the text as ours. For example, "磁碟已滿" comes back
    // unchanged, while "stoi" becomes the wrapped sentence with "stoi" inside the parentheses.
    // Whitespace-only text gets the bare unexpectedError().
    const bool chinese = std::any_of(what.begin(), what.end(),
                                     [](QChar c) { return c.script() == QChar::Script_Han; });
    if (chinese)
        return what;
    if (what.trimmed().isEmpty())
        return unexpectedError();
    return QStringLiteral("發生未預期的錯誤，指令已中止（%1）。").arg(what.trimmed());
}

QString failureOf(const std::exception& error) {
    // bad_alloc is caught before failureText because its English what() has no Han characters and
    // would otherwise read as a generic unexpected error.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return QStringLiteral("記憶體不足，指令已中止（%1）。")
            .arg(QString::fromUtf8(error.what()));
    return failureText(QString::fromUtf8(error.what()));
}

QString quoted(const QString& path) {
    return QStringLiteral("「") + QDir::toNativeSeparators(path) + QStringLiteral("」");
}

// Chained arg calls fill %1 with page and then %2 with pageCount, because the multi-argument arg
// overload takes strings, not ints.
QString currentPageOutside(int page, int pageCount) {
    return QStringLiteral("目前的頁（第 %1 頁）不在這份文件的 %2 頁之內。")
        .arg(page)
        .arg(pageCount);
}

QString rangeOutside(const QString& ranges, int pageCount) {
    return QStringLiteral("所選的頁數範圍（%1）不在這份文件的 %2 頁之內。")
        .arg(ranges)
        .arg(pageCount);
}

QString nothingToPrint() {
    return QStringLiteral("這份文件沒有可以列印的頁。");
}

QString noPrinterChosen() {
    return QStringLiteral("沒有選擇印表機：請先以「印表機設定」選擇印表機或列印到檔案。");
}

QString cannotReachPrintSystem(const QString& server, const QString& reason) {
    // The two-argument arg replaces %1 and %2 in one pass. A server name or reason that itself
    // contains "%2" is therefore left as written.
    return QStringLiteral("無法連上列印系統「%1」：%2。").arg(server, reason);
}

QString printSystemSilent(const QString& server, int seconds) {
    return QStringLiteral("列印系統「%1」接受了連線，卻在 %2 秒內沒有回應")
        .arg(server)
        .arg(seconds);
}

QString printSystemReason(int status, const QString& text) {
    // Trailing periods are stripped so the detail does not end in "." inside the Chinese
    // parentheses. For example, " Printer stopped. " becomes "（列印系統：Printer stopped）". Empty or
    // blank text adds no detail at all.
    QString detail = text.trimmed();
    while (detail.endsWith(u'.'))
        detail.chop(1);
    detail = detail.isEmpty() ? QString() : QStringLiteral("（列印系統：%1）").arg(detail);
    // Several statuses share one phrase; any status not listed gets the generic phrase followed by
    // the same detail.
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("印表機目前不接受新的列印工作（已暫停接收）") + detail;
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("列印系統找不到這個印表機（可能已被移除）") + detail;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        return QStringLiteral("沒有使用這個印表機的權限") + detail;
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("這個印表機不接受 PDF 文件") + detail;
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("列印系統沒有回應或暫時無法處理") + detail;
    default:
        return QStringLiteral("列印系統回報錯誤") + detail;
    }
}

QString printSystemNotAnswering(const QString& reason) {
    return QStringLiteral("列印系統沒有回應，無法送到印表機：%1。要印出彩卷，可在「印表機設定」"
                          "改為列印到 PDF 檔案。")
        .arg(reason);
}

QString noPrinterInstalled() {
    return QStringLiteral(
        "沒有安裝印表機，無法送到印表機。要印出彩卷，可在「印表機設定」改為列印到 "
        "PDF 檔案。");
}

QString askingPrintSystem() {
    return QStringLiteral("正在詢問列印系統有哪些印表機…");
}

QString stopWaiting() {
    return QStringLiteral("不再等候");
}

QString queueRefusedJob(const QString& queue, const QString& reason) {
    return QStringLiteral("印表機「%1」不接受列印工作：%2").arg(queue, reason);
}

QString cannotSendJob(const QString& queue, const QString& reason) {
    return QStringLiteral("無法把列印工作送往印表機「%1」：%2").arg(queue, reason);
}

QString queueDidNotTakeJob(const QString& queue, const QString& reason) {
    return QStringLiteral("印表機「%1」沒有收下完整的列印工作：%2").arg(queue, reason);
}

QString cannotReadPrintFile(const QString& path, const QString& reason) {
    // quoted() supplies the corner brackets and native separators, so the template has none of its
    // own.
    return QStringLiteral("無法讀取要列印的%1：%2。").arg(quoted(path), reason);
}

QString emptyPrintFile(const QString& path) {
    return QStringLiteral("要列印的%1是空的檔案，不是 PDF。").arg(quoted(path));
}

QString loadedPdfToFileOnlyWhole() {
    return QStringLiteral(
        "印到檔案時，載入的 PDF "
        "只能整份依原來的順序印一份；要挑選頁數、從最後一頁印起或印多份，請印到印表機。");
}

QString cannotWritePrintFile(const QString& path, const QString& reason) {
    return QStringLiteral("無法寫入%1：%2。").arg(quoted(path), reason);
}

QString fileNotFound() {
    return QStringLiteral("找不到檔案");
}

QString folderMissing(const QString& folder) {
    return QStringLiteral("資料夾%1不存在").arg(quoted(folder));
}

QString notAFolder(const QString& path) {
    return QStringLiteral("%1不是資料夾").arg(quoted(path));
}

QString folderNotWritable(const QString& folder, int systemError) {
    return QStringLiteral("資料夾%1無法寫入（%2）").arg(quoted(folder), systemReason(systemError));
}

QString isAFolder() {
    return QStringLiteral("這是資料夾，不是檔案");
}

QString fileNotReadable(int systemError) {
    return QStringLiteral("檔案無法讀取（%1）").arg(systemReason(systemError));
}

QString fileNotWritable(int systemError) {
    return QStringLiteral("檔案無法寫入（%1）").arg(systemReason(systemError));
}

QString diskFull() {
    return QStringLiteral("磁碟已滿");
}

QString systemReason(int systemError) {
    return QString::fromStdString(systemReasonText(systemError));
}

QString fileFailureReason(const QString& path, const QFileDevice& file, bool writing) {
    // A bare name such as "a.pdf" is made absolute against the current directory, so its folder is
    // always a real parent path to stat.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(absolute).absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray fileName = QFile::encodeName(absolute);
    struct stat st {};
    // The folder is checked first: a missing folder is reported as missing, and any other stat
    // failure as not writable with that errno.
    if (::stat(folderName.constData(), &st) != 0)
        return errno == ENOENT ? folderMissing(folder) : folderNotWritable(folder, errno);
    if (!S_ISDIR(st.st_mode))
        return notAFolder(folder);
    // stat follows symbolic links, so a link that leads to a folder is reported as a folder.
    const bool exists = ::stat(fileName.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return isAFolder();
    if (!writing) {
        if (!exists)
            return fileNotFound();
        // euidaccess tests with the effective user and group, the identity the process opens files
        // with.
        if (::euidaccess(fileName.constData(), R_OK) != 0)
            return fileNotReadable(errno);
        return file.errorString();
    }
    // A save writes a new file beside the old one and renames it: the folder must be writable.
    if (::euidaccess(folderName.constData(), W_OK) != 0)
        return folderNotWritable(folder, errno);
    // A file that does not exist yet needs only the writable folder checked above. An existing one
    // must also be writable itself.
    if (exists && ::euidaccess(fileName.constData(), W_OK) != 0)
        return fileNotWritable(errno);
    struct statvfs space {};
    // Disk full when Qt reported a resource error, or when statvfs shows no blocks available to
    // unprivileged users. If statvfs fails, only Qt's error counts.
    if (file.error() == QFileDevice::ResourceError ||
        (::statvfs(folderName.constData(), &space) == 0 && space.f_bavail == 0))
        return diskFull();
    return file.errorString();
}

} // namespace bingo::shell::messages
