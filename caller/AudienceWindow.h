#pragma once

#include "caller/RoomView.h"
#include "cards/Card.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QLabel;
class QStackedLayout;

namespace bingo::report {
class BandPainter;
struct ReportLayout;
} // namespace bingo::report

namespace bingo::caller {

class BoardWidget;
class CardView;
class JoinPanel;
class PatternPicture;

/// The room's screen: the board with the last call large, the last ten calls in order, the
/// round with its prize and a picture of its pattern, and the round's winners; a banner for a
/// confirmed winner or a call taken back; a checked card when the operator shows it. It shows
/// only what it is given here: never what the operator types, a path or an error.
class AudienceWindow : public QWidget {
    Q_OBJECT
  public:
    /// How long a banner stays.
    static constexpr int BannerMs = 5000;
    static constexpr int RibbonLength = 10;

    /// The painter and layout draw a card shown to the room; they must outlive the window.
    AudienceWindow(report::BandPainter& painter, const report::ReportLayout& layout,
                   QWidget* parent = nullptr);

    void showGame(const RoomView& view);
    /// "賓果！0178" for a few seconds.
    void announceWinner(const QString& printed);
    /// The number taken back, for a few seconds.
    void announceTakeBack(int number);
    /// A checked card as printed with its called numbers marked, instead of the board, until
    /// hideCard() or the next showGame() with other calls.
    void showCard(const QString& printed, const cards::Card& card,
                  const std::array<bool, cards::NumbersPerCard>& called, std::vector<int> lines);
    void hideCard();
    [[nodiscard]] bool showsCard() const;
    /// How guests join the phone board (a null code: not shared, nothing shown).
    void setJoin(const QImage& code, const QString& url);

    /// What the window shows in words (the ribbon, the round, the winners, the one-away count,
    /// the banner, the caption of a card shown), for tests and for reading it aloud.
    [[nodiscard]] QString ribbon() const;
    [[nodiscard]] QString roundText() const;
    [[nodiscard]] QString winnersText() const;
    [[nodiscard]] QString oneAwayText() const;
    [[nodiscard]] QString banner() const;
    [[nodiscard]] QString cardCaption() const;
    [[nodiscard]] const BoardWidget& board() const { return *board_; }
    [[nodiscard]] const PatternPicture& patternPicture() const { return *pattern_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showBanner(const QString& text);
    void placeBanner();

    BoardWidget* board_ = nullptr;
    CardView* card_ = nullptr;
    QWidget* cardPage_ = nullptr;
    QLabel* cardCaption_ = nullptr;
    QStackedLayout* middle_ = nullptr;
    PatternPicture* pattern_ = nullptr;
    JoinPanel* join_ = nullptr;
    QLabel* ribbon_ = nullptr;
    QLabel* round_ = nullptr;
    QLabel* oneAway_ = nullptr;
    QLabel* winners_ = nullptr;
    QLabel* banner_ = nullptr;
    QTimer bannerTimer_;
    std::vector<int> callsShown_;
};

} // namespace bingo::caller
