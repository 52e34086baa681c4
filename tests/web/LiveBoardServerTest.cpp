/*
 * Exercises LiveBoardServer in process: the fixture starts it on a free loopback port, and
 * exchange sends a whole raw request over a QTcpSocket and collects what comes back. Client and
 * server share one thread, so every wait goes through QTest::qWaitFor or qWait, which run the
 * event loop the server needs in order to answer. The tests cover serving the three assets and
 * refusing every other method and path, oversized, idle and dragging requests, the connection cap,
 * pushing published boards to WebSocket pages, a taken port, the threaded LiveBoard wrapper,
 * boardUrl and joinCode.
 */
#include "web/LiveBoardServer.h"

#include "web/JoinCode.h"
#include "web/LiveBoard.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <gtest/gtest.h>

namespace bingo::web {
namespace {

using namespace std::chrono_literals;

/// A server on a free port of 127.0.0.1, with limits a test can reach.
class ServerTest : public ::testing::Test {
  protected:
    explicit ServerTest(LiveBoardServer::Limits limits = {})
        : server_(LiveBoard::pageAssets(), limits) {
        // Port 0 lets the system choose a free port; listen returns the port actually bound, which
        // clients then connect to.
        port_ = server_.listen(QHostAddress::LocalHost, 0);
    }

    /// What the server answers to raw (a whole request, as sent), until it closes or 2 s pass.
    QByteArray exchange(const QByteArray& raw) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port_);
        // EXPECT rather than ASSERT, since GoogleTest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(client.waitForConnected(2000));
        client.write(raw);
        QByteArray answer;
        (void)QTest::qWaitFor(
            [&] {
                // The wait ends once the server has closed or the end of the headers has arrived;
                // a timeout is not an error here, because whatever did arrive is still returned.
                answer += client.readAll();
                return client.state() == QAbstractSocket::UnconnectedState ||
                       answer.contains("\r\n\r\n");
            },
            2000);
        // Gives any body after the headers a moment to arrive before the final read.
        QTest::qWait(50);
        answer += client.readAll();
        return answer;
    }
    static QByteArray get(const QByteArray& path) {
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }
    // Twelve bytes, for example "HTTP/1.1 200": the version and the status code without the reason
    // phrase.
    static QByteArray status(const QByteArray& answer) { return answer.left(12); }

    LiveBoardServer server_;
    quint16 port_ = 0;
};

TEST_F(ServerTest, ServesThePageAndRefusesEverythingElse) {
    const QByteArray page = exchange(get("/"));
    EXPECT_EQ(status(page), "HTTP/1.1 200");
    EXPECT_TRUE(page.contains("text/html; charset=utf-8"));
    EXPECT_TRUE(page.contains("Content-Security-Policy"));
    EXPECT_TRUE(page.contains("/board.js"));
    EXPECT_EQ(status(exchange(get("/board.js"))), "HTTP/1.1 200");
    EXPECT_EQ(status(exchange(get("/board.css?v=1"))), "HTTP/1.1 200");

    // Anything but GET is expected to get 405, and any path other than the exact asset paths
    // (traversal in plain or percent-encoded form, doubled slashes, an embedded NUL, the WebSocket
    // path) is expected to get 404.
    const struct {
        QByteArray request;
        QByteArray expected;
    } refused[] = {
        {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc", "HTTP/1.1 405"},
        {"PUT /board.js HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405"},
        {"DELETE / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405"},
        {get("/index.html"), "HTTP/1.1 404"},
        {get("/../../etc/passwd"), "HTTP/1.1 404"},
        {get("/%2e%2e/%2e%2e/etc/passwd"), "HTTP/1.1 404"},
        {get("/%2E%2E%2Fetc%2Fpasswd"), "HTTP/1.1 404"},
        {get("/board.js/../board.js"), "HTTP/1.1 404"},
        {get("//board.js"), "HTTP/1.1 404"},
        {get("/board.js%00.html"), "HTTP/1.1 404"},
        {get("/live"), "HTTP/1.1 404"}, // the stream is a WebSocket, not a page
        {get("/etc/passwd"), "HTTP/1.1 404"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(status(exchange(r.request)), r.expected) << r.request.left(60).toStdString();
    // None of the refused requests may have stopped the listener.
    EXPECT_TRUE(server_.isListening());
}

TEST_F(ServerTest, DropsOversizedRequests) {
    // Roughly 200 kB of header, far beyond what the server accepts for one request.
    const QByteArray huge =
        "GET / HTTP/1.1\r\nHost: x\r\nX-Filler: " + QByteArray(200'000, 'a') + "\r\n\r\n";
    const QByteArray answer = exchange(huge);
    // Only the absence of a successful answer is checked; a refusal or a bare close both pass.
    EXPECT_FALSE(answer.startsWith("HTTP/1.1 200")) << answer.left(40).toStdString();
    // The dropped connection must be released, and the next request must still be served.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server_.connectionCount() == 0; }, 2000));
    EXPECT_EQ(status(exchange(get("/"))), "HTTP/1.1 200") << "the server stopped serving";
}

TEST_F(ServerTest, LivePagesGetTheBoardNowAndOnEveryChange) {
    // Published before any page connects: the test expects a page that connects later to receive
    // this latest board first.
    server_.publish(R"({"calls":[7]})");
    QWebSocket page;
    QStringList heard;
    QObject::connect(&page, &QWebSocket::textMessageReceived,
                     [&heard](const QString& text) { heard << text; });
    page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port_)));
    // ASSERT, because constFirst on an empty list would be undefined.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 3000));
    EXPECT_EQ(heard.constFirst(), QStringLiteral(R"({"calls":[7]})"));
    EXPECT_EQ(server_.livePageCount(), 1);
    server_.publish(R"({"calls":[7,42]})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 2; }, 3000));
    EXPECT_EQ(heard.constLast(), QStringLiteral(R"({"calls":[7,42]})"));

    QWebSocket stray;
    // A WebSocket at any path but /live is expected to be refused without counting as a live page.
    stray.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/other").arg(port_)));
    QTest::qWait(300);
    EXPECT_NE(stray.state(), QAbstractSocket::ConnectedState) << "a stream at another path";
    EXPECT_EQ(server_.livePageCount(), 1);

    // Closing the server is expected to end its live pages as well.
    server_.close();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return page.state() == QAbstractSocket::UnconnectedState; }, 3000));
}

