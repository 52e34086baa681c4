/*
 * Wraps a web::LiveBoard, which is created on the first start and kept after stop, and feeds it
 * the latest RoomView and notice as JSON. start and show publish at once. announce only stores the
 * notice and raises its sequence number, so the banner goes out with the next show.
 */
#include "caller/PhoneBoard.h"

#include "web/JoinCode.h"
#include "web/LiveBoard.h"

namespace bingo::caller {

PhoneBoard::PhoneBoard(QObject* parent) : QObject(parent) {}

PhoneBoard::~PhoneBoard() = default;

void PhoneBoard::start(quint16 port, const QHostAddress& address) {
    // The server's thread starts with the first share, not with every caller.
    if (!board_)
        board_ = std::make_unique<web::LiveBoard>();
    // When start throws, publish is skipped and isRunning stays false.
    board_->start(port, address);
    publish();
}

void PhoneBoard::stop() {
    if (board_)
        board_->stop();
}

bool PhoneBoard::isRunning() const {
    return board_ && board_->isRunning();
}

quint16 PhoneBoard::port() const {
    return isRunning() ? board_->port() : 0;
}

QString PhoneBoard::url() const {
    return isRunning() ? web::boardUrl(board_->port(), board_->address()) : QString();
}

QImage PhoneBoard::joinCode() const {
    // Built fresh on each call from url(), at one pixel per module; it is null while the board is
    // off.
    return isRunning() ? web::joinCode(url(), 1) : QImage();
}

void PhoneBoard::show(const RoomView& view) {
    view_ = view;
    publish();
}

void PhoneBoard::announce(const QString& notice) {
    notice_ = notice;
    ++noticeSeq_;
}

void PhoneBoard::publish() {
    if (isRunning())
        board_->publish(roomJson(view_, notice_, noticeSeq_));
}

} // namespace bingo::caller
