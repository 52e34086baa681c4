#pragma once

#include "caller/GameSession.h"
#include "caller/RoomView.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class QScreen;

namespace bingo::report {
class BandPainter;
struct ReportLayout;
} // namespace bingo::report

namespace bingo::caller {

class AudienceWindow;
class ScreenSaverInhibitor;

/// The screen the room sees among screens (by name): the one remembered when it is there (by
/// its place too, when two screens share a name), else the first that is not the primary (the
/// projector beside a laptop), else the primary.
[[nodiscard]] int roomScreenIndex(const QStringList& screens, int primary,
                                  const QString& remembered, int rememberedAt = -1);

/// The room's screen as the control window drives it: opens the audience window full screen
/// on the chosen screen (remembered across runs) with the screen saver held off, keeps it
/// showing the session's game, and puts on it what the operator decides the room should see.
class RoomScreen : public QObject {
    Q_OBJECT
  public:
    /// The painter and layout draw a card shown to the room; they must outlive this.
    RoomScreen(report::BandPainter& painter, const report::ReportLayout& layout,
               QObject* parent = nullptr);
    ~RoomScreen() override;
    Q_DISABLE_COPY_MOVE(RoomScreen)

    /// The audience window while it is open, else nullptr.
    [[nodiscard]] AudienceWindow* window() const;
    [[nodiscard]] bool isOpen() const { return window() != nullptr; }
    void open(const RoomView& view);
    void close();

    /// The screen chosen for the room (by name, and its place among the screens), remembered;
    /// moves an open window there.
    void chooseScreen(const QString& name, int at);
    /// The screen the window opens on now.
    [[nodiscard]] QScreen* screen() const;

    /// Whether the room sees how many cards are one number from the round's pattern.
    void setOneAwayShown(bool shown);
    [[nodiscard]] bool oneAwayShown() const noexcept { return oneAwayShown_; }

    void update(const RoomView& view);
    void announceWinner(const QString& printed);
    void announceTakeBack(int number);
    /// Shows card (its position in the job) to the room as printed, its called numbers marked,
    /// until the next call; false when the room's screen is not open.
    bool showCard(const GameSession& session, int card);
    void hideCard();
    /// How guests join the phone board, shown on the room's screen (a null code: not shared).
    void setJoin(const QImage& code, const QString& url);

  private:
    report::BandPainter& painter_;
    const report::ReportLayout& layout_;
    std::unique_ptr<AudienceWindow> window_;
    std::unique_ptr<ScreenSaverInhibitor> inhibitor_;
    bool oneAwayShown_ = false;
    QImage joinCode_;
    QString joinUrl_;
};

} // namespace bingo::caller
