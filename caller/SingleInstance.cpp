/*
 * Keeps one caller per user and display through a local socket. A launch first tries handOver(),
 * which writes its source as one line to the caller already running. A launch that cannot connect
 * calls listen() instead, and takeConnection() turns each line that arrives into a launched
 * signal.
 */
#include "caller/SingleInstance.h"

#include <QLocalSocket>
#include <unistd.h>

namespace bingo::caller {

namespace {

constexpr int HandOverMs = 2000;

} // namespace

SingleInstance::SingleInstance(QString key, QObject* parent)
    : QObject(parent), key_(std::move(key)) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
}

QString SingleInstance::keyFor(const QString& display) {
    QString safe = display;
    // Slashes and colons become underscores so that the display fits in a socket name; ":0" gives
    // bingo-caller-<uid>-_0.
    safe.replace(u'/', u'_').replace(u':', u'_');
    return QStringLiteral("bingo-caller-%1-%2").arg(::getuid()).arg(safe);
}

bool SingleInstance::handOver(const QString& source) {
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(HandOverMs))
        return false;
    socket.write(source.toUtf8() + '\n');
    return socket.waitForBytesWritten(HandOverMs);
}

bool SingleInstance::listen() {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(key_))
        return true;
    // Nobody answered handOver(): the socket is a crashed caller's.
    QLocalServer::removeServer(key_);
    return server_.listen(key_);
}

void SingleInstance::takeConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // This waits until a whole newline-ended line has arrived; a partial line is read on a
            // later readyRead.
            if (!socket->canReadLine())
                return;
            Q_EMIT launched(QString::fromUtf8(socket->readLine()).trimmed());
            socket->disconnectFromServer();
        });
    }
}

} // namespace bingo::caller
