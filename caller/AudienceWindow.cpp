/*
 * A top-level window for the room's screen. It has a dark background and no pointer. A top row
 * holds the pattern picture, the round text, the one-away count and the join panel. The middle is
 * a stack that switches between the number board and one shown card, and a bottom row holds the
 * ribbon of recent calls and the round's winners. showGame pushes a whole RoomView into these
 * widgets, showCard switches the middle to a card until hideCard or a showGame with a changed call
 * list switches it back, and banners float over everything until a single-shot timer hides them.
 * resizeEvent rescales every text from the window's height, and the text getters read back only
 * what is visible.
 */
#include "caller/AudienceWindow.h"

#include "caller/BoardWidget.h"
#include "caller/CardView.h"
#include "caller/GameTexts.h"
#include "caller/JoinPanel.h"
#include "caller/PatternPicture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace bingo::caller {

namespace {

// Used as the palette's Window colour; the banner's text colour in its style sheet is the same
// value.
const QColor RoomBackground(0x1b, 0x26, 0x3b);

// Text sizes as shares of the window's height, so that a projector at any resolution shows
// the same picture.
constexpr qreal RoundShare = 0.05;
// For a window 1080 px tall these give 45 px here, 54 px round text, 64 px ribbon, 45 px winners,
// 151 px banner, a 108 px pattern side and 32 px join text, truncated by setPixelSize.
constexpr qreal OneAwayShare = 0.042;
constexpr qreal RibbonShare = 0.06;
constexpr qreal WinnersShare = 0.042;
constexpr qreal BannerShare = 0.14;
constexpr qreal PatternShare = 0.1;
constexpr qreal JoinShare = 0.03;

// The label belongs to parent. Plain-text format makes names and serials from the game show
// literally instead of being read as rich text, and the object name lets each label be found by
// name.
QLabel* roomLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: #ffffff;"));
    return label;
}

// Sizes truncate and never go below 8 px. For example, a window 150 px tall gives the one-away
// label 150 × 0.042 = 6.3, which becomes 8.
void setPixelSize(QLabel* label, qreal px) {
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(std::max(8, static_cast<int>(px)));
    label->setFont(font);
}

} // namespace

// The row and column layouts are built in display order. The banner is added to no layout, so
// placeBanner alone decides where it sits.
AudienceWindow::AudienceWindow(report::BandPainter& painter, const report::ReportLayout& layout,
                               QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setWindowTitle(texts::audienceTitle());
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, RoomBackground);
    setPalette(dark);
    // Nothing of the operator's pointer on the room's screen.
    setCursor(Qt::BlankCursor);

    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    pattern_ = new PatternPicture(this);
    top->addWidget(pattern_);
    round_ = roomLabel(this, "round");
    round_->setWordWrap(true);
    top->addWidget(round_, 1);
    oneAway_ = roomLabel(this, "oneAway");
    oneAway_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oneAway_->hide();
    top->addWidget(oneAway_);
    join_ = new JoinPanel(this);
    join_->setStyleSheet(QStringLiteral("color: #ffffff;"));
    top->addWidget(join_);
    column->addLayout(top);

    // The board is added first, so it is the stack's current page until showCard switches to
    // cardPage_.
    middle_ = new QStackedLayout;
    board_ = new BoardWidget(this);
    middle_->addWidget(board_);
    cardPage_ = new QWidget(this);
    auto* cardColumn = new QVBoxLayout(cardPage_);
    cardCaption_ = roomLabel(cardPage_, "cardCaption");
    cardCaption_->setAlignment(Qt::AlignCenter);
    cardColumn->addWidget(cardCaption_);
    card_ = new CardView(painter, layout, cardPage_);
    cardColumn->addWidget(card_, 1);
    middle_->addWidget(cardPage_);
    column->addLayout(middle_, 1);

    auto* bottom = new QHBoxLayout;
    ribbon_ = roomLabel(this, "ribbon");
    bottom->addWidget(ribbon_, 3);
    winners_ = roomLabel(this, "roundWinners");
    winners_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    winners_->setWordWrap(true);
    bottom->addWidget(winners_, 2);
    column->addLayout(bottom);

    // Over the board, so that the board does not move when a banner comes and goes.
    banner_ = roomLabel(this, "banner");
    banner_->setAlignment(Qt::AlignCenter);
    banner_->setStyleSheet(
        QStringLiteral("color: #1b263b; background: #ffd54f; border-radius: 16px;"));
    banner_->hide();

    // With a single shot, start() in showBanner restarts the countdown, so a new banner stays up
    // BannerMs after it appears, however recent the last one was.
    bannerTimer_.setSingleShot(true);
    connect(&bannerTimer_, &QTimer::timeout, banner_, &QWidget::hide);
}

