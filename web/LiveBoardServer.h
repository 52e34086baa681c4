#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <memory>
#include <stdexcept>
#include <vector>

class QWebSocket;

namespace bingo::web {

/// The port could not be listened on (taken, or not allowed); the message says why.
class ListenError : public std::runtime_error {
  public:
    ListenError(quint16 port, bool taken, const std::string& what)
        : std::runtime_error(what), port_(port), taken_(taken) {}
    [[nodiscard]] quint16 port() const noexcept { return port_; }
    /// True when another program holds the port, so that another port would do.
    [[nodiscard]] bool taken() const noexcept { return taken_; }

  private:
    quint16 port_;
    bool taken_;
};

/// A read-only web server for one page: GET of the page and its assets, and a live stream
/// (WebSocket at /live) that sends every page the board as published. Fixed routes, nothing read
/// from disk by a requested path; any other method gets 405 and any other path 404. A guest's
/// phone cannot hold it: connections beyond a cap are refused with 503, a request larger than
/// a request can be is dropped, a connection idle or not reading what it is sent is dropped,
/// and a page that stops answering pings is dropped. All of it runs on the thread the server
/// lives on, one event loop for every client.
class LiveBoardServer : public QObject {
    Q_OBJECT
  public:
    struct Limits {
        int maxClients = 1000;
        qint64 maxRequestBytes = 16 * 1024;  ///< what a client may send before it is answered
        int requestMs = 10000;               ///< from a request's first byte to its answer, at most
        qint64 maxBacklogBytes = 256 * 1024; ///< unsent bytes to a client that does not read
        int idleMs = 20000;                  ///< a connection that is not a live page
        int pingMs = 15000;
        int silentMs = 45000; ///< a live page that answers no ping for this long
    };

    /// The page's routes: the path and what is served there.
    struct Asset {
        QByteArray path;
        QByteArray contentType;
        QByteArray body;
    };

    explicit LiveBoardServer(std::vector<Asset> assets, Limits limits, QObject* parent = nullptr);
    ~LiveBoardServer() override;
    Q_DISABLE_COPY_MOVE(LiveBoardServer)

    /// Listens on port at address (port 0: any free one) and returns the port; ListenError when
    /// that fails. Listening again first closes.
    quint16 listen(const QHostAddress& address, quint16 port);
    /// Stops listening and drops every client.
    void close();
    [[nodiscard]] bool isListening() const;

    /// The board as the page shows it now; sent to every live page, and to each that connects.
    void publish(const QByteArray& state);

    /// Open connections, and among them live pages.
    [[nodiscard]] int connectionCount() const;
    [[nodiscard]] int livePageCount() const;

  private:
    class Site;
    class Gate;
    void takeLivePages();
    void sweep();

    std::vector<Asset> assets_;
    Limits limits_;
    std::unique_ptr<Site> site_;
    QByteArray state_;
    struct LivePage {
        QWebSocket* socket;
        qint64 lastHeardMs;
    };
    std::vector<LivePage> pages_;
    // Children, so that they move to the server's thread with it.
    QTimer sweeper_;
    QTimer pinger_;
};

} // namespace bingo::web
