#include "caller/AudienceWindow.h"

#include "caller/BoardWidget.h"
#include "caller/GameTexts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace bingo::caller {

namespace {

constexpr int RibbonLength = 10;

QLabel* roomLabel(QWidget* parent, const char* name, int pointSize) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #ffffff;"));
    return label;
}

} // namespace

AudienceWindow::AudienceWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(texts::audienceTitle());
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x1b, 0x26, 0x3b));
    setPalette(dark);
    // Nothing of the operator's pointer on the room's screen.
    setCursor(Qt::BlankCursor);

    auto* column = new QVBoxLayout(this);
    banner_ = roomLabel(this, "banner", 40);
    banner_->setAlignment(Qt::AlignCenter);
    banner_->setStyleSheet(
        QStringLiteral("color: #1b263b; background: #ffd54f; border-radius: 12px;"));
    banner_->hide();
    column->addWidget(banner_);
    auto* row = new QHBoxLayout;
    column->addLayout(row, 1);
    board_ = new BoardWidget(this);
    row->addWidget(board_, 3);
    auto* side = new QVBoxLayout;
    row->addLayout(side, 1);
    round_ = roomLabel(this, "round", 22);
    side->addWidget(round_);
    winners_ = roomLabel(this, "roundWinners", 20);
    side->addWidget(winners_);
    side->addStretch();
    ribbon_ = roomLabel(this, "ribbon", 26);
    column->addWidget(ribbon_);

    bannerTimer_.setSingleShot(true);
    connect(&bannerTimer_, &QTimer::timeout, banner_, &QWidget::hide);
}

void AudienceWindow::showGame(int range, const std::vector<int>& calls, int round,
                              const RoundSettings& settings,
                              const std::vector<QString>& roundWinners) {
    board_->setState(range, calls);
    const std::size_t from = calls.size() > RibbonLength ? calls.size() - RibbonLength : 0;
    ribbon_->setText(
        texts::ribbon({calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()}));
    round_->setText(roundLabel(round, settings));
    winners_->setText(texts::audienceWinners(roundWinners));
}

void AudienceWindow::announceWinner(const QString& printed) {
    showBanner(texts::winnerBanner(printed));
}

void AudienceWindow::announceTakeBack(int number) {
    showBanner(texts::takeBackBanner(number));
}

void AudienceWindow::showBanner(const QString& text) {
    banner_->setText(text);
    banner_->show();
    bannerTimer_.start(BannerMs);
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

QString AudienceWindow::banner() const {
    return banner_->isVisible() ? banner_->text() : QString();
}

void AudienceWindow::showOnRoomScreen() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* room = screens.size() > 1 ? screens.at(1) : QGuiApplication::primaryScreen();
    if (room != nullptr) {
        setGeometry(room->geometry());
        if (windowHandle() != nullptr)
            windowHandle()->setScreen(room);
    }
    showFullScreen();
}

} // namespace bingo::caller
