#include "caller/RoomScreen.h"

#include "QStringPrinter.h"
#include "caller/AudienceWindow.h"
#include "caller/BoardWidget.h"
#include "caller/PatternPicture.h"
#include "caller/ScreenSaverInhibitor.h"
#include "report/BandPainter.h"
#include "report/ReportLayout.h"

#include <QDBusConnection>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <bit>
#include <gtest/gtest.h>
#include <numeric>

namespace bingo::caller {
namespace {

class RoomWindowTest : public ::testing::Test {
  protected:
    RoomWindowTest()
        : layout_(report::loadCardSheetLayout()), painter_(layout_), window_(painter_, *layout_) {}

    std::shared_ptr<const report::ReportLayout> layout_;
    report::BandPainter painter_;
    AudienceWindow window_;
};

qreal digitHeight(int fontPx) {
    QFont font;
    font.setBold(true);
    font.setPixelSize(fontPx);
    return QFontMetricsF(font).tightBoundingRect(QStringLiteral("88")).height();
}

// From the back of the room on a 1366 x 768 projector: the board's numbers at least 4 % of the
// screen's height and the last call at least 20 %, with all 99 numbers on the board.
TEST_F(RoomWindowTest, IsReadableFromTheBackOfTheRoom) {
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080), QSize(1024, 768)}) {
        // A 4:3 projector has no room for both at those sizes; everything still fits on it.
        const bool wide = screen.width() * 3 > screen.height() * 4;
        RoomView view;
        view.range = 99;
        view.calls = {99, 8, 42};
        view.settings.prize = QStringLiteral("禮券 500 元");
        view.settings.wanted = 3;
        view.roundWinners = {QStringLiteral("0178"), QStringLiteral("0201")};
        window_.showGame(view);
        window_.resize(screen);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        const BoardGeometry g = window_.board().geometryNow();
        const qreal h = screen.height();
        if (wide) {
            EXPECT_GE(digitHeight(g.numberFontPx), 0.04 * h) << screen.width();
            EXPECT_GE(digitHeight(g.lastFontPx), 0.20 * h) << screen.width();
        }
        const QRectF boardArea(QPointF(0, 0), QSizeF(window_.board().size()));
        EXPECT_TRUE(boardArea.contains(g.discOf(99))) << "99 is off the board";
        EXPECT_TRUE(boardArea.contains(g.lastCircle));
        QFont number;
        number.setBold(true);
        number.setPixelSize(g.numberFontPx);
        EXPECT_LT(QFontMetricsF(number).horizontalAdvance(QStringLiteral("99")),
                  g.discOf(99).width())
            << "two digits overflow their disc";
    }
}

// Called and uncalled numbers differ in lightness, so a greyscale projector (or a guest who
// cannot tell red from green) still tells them apart.
TEST(BoardWidget, CalledNumbersStayApartInGreyscale) {
    BoardWidget board;
    board.resize(1200, 700);
    board.setState(75, {5, 40});
    QImage image(board.size(), QImage::Format_RGB32);
    board.render(&image);
    const BoardGeometry g = board.geometryNow();
    // Inside the disc, left of the digits.
    const auto greyAt = [&](int n) {
        const QRectF disc = g.discOf(n);
        return qGray(
            image.pixel(QPointF(disc.left() + disc.width() * 0.15, disc.center().y()).toPoint()));
    };
    EXPECT_GE(greyAt(5) - greyAt(6), 100) << "called " << greyAt(5) << ", uncalled " << greyAt(6);
    EXPECT_EQ(greyAt(7), greyAt(6));
}

TEST(PatternPicture, ShowsThePatternOnTheGrid) {
    const auto row = [](int r) { return 0x1FU << (5 * r); };
    const auto column = [](int c) {
        std::uint32_t cells = 0;
        for (int r = 0; r < 5; ++r)
            cells |= 1U << (5 * r + c);
        return cells;
    };
    const struct {
        Pattern pattern;
        std::uint32_t cells;
    } cases[] = {
        {Pattern::OneLine, row(2)},
        {Pattern::lines(8), (1U << 25) - 1},
        {Pattern::TwoLines, row(2) | column(2)},
        {Pattern::FullCard, (1U << 25) - 1},
        {Pattern::lines(12), (1U << 25) - 1},
        {Pattern::FourCorners, 1U | 1U << 4 | 1U << 20 | 1U << 24},
        {Pattern::shape(0b101), 0b101},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatternPicture::cellsShown(c.pattern), c.cells) << patternName(c.pattern);
    // Each further line adds cells, so that k lines look like k lines, until eight of them
    // cover the card.
    for (int k = 2; k <= 8; ++k)
        EXPECT_GT(std::popcount(PatternPicture::cellsShown(Pattern::lines(k))),
                  std::popcount(PatternPicture::cellsShown(Pattern::lines(k - 1))))
            << k;
}

