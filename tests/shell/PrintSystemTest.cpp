/*
 * Tests how checkPrintSystem and submitPdf behave when the print server hangs, refuses connections
 * or is given up on by the operator. Each test points libcups at a loopback port for its own
 * scope. ServerOverride sets both the CUPS_SERVER environment variable and cupsSetServer, and
 * restores them when it is destroyed. SilentServer binds a free port and either listens without
 * ever answering or does not listen at all. The last test starts a real private cupsd and expects
 * the check to report Ready.
 */
#include "shell/PrintSystem.h"

#include "shell/PrintSubmission.h"
#include "support/PrivateCups.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace bingo::shell {
namespace {

/// Points libcups at server until it goes, on this thread and for threads started meanwhile.
class ServerOverride {
  public:
    // The earlier value, or its absence, is saved so that the destructor can put back exactly what
    // was there.
    explicit ServerOverride(const QByteArray& server)
        : old_(qEnvironmentVariableIsSet("CUPS_SERVER")
                   ? std::optional<QByteArray>(qgetenv("CUPS_SERVER"))
                   : std::nullopt) {
        qputenv("CUPS_SERVER", server);
        cupsSetServer(server.constData());
    }
    ~ServerOverride() {
        if (old_)
            qputenv("CUPS_SERVER", *old_);
        else
            qunsetenv("CUPS_SERVER");
        // A null server resets libcups to its default, which is taken again from the environment
        // just restored.
        cupsSetServer(nullptr);
    }
    ServerOverride(const ServerOverride&) = delete;
    ServerOverride& operator=(const ServerOverride&) = delete;

  private:
    std::optional<QByteArray> old_;
};

/// A server on 127.0.0.1 that takes connections (the kernel does, from its backlog) and never
/// says a word: a print server that hangs.
class SilentServer {
  public:
    /// listen: false binds the port and takes no connections, so that nobody answers there.
    explicit SilentServer(bool listen = true)
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        // Port 0 lets the kernel pick a free port, which getsockname then reads back into address.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Each step runs only if the previous one succeeded. With a backlog of 8, the kernel
        // completes connections that are never accepted.
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                 (!listen || ::listen(fd_, 8) == 0) &&
                 ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        // The port is read even when binding failed, so callers check bound() before using
        // address().
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    [[nodiscard]] bool bound() const { return bound_; }
    [[nodiscard]] QByteArray address() const { return "127.0.0.1:" + QByteArray::number(port_); }

  private:
    int fd_;
    bool bound_ = false;
    int port_ = 0;
};

qint64 millisecondsOf(const std::function<void()>& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.elapsed();
}

TEST(PrintSystem, ASilentServerIsGivenUpOnWithinSeconds) {
    const SilentServer silent;
    ASSERT_TRUE(silent.bound());
    const ServerOverride server(silent.address());
    const std::atomic<bool> notCancelled{false};
    PrintSystemCheck check;
    // The check runs inside the timer so its whole duration, including any wait on the silent
    // port, is measured.
    const qint64 took = millisecondsOf([&] { check = checkPrintSystem(notCancelled); });
    EXPECT_EQ(check.state, PrintSystemState::NotAnswering);
    EXPECT_EQ(check.reason, "列印系統「127.0.0.1」接受了連線，卻在 5 秒內沒有回應")
        << check.reason.toStdString();
    // The bound is the connect timeout plus the answer timeout plus two seconds of slack, so an
    // unbounded wait on the silent server fails the test.
    EXPECT_LT(took, PrintSystemConnectTimeout.count() + PrintSystemAnswerTimeout.count() + 2000);
}

TEST(PrintSystem, NobodyListeningIsNotAnswering) {
    // A bound port that does not listen refuses connections, which the check reports under a
    // different reason than silence.
    const SilentServer closed(false);
    ASSERT_TRUE(closed.bound());
    const ServerOverride server(closed.address());
    const std::atomic<bool> notCancelled{false};
    const PrintSystemCheck check = checkPrintSystem(notCancelled);
    EXPECT_EQ(check.state, PrintSystemState::NotAnswering);
    EXPECT_TRUE(check.reason.startsWith("無法連上列印系統「127.0.0.1」："))
        << check.reason.toStdString();
}

TEST(PrintSystem, TheOperatorStopsWaitingAndTheHandOverEnds) {
    const SilentServer silent;
    ASSERT_TRUE(silent.bound());
    const ServerOverride server(silent.address());
    // Cancelled is already true before the call, so the check returns Cancelled instead of waiting
    // out its timeouts.
    std::atomic<bool> cancelled{true};
    EXPECT_EQ(checkPrintSystem(cancelled).state, PrintSystemState::Cancelled);

    // A print handed to a silent queue stops as soon as the progress says so: nothing printed.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("print.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A minimal PDF is enough here, since the submission never gets far enough for its content to
    // matter.
    file.write("%PDF-1.4\n%%EOF\n");
    file.close();
    PrintPlan plan;
    plan.pageCount = 1;
    plan.pages = {0};
    plan.queue = QStringLiteral("somewhere");
    QElapsedTimer asked;
    asked.start();
    // Starting from done true proves that submitPdf itself reported the stop.
    Submitted submitted{true, 1};
    const qint64 took = millisecondsOf([&] {
        submitted = submitPdf(pdf, PdfPages::Document, plan,
                              [&](qint64, qint64) { return asked.elapsed() < 500; });
    });
    EXPECT_FALSE(submitted.done);
    EXPECT_LT(took, 2000);
}

TEST(PrintSystem, AServerWithQueuesIsReady) {
    QString whyNot;
    const auto cups = test::PrivateCups::start(whyNot);
    if (!cups)
        GTEST_SKIP() << whyNot.toStdString();
    const std::atomic<bool> notCancelled{false};
    EXPECT_EQ(checkPrintSystem(notCancelled).state, PrintSystemState::Ready);
}

} // namespace
} // namespace bingo::shell
