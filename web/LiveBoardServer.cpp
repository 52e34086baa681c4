#include "web/LiveBoardServer.h"

#include "web/WebMessages.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <algorithm>

namespace bingo::web {

namespace {

constexpr int SweepMs = 1000;
// What a live page may send us: pongs and a close, nothing more.
constexpr qint64 MaxPageMessageBytes = 1024;
const QByteArray LivePath = QByteArrayLiteral("/live");

} // namespace

/// Accepts connections up to the cap and watches each one that is not yet a live page: what
/// it sends (counted before the HTTP server reads it), whether it reads what it is sent, and
/// when it was last heard from.
class LiveBoardServer::Gate : public QTcpServer {
  public:
    Gate(const Limits& limits, const QElapsedTimer& clock, QObject* parent)
        : QTcpServer(parent), limits_(limits), clock_(clock) {}

    [[nodiscard]] int connectionCount() {
        forgetClosed();
        return static_cast<int>(open_.size());
    }

    /// Checks every connection that is not a live page: dropped when idle too long, or when
    /// a request of it takes too long to arrive (a client that sends a byte now and then holds
    /// no place for ever). A live page's socket belongs to its WebSocket, which keeps its own
    /// rules.
    void sweep(const std::vector<QWebSocket*>& pages) {
        forgetClosed();
        const qint64 now = clock_.elapsed();
        std::vector<QTcpSocket*> slow;
        for (const Watch& watch : open_) {
            if (isLive(*watch.socket, pages))
                continue;
            const bool idle = now - watch.lastHeardMs > limits_.idleMs;
            const bool dragging =
                watch.received > 0 && now - watch.requestStartedMs > limits_.requestMs;
            if (idle || dragging)
                slow.push_back(watch.socket);
        }
        for (QTcpSocket* socket : slow)
            socket->abort();
    }

    void dropAll() {
        forgetClosed();
        std::vector<QTcpSocket*> all;
        for (const Watch& watch : open_)
            all.push_back(watch.socket);
        for (QTcpSocket* socket : all)
            socket->abort();
        forgetClosed();
    }

  protected:
    void incomingConnection(qintptr descriptor) override {
        auto socket = std::make_unique<QTcpSocket>();
        if (!socket->setSocketDescriptor(descriptor))
            return;
        QTcpSocket* accepted = socket.release();
        accepted->setParent(this);
        connect(accepted, &QTcpSocket::disconnected, accepted, &QObject::deleteLater);
        if (connectionCount() >= limits_.maxClients) {
            // Said plainly, so that the guest knows to try again later.
            accepted->write(refusal());
            accepted->disconnectFromHost();
            return;
        }
        open_.push_back({accepted, 0, clock_.elapsed(), 0});
        // Connected before the HTTP server's own handler, so it sees each chunk first. (The
        // HTTP server drops every connection of a socket it upgrades to a WebSocket: this one
        // too, and the watch then only notices that the socket is gone or live.)
        connect(accepted, &QTcpSocket::readyRead, this, [this, accepted] { heard(accepted); });
        // An answer on its way: what the client sends next is another request.
        connect(accepted, &QTcpSocket::bytesWritten, this,
                [this, accepted] { answered(accepted); });
        addPendingConnection(accepted);
    }

  private:
    struct Watch {
        QPointer<QTcpSocket> socket;
        qint64 received; ///< since the last answer
        qint64 lastHeardMs;
        qint64 requestStartedMs;
    };

    std::vector<Watch>::iterator watchOf(const QTcpSocket* socket) {
        return std::find_if(open_.begin(), open_.end(),
                            [socket](const Watch& w) { return w.socket == socket; });
    }

    void answered(const QTcpSocket* socket) {
        const auto at = watchOf(socket);
        if (at != open_.end())
            at->received = 0;
    }

    static bool isLive(const QTcpSocket& socket, const std::vector<QWebSocket*>& pages) {
        return std::any_of(pages.begin(), pages.end(), [&socket](const QWebSocket* page) {
            return page->peerPort() == socket.peerPort() &&
                   page->peerAddress() == socket.peerAddress();
        });
    }