TEST(RoomScreen, OpensOnTheRememberedScreenElseTheSecond) {
    const QStringList two{QStringLiteral("eDP-1"), QStringLiteral("HDMI-1")};
    const struct {
        QStringList screens;
        int primary;
        QString remembered;
        int expected;
    } cases[] = {
        {two, 0, {}, 1},                        // the projector beside the laptop
        {two, 1, {}, 0},                        // the primary is the second
        {two, 0, QStringLiteral("eDP-1"), 0},   // the operator chose the laptop's
        {two, 0, QStringLiteral("DP-3"), 1},    // a remembered screen not plugged in today
        {{QStringLiteral("eDP-1")}, 0, {}, 0},  // one screen
        {{QStringLiteral("eDP-1")}, -1, {}, 0}, // no primary known
    };
    for (const auto& c : cases)
        EXPECT_EQ(roomScreenIndex(c.screens, c.primary, c.remembered), c.expected)
            << c.screens.join(u',').toStdString() << " / " << c.remembered.toStdString();
    // Two screens of one name (two X screens of one server): the place decides.
    const QStringList same{QStringLiteral("screen"), QStringLiteral("screen")};
    EXPECT_EQ(roomScreenIndex(same, 0, QStringLiteral("screen"), 1), 1);
    EXPECT_EQ(roomScreenIndex(same, 0, QStringLiteral("screen"), 0), 0);
    EXPECT_EQ(roomScreenIndex(same, 0, QStringLiteral("screen"), 5), 0);
}

// A stand-in for the desktop's screen saver, on its own bus connection and thread.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
  public:
    std::atomic<int> held{0};
    std::atomic<int> released{0};
  public Q_SLOTS:
    uint Inhibit(const QString&, const QString&) {
        ++held;
        return 7;
    }
    void UnInhibit(uint cookie) {
        if (cookie == 7)
            ++released;
    }
};

class PrivateBus {
  public:
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        process_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        if (process_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~PrivateBus() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    [[nodiscard]] const QString& address() const { return address_; }

  private:
    QProcess process_;
    QString address_;
};

TEST(ScreenSaverInhibitor, HoldsTheScreenSaverOffWhileItLives) {
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon here";
    QThread serviceThread;
    FakeScreenSaver saver;
    saver.moveToThread(&serviceThread);
    serviceThread.start();
    {
        QDBusConnection service = QDBusConnection::connectToBus(bus.address(), "service");
        ASSERT_TRUE(service.registerService(QLatin1String(ScreenSaverInhibitor::Service)));
        ASSERT_TRUE(service.registerObject(QLatin1String(ScreenSaverInhibitor::Path), &saver,
                                           QDBusConnection::ExportAllSlots));
        QDBusConnection client = QDBusConnection::connectToBus(bus.address(), "client");
        {
            const ScreenSaverInhibitor inhibitor(QStringLiteral("bingo-caller"),
                                                 QStringLiteral("test"), client);
            EXPECT_TRUE(inhibitor.isActive());
            EXPECT_EQ(saver.held, 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(saver.released.load(), 1, 5000);
        service.unregisterObject(QLatin1String(ScreenSaverInhibitor::Path));
        service.unregisterService(QLatin1String(ScreenSaverInhibitor::Service));

        // A bus without the service, and no bus at all: nothing held, nothing said.
        const ScreenSaverInhibitor noService(QStringLiteral("bingo-caller"), QStringLiteral("test"),
                                             client);
        EXPECT_FALSE(noService.isActive());
    }
    QDBusConnection::disconnectFromBus("service");
    QDBusConnection::disconnectFromBus("client");
    serviceThread.quit();
    serviceThread.wait();
    const ScreenSaverInhibitor noBus(
        QStringLiteral("bingo-caller"), QStringLiteral("test"),
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none"));
    EXPECT_FALSE(noBus.isActive());
}

} // namespace
} // namespace bingo::caller

#include "RoomScreenTest.moc"
