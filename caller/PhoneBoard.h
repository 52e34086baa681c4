#pragma once

#include "caller/RoomView.h"

#include <QHostAddress>
#include <QImage>
#include <QObject>
#include <memory>

namespace bingo::web {
class LiveBoard;
}

namespace bingo::caller {

/// The board on the guests' phones: the live page served on the local network while the
/// operator shares it, fed with what the room sees after every change. Off until started; its
/// server runs on a thread of its own and its failures never reach the game.
class PhoneBoard : public QObject {
    Q_OBJECT
  public:
    explicit PhoneBoard(QObject* parent = nullptr);
    ~PhoneBoard() override;
    Q_DISABLE_COPY_MOVE(PhoneBoard)

    /// Serves the page on port of address (every address of the machine by default);
    /// web::ListenError when it cannot, the board then off.
    void start(quint16 port, const QHostAddress& address = QHostAddress(QHostAddress::Any));
    void stop();
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] quint16 port() const;
    /// What a guest's phone opens, while running (else empty), and its QR code.
    [[nodiscard]] QString url() const;
    /// One pixel to a module.
    [[nodiscard]] QImage joinCode() const;

    void show(const RoomView& view);
    /// A banner for the pages with the next view (a winner, a call taken back).
    void announce(const QString& notice);

  private:
    void publish();

    std::unique_ptr<web::LiveBoard> board_;
    RoomView view_;
    QString notice_;
    int noticeSeq_ = 0;
};

} // namespace bingo::caller