// The shown card is dropped only when the call list differs from the last one shown. A repeated
// showGame with the same calls, for instance after a winner check, leaves the card up.
void AudienceWindow::showGame(const RoomView& view) {
    if (view.calls != callsShown_)
        hideCard();
    callsShown_ = view.calls;
    board_->setState(view.range, view.calls);
    // This keeps only the last RibbonLength calls; a list no longer than RibbonLength starts at 0
    // and shows whole.
    const std::size_t from =
        view.calls.size() > RibbonLength ? view.calls.size() - RibbonLength : 0;
    ribbon_->setText(
        texts::ribbon({view.calls.begin() + static_cast<std::ptrdiff_t>(from), view.calls.end()}));
    round_->setText(roundLabel(view.round, view.settings));
    pattern_->setPattern(view.settings.pattern);
    winners_->setText(texts::audienceWinners(view.roundWinners));
    // The label is shown only when the view carries a one-away count; otherwise its text is
    // cleared as well.
    oneAway_->setVisible(view.oneAway.has_value());
    oneAway_->setText(view.oneAway ? texts::oneAwayCount(*view.oneAway) : QString());
}

void AudienceWindow::announceWinner(const QString& printed) {
    showBanner(texts::winnerBanner(printed));
}

void AudienceWindow::announceTakeBack(int number) {
    showBanner(texts::takeBackBanner(number));
}

// The caption and card are filled before the stack switches, so the card page never appears with
// the previous card's contents.
void AudienceWindow::showCard(const QString& printed, const cards::Card& card,
                              const std::array<bool, cards::NumbersPerCard>& called,
                              std::vector<int> lines) {
    cardCaption_->setText(texts::shownCardCaption(printed));
    card_->setCard(card, called, std::move(lines));
    middle_->setCurrentWidget(cardPage_);
}

void AudienceWindow::setJoin(const QImage& code, const QString& url) {
    join_->setJoin(code, url);
}

void AudienceWindow::hideCard() {
    middle_->setCurrentWidget(board_);
}

bool AudienceWindow::showsCard() const {
    return middle_->currentWidget() == cardPage_;
}

// Placing happens before show() so the banner appears at the window's current size. raise() puts
// it above the board and card page it overlaps.
void AudienceWindow::showBanner(const QString& text) {
    banner_->setText(text);
    placeBanner();
    banner_->show();
    banner_->raise();
    bannerTimer_.start(BannerMs);
}

// For a 1920×1080 window, left is 652, w is 1862 − 652 = 1210 and h is int(1080 × 0.14 × 1.8) =
// 272, so the banner's top is (1080 − 272) / 2 = 404, centred vertically.
void AudienceWindow::placeBanner() {
    // Over the numbers, beside the last call: the room still sees which ball it was.
    const int left = width() * 34 / 100;
    const int w = width() * 97 / 100 - left;
    const int h = static_cast<int>(height() * BannerShare * 1.8);
    banner_->setGeometry(left, (height() - h) / 2, w, h);
}

// The pattern picture and the join panel's code share one side length. placeBanner runs last, so a
// banner that is showing during a resize is refitted to the new size.
void AudienceWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const qreal h = event->size().height();
    setPixelSize(round_, h * RoundShare);
    setPixelSize(oneAway_, h * OneAwayShare);
    setPixelSize(ribbon_, h * RibbonShare);
    setPixelSize(winners_, h * WinnersShare);
    setPixelSize(banner_, h * BannerShare);
    setPixelSize(cardCaption_, h * RibbonShare);
    const int side = static_cast<int>(h * PatternShare);
    pattern_->setFixedSize(side, side);
    join_->setCodeSide(side);
    QFont joinFont = join_->font();
    joinFont.setPixelSize(std::max(8, static_cast<int>(h * JoinShare)));
    join_->setFont(joinFont);
    placeBanner();
}

QString AudienceWindow::ribbon() const {
    return ribbon_->text();
}

QString AudienceWindow::roundText() const {
    return round_->text();
}

QString AudienceWindow::winnersText() const {
    return winners_->text();
}

// These readers return an empty string for a hidden label or card page, so callers see only what
// the room can see.
QString AudienceWindow::oneAwayText() const {
    return oneAway_->isHidden() ? QString() : oneAway_->text();
}

QString AudienceWindow::banner() const {
    return banner_->isHidden() ? QString() : banner_->text();
}

QString AudienceWindow::cardCaption() const {
    return showsCard() ? cardCaption_->text() : QString();
}

} // namespace bingo::caller
