/*
 * Connects the control window's View-menu commands to two outputs that it owns: a RoomScreen for
 * the projector and a PhoneBoard for the guests' phones. refresh builds one RoomView from the
 * current session and sends it to both, and announcements likewise go to both. Sharing goes
 * through startSharing and stopSharing, and both end in sharingChanged, which brings the menu
 * check, the copy command, the join panels and both views back in line with the board. Most
 * commands end by emitting backToCalling. The port and address last served on are kept in
 * CallerSettings.
 */
#include "caller/RoomControls.h"

#include "caller/AudienceWindow.h"
#include "caller/CallerMessages.h"
#include "caller/CallerSettings.h"
#include "caller/GameTexts.h"
#include "caller/JoinPanel.h"
#include "caller/PhoneBoard.h"
#include "caller/RoomScreen.h"
#include "caller/RoomView.h"
#include "caller/WindowCommand.h"
#include "web/LiveBoard.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace bingo::caller {

namespace {

// Settings keys for the last port and address the phone board was served on.
const QString PortKey = QStringLiteral("phone/port");
const QString AddressKey = QStringLiteral("phone/address");

} // namespace

RoomControls::RoomControls(report::BandPainter& painter, const report::ReportLayout& layout,
                           SessionNow session, Say say, QWidget& window)
    : session_(std::move(session)), say_(std::move(say)), window_(window),
      room_(std::make_unique<RoomScreen>(painter, layout)), phone_(std::make_unique<PhoneBoard>()) {
}

RoomControls::~RoomControls() = default;

