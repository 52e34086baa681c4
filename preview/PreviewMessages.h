#pragma once

#include <QString>

class QFileDevice;

/// Every text the preview's pages show the operator on a failure, in Traditional Chinese.
/// Each function returns a whole sentence or a whole reason, with the variable parts as
/// arguments; sentences end with "。".
namespace bingo::preview::messages {

/// "無法載入「path」：reason。"
[[nodiscard]] QString cannotLoad(const QString& path, const QString& reason);
[[nodiscard]] QString noPagesIn(const QString& path);
/// "無法儲存「path」：reason。"
[[nodiscard]] QString cannotSave(const QString& path, const QString& reason);
/// "無法準備要列印的檔案「path」：reason。": the PDF a print hands over.
[[nodiscard]] QString cannotPreparePrint(const QString& path, const QString& reason);
/// "無法建立列印用的暫存資料夾：reason。"
[[nodiscard]] QString noPrintFolder(const QString& reason);

// Printing.

// Reasons, the part after "：".
[[nodiscard]] QString notAPdf();
[[nodiscard]] QString passwordProtected();
[[nodiscard]] QString unsupportedEncryption();
/// A FIFO, a device or a directory chosen as the PDF to load.
[[nodiscard]] QString notARegularFile();
/// A file larger than any PDF this program saves.
[[nodiscard]] QString tooLargeForAPdf(qint64 bytes, qint64 limit);
[[nodiscard]] QString unreadablePdf();

} // namespace bingo::preview::messages