    void forgetClosed() {
        std::erase_if(open_, [](const Watch& watch) {
            return watch.socket.isNull() ||
                   watch.socket->state() == QAbstractSocket::UnconnectedState;
        });
    }

    static QByteArray refusal() {
        const QByteArray body = messages::serverFull().toUtf8();
        return QByteArrayLiteral("HTTP/1.1 503 Service Unavailable\r\n"
                                 "Content-Type: text/plain; charset=utf-8\r\n"
                                 "Retry-After: 30\r\nConnection: close\r\nContent-Length: ") +
               QByteArray::number(body.size()) + QByteArrayLiteral("\r\n\r\n") + body;
    }

    void heard(QTcpSocket* socket) {
        const auto at = watchOf(socket);
        if (at == open_.end())
            return;
        at->lastHeardMs = clock_.elapsed();
        if (at->received == 0)
            at->requestStartedMs = at->lastHeardMs;
        at->received += socket->bytesAvailable();
        // No request to this server is larger, and a client that asks without reading the
        // answers would have them pile up here.
        if (at->received > limits_.maxRequestBytes) {
            socket->write(QByteArrayLiteral("HTTP/1.1 431 Request Header Fields Too Large\r\n"
                                            "Connection: close\r\nContent-Length: 0\r\n\r\n"));
            socket->flush();
            socket->abort();
        } else if (socket->bytesToWrite() > limits_.maxBacklogBytes) {
            socket->abort();
        }
    }

    const Limits& limits_;
    const QElapsedTimer& clock_;
    std::vector<Watch> open_;
};

/// The routes: the page's assets by exact path, the live stream's upgrade, nothing else.
class LiveBoardServer::Site : public QAbstractHttpServer {
  public:
    Site(const std::vector<Asset>& assets, const Limits& limits, QObject* parent)
        : QAbstractHttpServer(parent), assets_(assets) {
        clock_.start();
        auto gate = std::make_unique<Gate>(limits, clock_, nullptr);
        gate_ = gate.get();
        gateOwner_ = std::move(gate);
    }

    [[nodiscard]] Gate& gate() const { return *gate_; }
    [[nodiscard]] const QElapsedTimer& clock() const { return clock_; }

    /// Binds the gate once it listens; the HTTP server then takes its connections, and the
    /// gate as its child.
    void bindGate() {
        if (!bound_) {
            bind(gateOwner_.release());
            bound_ = true;
        }
    }

  protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        const QByteArray path = request.url().path(QUrl::FullyEncoded).toLatin1();
        // The live stream's upgrade is taken (nothing answered here): the WebSocket handshake
        // follows.
        if (path == LivePath && !request.value(QByteArrayLiteral("Upgrade")).isEmpty())
            return true;
        QHttpServerResponder responder = makeResponder(request, socket);
        const auto asset = std::find_if(assets_.begin(), assets_.end(),
                                        [&path](const Asset& a) { return a.path == path; });
        if (asset == assets_.end()) {
            responder.write(QHttpServerResponder::StatusCode::NotFound);
            return true;
        }
        if (request.method() != QHttpServerRequest::Method::Get) {
            responder.write({{"Allow", "GET"}}, QHttpServerResponder::StatusCode::MethodNotAllowed);
            return true;
        }
        responder.write(asset->body,
                        {{"Content-Type", asset->contentType},
                         {"Cache-Control", "no-cache"},
                         {"X-Content-Type-Options", "nosniff"},
                         {"Referrer-Policy", "no-referrer"},
                         {"Content-Security-Policy",
                          "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:; "
                          "frame-ancestors 'none'"}});
        return true;
    }

    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

  private:
    const std::vector<Asset>& assets_;
    QElapsedTimer clock_;
    std::unique_ptr<Gate> gateOwner_; // until bound: the HTTP server owns it then
    Gate* gate_ = nullptr;
    bool bound_ = false;
};

