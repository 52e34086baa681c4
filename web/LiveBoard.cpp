/*
 * Runs a LiveBoardServer on a dedicated QThread and routes every call from the caller's thread
 * through an anchor QObject that lives there. Start, stop and connection counts block until the
 * server thread has done the work; publish is queued and returns at once. The destructor destroys
 * the server on its own thread before stopping that thread. boardUrl builds the address a phone
 * should open, choosing a private IPv4 address of the machine when listening on every address.
 */
#include "web/LiveBoard.h"

#include <QFile>
#include <QNetworkInterface>
#include <exception>

namespace bingo::web {

// Both objects are created on the caller's thread and moved before the thread starts, so their
// events are processed only on the server thread.
LiveBoard::LiveBoard(LiveBoardServer::Limits limits, QObject* parent)
    : QObject(parent), anchor_(std::make_unique<QObject>()),
      server_(std::make_unique<LiveBoardServer>(pageAssets(), limits)) {
    thread_.setObjectName(QStringLiteral("phone board"));
    anchor_->moveToThread(&thread_);
    server_->moveToThread(&thread_);
    thread_.start();
}

LiveBoard::~LiveBoard() {
    // The server and its sockets end on their own thread, before it stops.
    onServerThread([this] { server_.reset(); });
    // wait makes sure the thread has finished before the remaining members, anchor_ among them,
    // are destroyed on the caller's thread.
    thread_.quit();
    thread_.wait();
}

template <typename Work> void LiveBoard::onServerThread(Work&& work) const {
    // The caller blocks until the work has run, which is why the lambdas may capture locals by
    // reference; it must not be called from the server thread itself, where a blocking queued call
    // would deadlock.
    QMetaObject::invokeMethod(anchor_.get(), std::forward<Work>(work),
                              Qt::BlockingQueuedConnection);
}

std::vector<LiveBoardServer::Asset> LiveBoard::pageAssets() {
    // Each asset is read from the program's Qt resources and paired with the URL path and content
    // type it is served under.
    const auto load = [](const char* path, const char* type, const char* resource) {
        QFile file(QString::fromLatin1(resource));
        file.open(QIODevice::ReadOnly);
        return LiveBoardServer::Asset{QByteArray(path), QByteArray(type), file.readAll()};
    };
    return {load("/", "text/html; charset=utf-8", ":/web/page/index.html"),
            load("/board.css", "text/css; charset=utf-8", ":/web/page/board.css"),
            load("/board.js", "text/javascript; charset=utf-8", ":/web/page/board.js")};
}

quint16 LiveBoard::start(quint16 port, const QHostAddress& address) {
    quint16 bound = 0;
    std::exception_ptr failure;
    onServerThread([&] {
        // An exception cannot cross the queued call, so it is caught on the server thread, carried
        // back in an exception_ptr and rethrown on the caller's thread.
        try {
            bound = server_->listen(address, port);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Set before rethrowing, so a failed start leaves port_ at 0 and isRunning false.
    port_ = bound;
    address_ = address;
    if (failure)
        std::rethrow_exception(failure);
    return bound;
}

void LiveBoard::stop() {
    onServerThread([this] { server_->close(); });
    port_ = 0;
}

void LiveBoard::publish(const QByteArray& state) {
    // Captures the raw server pointer and a copy of state, so the caller's buffer may change as
    // soon as this returns.
    QMetaObject::invokeMethod(
        anchor_.get(), [server = server_.get(), state] { server->publish(state); },
        Qt::QueuedConnection);
}

int LiveBoard::connectionCount() const {
    int count = 0;
    onServerThread([&] { count = server_->connectionCount(); });
    return count;
}

namespace {

bool isPrivate(const QHostAddress& address) {
    return address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16) ||
           address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8) ||
           address.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12);
}

} // namespace

QString boardUrl(quint16 port, const QHostAddress& listened) {
    // A null address counts as any, like the three wildcard addresses.
    const bool any = listened == QHostAddress(QHostAddress::Any) ||
                     listened == QHostAddress(QHostAddress::AnyIPv4) ||
                     listened == QHostAddress(QHostAddress::AnyIPv6) || listened.isNull();
    if (!any)
        return QStringLiteral("http://%1:%2/").arg(listened.toString()).arg(port);
    // Stays at loopback when no interface offers a usable IPv4 address.
    QHostAddress chosen(QHostAddress::LocalHost);
    bool chosenPrivate = false;
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        const auto flags = face.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : face.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLinkLocal())
                continue;
            if (chosen.isLoopback() || (!chosenPrivate && isPrivate(ip))) {
                chosen = ip;
                chosenPrivate = isPrivate(ip);
            }
        }
    }
    return QStringLiteral("http://%1:%2/").arg(chosen.toString()).arg(port);
}

} // namespace bingo::web