void RoomControls::addCommands(QMenu& menu) {
    // Each command made here goes through addWindowCommand so its keys work on window_, and is
    // connected to a member slot.
    const auto add = [this, &menu](const QString& text, const QKeySequence& keys,
                                   void (RoomControls::*slot)()) {
        QAction* action = addWindowCommand(window_, &menu, text, keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(texts::audienceCommand(), QKeySequence(Qt::Key_F5), &RoomControls::toggleAudience);
    screensMenu_ = menu.addMenu(texts::roomScreenMenu());
    connect(screensMenu_, &QMenu::aboutToShow, this, &RoomControls::fillScreens);
    add(texts::showCardCommand(), QKeySequence(Qt::CTRL | Qt::Key_L),
        &RoomControls::showCheckedCard);
    QAction* oneAway = menu.addAction(texts::oneAwayCommand());
    oneAway->setCheckable(true);
    // The check starts from RoomScreen's remembered setting.
    oneAway->setChecked(room_->oneAwayShown());
    connect(oneAway, &QAction::toggled, this, [this](bool shown) {
        room_->setOneAwayShown(shown);
        // Refreshes at once so the room and the phones show or drop the count without waiting for
        // a call.
        refresh();
    });
    menu.addSeparator();
    shareAction_ = addWindowCommand(window_, &menu, texts::phoneBoardCommand(),
                                    QKeySequence(Qt::CTRL | Qt::Key_M));
    shareAction_->setCheckable(true);
    // triggered carries the new checked state. When starting fails, sharingChanged sets the check
    // back to off.
    connect(shareAction_, &QAction::triggered, this, [this](bool share) {
        if (share)
            startSharing();
        else
            stopSharing();
    });
    QAction* port = menu.addAction(texts::phonePortCommand());
    connect(port, &QAction::triggered, this, &RoomControls::choosePort);
    copyUrlAction_ = menu.addAction(texts::copyPhoneUrlCommand());
    // Stays disabled until sharingChanged sees the board running.
    copyUrlAction_->setEnabled(false);
    connect(copyUrlAction_, &QAction::triggered, this, &RoomControls::copyPhoneUrl);
}

void RoomControls::refresh() {
    // session_ is called each time because the window may have moved to another game.
    const RoomView view = roomViewOf(session_(), room_->oneAwayShown());
    room_->update(view);
    phone_->show(view);
}

void RoomControls::announceWinner(const QString& printed) {
    room_->announceWinner(printed);
    // PhoneBoard only stores the banner, so the phones get it with the next refresh.
    phone_->announce(texts::winnerBanner(printed));
}

void RoomControls::announceTakeBack(int number) {
    room_->announceTakeBack(number);
    phone_->announce(texts::takeBackBanner(number));
}

AudienceWindow* RoomControls::audience() const {
    return room_->window();
}

void RoomControls::toggleAudience() {
    if (room_->isOpen()) {
        room_->close();
        return;
    }
    // Opens with the current view so the window does not start empty.
    room_->open(roomViewOf(session_(), room_->oneAwayShown()));
    // The operator goes on typing on the control window, not on the room's screen.
    window_.activateWindow();
    Q_EMIT backToCalling();
}

void RoomControls::showCheckedCard() {
    // Works as a toggle: a card already shown on an open screen is taken off.
    if (room_->window() != nullptr && room_->window()->showsCard()) {
        room_->hideCard();
        return;
    }
    const std::vector<Verdict>& verdicts = session_().lastCheck().verdicts;
    if (verdicts.empty()) {
        say_(messages::noCardToShow(), true);
        return;
    }
    // With more than one card printing the serial, the winning one is the one claimed.
    const auto winning =
        std::find_if(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.winning; });
    // Falls back to the first verdict when none of them wins.
    showCard(winning != verdicts.end() ? winning->index : verdicts.front().index);
}

void RoomControls::showCard(int card) {
    if (!room_->showCard(session_(), card))
        say_(messages::roomScreenClosed(), true);
    Q_EMIT backToCalling();
}

void RoomControls::startSharing(std::optional<quint16> port, const QString& address) {
    // A given port wins, then the remembered one, then LiveBoard::DefaultPort.
    quint16 tried = port.value_or(static_cast<quint16>(
        CallerSettings().value(PortKey, web::LiveBoard::DefaultPort).toUInt()));
    // An address goes with the port it was given with.
    const QString where =
        !address.isEmpty() || port ? address : CallerSettings().value(AddressKey).toString();
    // Tries until the board starts or the operator gives up. A taken port asks for another one,
    // suggesting the next port (8080 taken suggests 8081). Any other error, or a missing asker,
    // ends the loop with a refusal.
    for (;;) {
        try {
            phone_->start(tried,
                          where.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(where));
            // The settings change only after a successful start, and they store the port the board
            // reports.
            CallerSettings().setValue(PortKey, phone_->port());
            CallerSettings().setValue(AddressKey, where);
            say_(messages::sharing(phone_->url()), false);
            break;
        } catch (const web::ListenError& error) {
            const QString why = QString::fromStdString(error.what());
            const std::optional<quint16> other =
                error.taken() && askPort_ ? askPort_(why, static_cast<quint16>(tried + 1))
                                          : std::nullopt;
            if (!other) {
                say_(messages::sharingNotStarted(why), true);
                break;
            }
            tried = *other;
        }
    }
    // Reached after both success and failure, so the controls always match the board.
    sharingChanged();
}

void RoomControls::choosePort() {
    const auto now =
        static_cast<quint16>(CallerSettings().value(PortKey, web::LiveBoard::DefaultPort).toUInt());
    const std::optional<quint16> chosen =
        askPort_ ? askPort_(messages::portNow(now), now) : std::nullopt;
    // Cancelling, or choosing the port already set, changes nothing.
    if (!chosen || *chosen == now) {
        Q_EMIT backToCalling();
        return;
    }
    // The new port is saved even while not sharing, so the next share uses it.
    CallerSettings().setValue(PortKey, *chosen);
    if (phone_->isRunning())
        startSharing(*chosen, CallerSettings().value(AddressKey).toString());
    else
        Q_EMIT backToCalling();
}

void RoomControls::stopSharing() {
    phone_->stop();
    say_(messages::sharingStopped(), false);
    sharingChanged();
}

void RoomControls::sharingChanged() {
    const bool sharing = phone_->isRunning();
    if (shareAction_ != nullptr) {
        // Blocks the action's signals while its check is set to match the board. copyUrlAction_ is
        // created alongside shareAction_ in addCommands, so one test covers both.
        const QSignalBlocker block(shareAction_);
        shareAction_->setChecked(sharing);
        copyUrlAction_->setEnabled(sharing);
    }
    const QString url = phone_->url();
    // While the board is off the url is empty and the code null, which hides the join panels.
    const QImage code = phone_->joinCode();
    if (joinPanel_ != nullptr)
        joinPanel_->setJoin(code, url);
    room_->setJoin(code, url);
    // Republishes the view, so a board that has just started gets its first page data.
    refresh();
    Q_EMIT backToCalling();
}

void RoomControls::copyPhoneUrl() {
    if (!phone_->isRunning())
        return;
    QGuiApplication::clipboard()->setText(phone_->url());
    say_(messages::urlCopied(phone_->url()), false);
}

void RoomControls::fillScreens() {
    // Rebuilt each time the menu opens, so screens plugged in or removed since the last time
    // appear.
    screensMenu_->clear();
    const QScreen* chosen = room_->screen();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int k = 0; k < screens.size(); ++k) {
        QScreen* s = screens.at(k);
        QAction* item =
            screensMenu_->addAction(texts::screenItem(k + 1, s->name(), s->geometry().size()));
        item->setCheckable(true);
        item->setChecked(s == chosen);
        connect(item, &QAction::triggered, this,
                [this, name = s->name(), k] { room_->chooseScreen(name, k); });
    }
}

} // namespace bingo::caller
