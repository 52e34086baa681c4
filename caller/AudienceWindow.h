#pragma once

#include "caller/Rounds.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

class QLabel;

namespace bingo::caller {

class BoardWidget;

/// The room's screen: the board with the last call large, the last ten calls in order, the
/// round with its prize, and the round's winners; a banner for a confirmed winner or a call
/// taken back. It shows only what it is given here: never what the operator types, a path or
/// an error.
class AudienceWindow : public QWidget {
    Q_OBJECT
  public:
    /// How long a banner stays.
    static constexpr int BannerMs = 5000;

    explicit AudienceWindow(QWidget* parent = nullptr);

    /// The game as the room sees it: range and calls, the round (number from 1) and the
    /// printed serials of its winners.
    void showGame(int range, const std::vector<int>& calls, int round,
                  const RoundSettings& settings, const std::vector<QString>& roundWinners);
    /// "賓果！0178" for a few seconds.
    void announceWinner(const QString& printed);
    /// The number taken back, for a few seconds.
    void announceTakeBack(int number);

    /// What the window shows in words (the ribbon, the round, the winners, the banner), for
    /// tests and for reading it aloud.
    [[nodiscard]] QString ribbon() const;
    [[nodiscard]] QString roundText() const;
    [[nodiscard]] QString winnersText() const;
    [[nodiscard]] QString banner() const;

    /// Full screen on the screen the room sees: the second one when there is one.
    void showOnRoomScreen();

  private:
    void showBanner(const QString& text);

    BoardWidget* board_ = nullptr;
    QLabel* ribbon_ = nullptr;
    QLabel* round_ = nullptr;
    QLabel* winners_ = nullptr;
    QLabel* banner_ = nullptr;
    QTimer bannerTimer_;
};

} // namespace bingo::caller
