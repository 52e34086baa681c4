/*
 * Drives the audience window on the room's screen. The AudienceWindow is created on the first open
 * and is kept, only hidden, when closed, so updates and announcements still reach it. The screen
 * comes from roomScreenIndex, applied to the current screens and to the name and place saved by
 * chooseScreen. The join code and url are cached so a window opened later shows them, and a
 * ScreenSaverInhibitor exists only from open to close.
 */
#include "caller/RoomScreen.h"

#include "caller/AudienceWindow.h"
#include "caller/CallerSettings.h"
#include "caller/GameTexts.h"
#include "caller/ScreenSaverInhibitor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace bingo::caller {

namespace {

const QString ScreenKey = QStringLiteral("audience/screen");
const QString ScreenAtKey = QStringLiteral("audience/screenAt");
const QString OneAwayKey = QStringLiteral("audience/oneAway");

} // namespace

// Worked cases: screens {"A","B","B"}, primary 0, remembered "B" at 2 gives 2. At 5 it gives
// indexOf's 1. Remembered "C" gives the first non-primary, 1. {"A"} with primary 0 gives 0.
int roomScreenIndex(const QStringList& screens, int primary, const QString& remembered,
                    int rememberedAt) {
    if (!remembered.isEmpty()) {
        if (rememberedAt >= 0 && rememberedAt < screens.size() &&
            screens.at(rememberedAt) == remembered)
            return rememberedAt;
        const qsizetype at = screens.indexOf(remembered);
        if (at >= 0)
            return static_cast<int>(at);
    }
    for (int k = 0; k < screens.size(); ++k)
        if (k != primary)
            return k;
    // primary is -1 when the primary screen is not in the list, and that case clamps to 0.
    return std::max(0, primary);
}

RoomScreen::RoomScreen(report::BandPainter& painter, const report::ReportLayout& layout,
                       QObject* parent)
    : QObject(parent), painter_(painter), layout_(layout),
      oneAwayShown_(CallerSettings().value(OneAwayKey, false).toBool()) {}

RoomScreen::~RoomScreen() = default;

AudienceWindow* RoomScreen::window() const {
    // A hidden window counts as closed although it still exists.
    return window_ && window_->isVisible() ? window_.get() : nullptr;
}

QScreen* RoomScreen::screen() const {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return nullptr;
    QStringList names;
    for (const QScreen* s : screens)
        names << s->name();
    // indexOf gives -1 when the primary screen is missing from the list.
    const int primary = static_cast<int>(screens.indexOf(QGuiApplication::primaryScreen()));
    const CallerSettings settings;
    return screens.at(roomScreenIndex(names, primary, settings.value(ScreenKey).toString(),
                                      settings.value(ScreenAtKey, -1).toInt()));
}

void RoomScreen::open(const RoomView& view) {
    if (!window_)
        window_ = std::make_unique<AudienceWindow>(painter_, layout_);
    // The cached join and the view are set before showing, so the first frame is current.
    window_->setJoin(joinCode_, joinUrl_);
    update(view);
    QScreen* room = screen();
    if (room != nullptr) {
        window_->setGeometry(room->geometry());
        // winId creates the native window so windowHandle() is not null before setScreen.
        window_->winId();
        window_->windowHandle()->setScreen(room);
    }
    window_->showFullScreen();
    // Reopening while already open keeps the existing inhibitor; close drops it.
    if (!inhibitor_)
        inhibitor_ = std::make_unique<ScreenSaverInhibitor>(QCoreApplication::applicationName(),
                                                            texts::screenSaverReason());
}

void RoomScreen::close() {
    if (window_)
        window_->hide();
    inhibitor_.reset();
}

void RoomScreen::chooseScreen(const QString& name, int at) {
    CallerSettings settings;
    settings.setValue(ScreenKey, name);
    settings.setValue(ScreenAtKey, at);
    // With the window closed, only the choice is saved, and it takes effect on the next open.
    if (window_ && window_->isVisible()) {
        QScreen* room = screen();
        if (room == nullptr)
            return;
        // A full-screen window moves only as a normal one.
        window_->showNormal();
        window_->windowHandle()->setScreen(room);
        window_->setGeometry(room->geometry());
        window_->showFullScreen();
    }
}

void RoomScreen::setOneAwayShown(bool shown) {
    oneAwayShown_ = shown;
    CallerSettings().setValue(OneAwayKey, shown);
}

void RoomScreen::update(const RoomView& view) {
    if (window_)
        window_->showGame(view);
}

void RoomScreen::announceWinner(const QString& printed) {
    if (window_)
        window_->announceWinner(printed);
}

void RoomScreen::announceTakeBack(int number) {
    if (window_)
        window_->announceTakeBack(number);
}

bool RoomScreen::showCard(const GameSession& session, int card) {
    // Uses window() rather than window_, so a hidden window refuses as well.
    if (window() == nullptr)
        return false;
    const Game& game = session.game();
    const Verdict verdict = game.verdict(card);
    const cards::Card& shown = game.card(card);
    window_->showCard(QString::fromStdString(printedSerial(shown.serial)), shown,
                      game.calledCells(card), verdict.lines);
    return true;
}

void RoomScreen::setJoin(const QImage& code, const QString& url) {
    joinCode_ = code;
    joinUrl_ = url;
    if (window_)
        window_->setJoin(code, url);
}

void RoomScreen::hideCard() {
    if (window_)
        window_->hideCard();
}

} // namespace bingo::caller
