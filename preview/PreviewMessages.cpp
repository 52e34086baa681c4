/*
 * Builds the preview's failure texts by filling fixed Traditional Chinese templates with
 * QString::arg. The sentence builders wrap a path with shell's quoted() and insert a reason. The
 * reason builders return bare phrases that go after the "：", with no closing "。", so any of them
 * can fill a sentence builder's reason argument.
 */
#include "preview/PreviewMessages.h"

#include "shell/ShellMessages.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace bingo::preview::messages {

using shell::messages::quoted;

QString cannotLoad(const QString& path, const QString& reason) {
    return QStringLiteral("無法載入%1：%2。").arg(quoted(path), reason);
}

QString noPagesIn(const QString& path) {
    return QStringLiteral("無法載入%1：檔案中沒有任何頁面。").arg(quoted(path));
}

QString cannotSave(const QString& path, const QString& reason) {
    return QStringLiteral("無法儲存%1：%2。").arg(quoted(path), reason);
}

QString cannotPreparePrint(const QString& path, const QString& reason) {
    return QStringLiteral("無法準備要列印的檔案%1：%2。").arg(quoted(path), reason);
}

QString noPrintFolder(const QString& reason) {
    return QStringLiteral("無法建立列印用的暫存資料夾：%1。").arg(reason);
}

QString notAPdf() {
    return QStringLiteral("這不是 PDF 檔案，或檔案已損毀");
}

QString passwordProtected() {
    return QStringLiteral("檔案受密碼保護");
}

QString unsupportedEncryption() {
    return QStringLiteral("檔案的加密方式不受支援");
}

QString notARegularFile() {
    return QStringLiteral("它不是一般的檔案（可能是具名管道、裝置或資料夾），只能載入 PDF 檔案");
}

// Both sizes are cut down to whole MiB by integer division. For example, 1610612736 bytes against
// a 1073741824-byte limit shows 1536 and 1024.
QString tooLargeForAPdf(qint64 bytes, qint64 limit) {
    return QStringLiteral("檔案有 %1 MB，超過可載入的 %2 MB；這麼大的檔案不是本程式存下的彩卷 PDF")
        .arg(bytes / (1024 * 1024))
        .arg(limit / (1024 * 1024));
}

QString unreadablePdf() {
    return QStringLiteral("無法讀取檔案中的 PDF 內容");
}

} // namespace bingo::preview::messages