// Another QTcpServer holds a port; listening there must throw ListenError with taken() true and
// the port number in its message, and must leave the server free to listen again on port 0.
TEST(LiveBoardServerPort, ATakenPortIsSaidSoAndAnotherOneServes) {
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    LiveBoardServer server(LiveBoard::pageAssets(), {});
    try {
        server.listen(QHostAddress::LocalHost, other.serverPort());
        FAIL() << "listened on a port another program holds";
    } catch (const ListenError& error) {
        EXPECT_TRUE(error.taken());
        EXPECT_NE(std::string(error.what()).find(std::to_string(other.serverPort())),
                  std::string::npos);
    }
    EXPECT_FALSE(server.isListening());
    EXPECT_NE(server.listen(QHostAddress::LocalHost, 0), 0);
}

class LimitedServerTest : public ServerTest {
  protected:
    // A cap of three connections, 300 ms of silence, 600 ms for one request and 64 KiB queued for
    // a page, all short enough to reach within a test.
    static LiveBoardServer::Limits tight() {
        LiveBoardServer::Limits limits;
        limits.maxClients = 3;
        limits.idleMs = 300;
        limits.requestMs = 600;
        limits.maxBacklogBytes = 64 * 1024;
        return limits;
    }
    LimitedServerTest() : ServerTest(tight()) {}
};

TEST_F(LimitedServerTest, RefusesClientsBeyondTheCapAndDropsIdleOnes) {
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int k = 0; k < 3; ++k) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, port_);
        ASSERT_TRUE(idle.back()->waitForConnected(2000));
    }
    // The fourth client must connect only once the server has counted all three, or it could take
    // a place itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.connectionCount() == 3; }, 2000));
    const QByteArray refused = exchange(get("/"));
    EXPECT_EQ(status(refused), "HTTP/1.1 503");
    EXPECT_TRUE(refused.contains("Retry-After"));
    // Idle connections go, and a guest gets the page again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server_.connectionCount() == 0; }, 4000));
    EXPECT_EQ(status(exchange(get("/"))), "HTTP/1.1 200");
}

// A request that never ends (a byte now and then) loses its place; a browser that asks for
// page after page on one connection keeps it.
TEST_F(LimitedServerTest, DropsARequestThatDragsOnButNotAKeptConnection) {
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, port_);
    ASSERT_TRUE(slow.waitForConnected(2000));
    QElapsedTimer held;
    held.start();
    slow.write("GET / HTTP/1.1\r\n");
    // A header line every 100 ms keeps the connection well inside the 300 ms idle limit while the
    // request never completes, so only the 600 ms request limit can end it; the loop stops when
    // the server closes or after 5 s.
    while (slow.state() == QAbstractSocket::ConnectedState && held.elapsed() < 5000) {
        slow.write("X-Slow: 1\r\n");
        QTest::qWait(100); // never idle, never done
    }
    EXPECT_NE(slow.state(), QAbstractSocket::ConnectedState) << "a dragging request kept its place";
    EXPECT_LT(held.elapsed(), 3000);

    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, port_);
    ASSERT_TRUE(browser.waitForConnected(2000));
    // About 950 bytes per request, so 40 of them send roughly 40 kB on one connection.
    const QByteArray request =
        "GET /board.js HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + QByteArray(900, 'u') +
        "\r\n\r\n";
    for (int k = 0; k < 40; ++k) { // 40 kB in all, far over one request's limit
        browser.write(request);
        QByteArray answer;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                answer += browser.readAll();
                // The answer counts as complete once the asset text appears, or as finished if the
                // socket closed.
                return answer.contains("\"use strict\"") || !browser.isOpen();
            },
            2000))
            << "request " << k;
        ASSERT_TRUE(answer.startsWith("HTTP/1.1 200")) << "request " << k;
    }
}

