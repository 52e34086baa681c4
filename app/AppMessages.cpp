/*
 * Builds the printing window's operator texts by filling numbers and paths into fixed Traditional
 * Chinese sentences.
 */
#include "app/AppMessages.h"

#include <QDir>

namespace bingo::app::messages {

QString buttonPictureUnreadable(const QString& path) {
    // The path is shown with the platform's own separators.
    return QStringLiteral("無法讀取按鈕圖片「%1」。").arg(QDir::toNativeSeparators(path));
}

QString cardCount(qint64 cards) {
    return QStringLiteral("共") + QString::number(cards) + QStringLiteral("張彩卷");
}

} // namespace bingo::app::messages
