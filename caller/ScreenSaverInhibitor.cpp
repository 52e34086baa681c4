/*
 * Holds the desktop screen saver off over D-Bus for as long as the object lives. The constructor
 * sends a blocking Inhibit call and keeps the cookie from the reply. The destructor sends
 * UnInhibit with that cookie and does not wait for an answer.
 */
#include "caller/ScreenSaverInhibitor.h"

#include <QDBusMessage>

namespace bingo::caller {

namespace {

QDBusMessage screenSaverCall(const char* method) {
    return QDBusMessage::createMethodCall(
        QLatin1String(ScreenSaverInhibitor::Service), QLatin1String(ScreenSaverInhibitor::Path),
        QLatin1String(ScreenSaverInhibitor::Service), QLatin1String(method));
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(const QString& application, const QString& reason,
                                           QDBusConnection bus)
    : bus_(std::move(bus)) {
    if (!bus_.isConnected())
        return;
    QDBusMessage inhibit = screenSaverCall("Inhibit");
    inhibit << application << reason;
    const QDBusMessage answer = bus_.call(inhibit, QDBus::Block, AnswerMs);
    // Only a reply with exactly one argument gives a cookie; an error, a timeout or any other
    // reply leaves cookie_ empty, so isActive() is false and the destructor sends nothing.
    if (answer.type() == QDBusMessage::ReplyMessage && answer.arguments().size() == 1)
        cookie_ = answer.arguments().constFirst().toUInt();
}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    if (!cookie_)
        return;
    QDBusMessage uninhibit = screenSaverCall("UnInhibit");
    uninhibit << *cookie_;
    // Nobody waits for the answer: the program may be closing.
    bus_.send(uninhibit);
}

} // namespace bingo::caller