TEST_F(LimitedServerTest, DropsALivePageThatReadsNothing) {
    // A WebSocket handshake by hand, and then nothing read.
    QTcpSocket deaf;
    // A small receive buffer makes unread frames back up into the server's side quickly.
    deaf.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    deaf.connectToHost(QHostAddress::LocalHost, port_);
    ASSERT_TRUE(deaf.waitForConnected(2000));
    // A standard WebSocket upgrade request written by hand, so that nothing on this side ever
    // reads the frames that follow.
    deaf.write("GET /live HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
               "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
               "Sec-WebSocket-Version: 13\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.livePageCount() == 1; }, 3000));
    // Lets Qt buffer only one byte of what arrives, so the socket stops draining and the backlog
    // grows on the server.
    deaf.setReadBufferSize(1);
    const QByteArray board(32 * 1024, 'x');
    // Up to 400 boards of 32 KiB, about 12.8 MB, each far over the 64 KiB backlog once the buffers
    // fill; the loop stops as soon as the page is dropped.
    for (int k = 0; k < 400 && server_.livePageCount() == 1; ++k) {
        server_.publish(board);
        QTest::qWait(5);
    }
    EXPECT_EQ(server_.livePageCount(), 0) << "a page that reads nothing is kept";
    EXPECT_EQ(status(exchange(get("/"))), "HTTP/1.1 200");
}

// On its own thread, as the caller runs it: pages served, idle connections still dropped.
TEST(LiveBoard, ServesFromItsOwnThreadAndKeepsItsRules) {
    // Only the idle limit is tightened; the other limits keep their defaults.
    LiveBoardServer::Limits limits;
    limits.idleMs = 300;
    LiveBoard board(limits);
    const quint16 port = board.start(0, QHostAddress::LocalHost);
    ASSERT_NE(port, 0);
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(idle.waitForConnected(2000));
    // connectionCount is asked on the server's thread, so this waits until that thread has
    // accepted the connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.connectionCount() == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.connectionCount() == 0; }, 4000))
        << "an idle connection was kept";
    board.publish(R"({"calls":[]})");
    QWebSocket page;
    bool heard = false;
    QObject::connect(&page, &QWebSocket::textMessageReceived,
                     [&heard](const QString& text) { heard = text.size() > 1; });
    page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard; }, 3000));
    // stop resets the port to 0, which is what isRunning reports.
    board.stop();
    EXPECT_FALSE(board.isRunning());
}

// An explicit address is used as it is; the default, any address, must resolve to an address of
// the machine and never to 0.0.0.0.
TEST(BoardUrl, NamesTheAddressListenedOnOrTheMachinesOwn) {
    EXPECT_EQ(boardUrl(8080, QHostAddress(QStringLiteral("127.0.0.1"))),
              QStringLiteral("http://127.0.0.1:8080/"));
    const QString any = boardUrl(8081);
    EXPECT_TRUE(any.startsWith(QStringLiteral("http://")) && any.endsWith(QStringLiteral(":8081/")))
        << any.toStdString();
    EXPECT_FALSE(any.contains(QStringLiteral("0.0.0.0")));
}

TEST(JoinCode, EncodesTheAddressWithItsQuietZone) {
    const QImage code = joinCode(QStringLiteral("http://192.168.1.20:8080/"), 4);
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(code.width(), code.height());
    // Version 2 or 3 for an address this long: 25 or 29 modules and 8 of quiet zone.
    EXPECT_TRUE(code.width() == (25 + 8) * 4 || code.width() == (29 + 8) * 4) << code.width();
    EXPECT_EQ(code.pixel(0, 0), qRgb(255, 255, 255));
    // Pixel (16, 16) is the first module after the four quiet ones, the dark corner of the
    // top-left finder pattern.
    EXPECT_EQ(code.pixel(4 * 4, 4 * 4), qRgb(0, 0, 0)) << "no finder pattern at the corner";
}

} // namespace
} // namespace bingo::web
