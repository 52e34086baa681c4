/*
 * Each function returns a fixed literal, with the port and any reason filled into its numbered
 * markers by QString::arg.
 */
#include "web/WebMessages.h"

namespace bingo::web::messages {

QString portTaken(quint16 port) {
    return QStringLiteral("連接埠 %1 已經被別的程式使用，請換一個連接埠。").arg(port);
}

QString cannotListen(quint16 port, const QString& reason) {
    // The first arg fills %1 with the port and the second fills %2 with the reason, because each
    // call replaces the lowest marker still left.
    return QStringLiteral("無法在連接埠 %1 上開始分享（%2）。").arg(port).arg(reason);
}

QString serverFull() {
    return QStringLiteral("現在連線的人數已滿，請稍後再試。");
}

} // namespace bingo::web::messages
