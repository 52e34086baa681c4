#pragma once

#include "web/LiveBoardServer.h"

#include <QHostAddress>
#include <QObject>
#include <QThread>
#include <memory>

namespace bingo::web {

/// The phone board as the caller's window drives it: the page (built into the program) served
/// by a LiveBoardServer on a thread of its own, so that no guest's phone can slow the window,
/// and no failure of it can stop the game.
class LiveBoard : public QObject {
    Q_OBJECT
  public:
    static constexpr quint16 DefaultPort = 8080;

    explicit LiveBoard(LiveBoardServer::Limits limits = {}, QObject* parent = nullptr);
    ~LiveBoard() override;
    Q_DISABLE_COPY_MOVE(LiveBoard)

    /// The page and its assets, as served.
    [[nodiscard]] static std::vector<LiveBoardServer::Asset> pageAssets();

    /// Listens on port (0: any free one) at address, every address of the machine by default;
    /// returns the port. ListenError when it cannot; whatever was served before stops either way.
    quint16 start(quint16 port, const QHostAddress& address = QHostAddress::Any);
    void stop();
    [[nodiscard]] bool isRunning() const noexcept { return port_ != 0; }
    /// The port listened on while running, else 0.
    [[nodiscard]] quint16 port() const noexcept { return port_; }
    /// The address listened on while running.
    [[nodiscard]] const QHostAddress& address() const noexcept { return address_; }

    /// The board as every page shows it now (JSON); returns at once.
    void publish(const QByteArray& state);

    /// Open connections, asked of the server's thread.
    [[nodiscard]] int connectionCount() const;

  private:
    template <typename Work> void onServerThread(Work&& work) const;

    QThread thread_;
    std::unique_ptr<QObject> anchor_; // lives on the thread; what runs there runs through it
    std::unique_ptr<LiveBoardServer> server_;
    quint16 port_ = 0;
    QHostAddress address_;
};

/// The address a guest's phone opens for a board served on port of listened (an address of
/// the machine, or any): http:// and that address, or for any the machine's address on the
/// local network (a private IPv4 address when it has one; the loopback address when it has
/// none).
[[nodiscard]] QString boardUrl(quint16 port,
                               const QHostAddress& listened = QHostAddress(QHostAddress::Any));

} // namespace bingo::web