LiveBoardServer::LiveBoardServer(std::vector<Asset> assets, Limits limits, QObject* parent)
    : QObject(parent), assets_(std::move(assets)), limits_(limits), sweeper_(this), pinger_(this) {
    sweeper_.setInterval(SweepMs);
    connect(&sweeper_, &QTimer::timeout, this, &LiveBoardServer::sweep);
    pinger_.setInterval(limits_.pingMs);
    connect(&pinger_, &QTimer::timeout, this, [this] {
        // A ping for the connection, and a word the page itself sees: a page that hears
        // nothing for a while knows its network dropped and connects again.
        for (const LivePage& page : pages_) {
            page.socket->ping();
            page.socket->sendTextMessage(QStringLiteral("."));
        }
    });
}

LiveBoardServer::~LiveBoardServer() {
    close();
}

quint16 LiveBoardServer::listen(const QHostAddress& address, quint16 port) {
    close();
    site_ = std::make_unique<Site>(assets_, limits_, nullptr);
    Gate& gate = site_->gate();
    if (!gate.listen(address, port)) {
        const bool taken = gate.serverError() == QAbstractSocket::AddressInUseError;
        const std::string reason =
            taken ? messages::portTaken(port).toStdString()
                  : messages::cannotListen(port, gate.errorString()).toStdString();
        site_.reset();
        throw ListenError(port, taken, reason);
    }
    site_->bindGate();
    connect(site_.get(), &QAbstractHttpServer::newWebSocketConnection, this,
            &LiveBoardServer::takeLivePages);
    sweeper_.start();
    pinger_.start();
    return site_->servers().isEmpty() ? port : site_->servers().constFirst()->serverPort();
}

void LiveBoardServer::close() {
    sweeper_.stop();
    pinger_.stop();
    for (const LivePage& page : pages_) {
        page.socket->disconnect(this);
        page.socket->abort();
        page.socket->deleteLater();
    }
    pages_.clear();
    if (site_) {
        site_->gate().close();
        site_->gate().dropAll();
        site_.reset();
    }
}

bool LiveBoardServer::isListening() const {
    return site_ && site_->gate().isListening();
}

int LiveBoardServer::connectionCount() const {
    return site_ ? site_->gate().connectionCount() : 0;
}

int LiveBoardServer::livePageCount() const {
    return static_cast<int>(pages_.size());
}

void LiveBoardServer::publish(const QByteArray& state) {
    state_ = state;
    const QString text = QString::fromUtf8(state);
    std::vector<QWebSocket*> notReading;
    for (const LivePage& page : pages_) {
        if (page.socket->bytesToWrite() > limits_.maxBacklogBytes)
            notReading.push_back(page.socket);
        else
            page.socket->sendTextMessage(text);
    }
    // Dropped after the loop: a dropped page leaves the list as it goes.
    for (QWebSocket* socket : notReading)
        socket->abort();
}

void LiveBoardServer::takeLivePages() {
    while (site_ && site_->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> owned = site_->nextPendingWebSocketConnection();
        if (!owned)
            continue;
        if (owned->requestUrl().path() != QString::fromLatin1(LivePath)) {
            owned->abort();
            continue;
        }
        QWebSocket* socket = owned.release();
        socket->setParent(this);
        socket->setMaxAllowedIncomingFrameSize(MaxPageMessageBytes);
        socket->setMaxAllowedIncomingMessageSize(MaxPageMessageBytes);
        pages_.push_back({socket, site_->clock().elapsed()});
        connect(socket, &QWebSocket::pong, this, [this, socket] {
            for (LivePage& page : pages_)
                if (page.socket == socket)
                    page.lastHeardMs = site_->clock().elapsed();
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            std::erase_if(pages_, [socket](const LivePage& page) { return page.socket == socket; });
            socket->deleteLater();
        });
        if (!state_.isEmpty())
            socket->sendTextMessage(QString::fromUtf8(state_));
    }
}

void LiveBoardServer::sweep() {
    if (!site_)
        return;
    std::vector<QWebSocket*> live;
    for (const LivePage& page : pages_)
        live.push_back(page.socket);
    site_->gate().sweep(live);
    const qint64 now = site_->clock().elapsed();
    std::vector<QWebSocket*> silent;
    for (const LivePage& page : pages_)
        if (now - page.lastHeardMs > limits_.silentMs ||
            page.socket->bytesToWrite() > limits_.maxBacklogBytes)
            silent.push_back(page.socket);
    for (QWebSocket* socket : silent)
        socket->abort();
}

} // namespace bingo::web
