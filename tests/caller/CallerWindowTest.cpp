/*
 * Drives the bingo caller's main window through the keyboard, its menus and its injected hooks,
 * and checks the game state, messages and screens that come out of it. The fixture builds one
 * window over a six-card sheet and replaces the error, confirmation and chooser dialogs with
 * lambdas that record what was asked and return a preset answer. Most tests send keys to whichever
 * widget holds the focus, so each one relies on the window steering the focus back to the call box
 * after a command. The last three tests build their own windows or `SingleInstance` objects to
 * exercise opening another source and hand-over between launches.
 */
#include "caller/CallerWindow.h"

#include "QStringPrinter.h"
#include "caller/AudienceWindow.h"
#include "caller/GameTexts.h"
#include "caller/PhoneBoard.h"
#include "caller/ShapeDialog.h"
#include "caller/SingleInstance.h"
#include "report/JobMetadata.h"
#include "store/CardTable.h"
#include "store/JobRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <gtest/gtest.h>
#include <numeric>

namespace bingo::caller {
namespace {

// Builds six cards with serials 1 to 6, where card i starts at 1 + 3·i and counts up, so card 0001
// begins 1,2,3,4,5 and card 0002 begins 4,5,6,7,8. The tests read the first five numbers as row 1.
// The range is 45, so 46 is the first number refused, and the job identity is computed from these
// same cards.
CardSet oneSheet() {
    CardSet set;
    for (int i = 0; i < 6; ++i) {
        cards::Card card;
        card.serial = i + 1;
        std::iota(card.numbers.begin(), card.numbers.end(), 1 + 3 * i);
        set.cards.push_back(card);
    }
    set.range = 45;
    set.rangeKnown = true;
    set.source = QStringLiteral("/tmp/job.pdf");
    set.fromPdf = true;
    set.job = jobIdentity(set.cards);
    return set;
}

// Searches only one level deep, the actions of each top-level menu. It returns null when no action
// carries exactly this text, so callers that trigger the result straight away depend on the text
// being present.
QAction* menuCommand(QMainWindow& window, const QString& text) {
    for (QAction* menu : window.menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (action->text() == text)
                return action;
    return nullptr;
}

class CallerWindowTest : public ::testing::Test {
  protected:
    // `dir_` is declared before `window_`, so the temporary directory already exists when its path
    // is handed to the session that stores the game record.
    CallerWindowTest()
        : window_(std::make_unique<GameSession>(oneSheet(), dir_.path().toStdString()), {},
                  QStringLiteral("Bingo-caller")) {
        // Each error is collected rather than shown, and most tests end by asserting that none
        // arrived.
        window_.setErrorSink([this](const QString& text) { errors_.push_back(text); });
        // Each question is stored as "question|yes-button text" so a test can compare the exact
        // wording. The reply is whatever `answer_` holds at that moment, which lets a test refuse
        // once and then accept.
        window_.setConfirm([this](const QString& question, const QString& yes) {
            asked_.push_back(question + u'|' + yes);
            return answer_;
        });
        window_.show();
        window_.activateWindow();
        // Keys are sent to `QApplication::focusWidget()`, which only points at the window's boxes
        // once the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
        callBox_ = window_.findChild<QLineEdit*>(QStringLiteral("callBox"));
        serialBox_ = window_.findChild<QLineEdit*>(QStringLiteral("serialBox"));
    }

    // Types into the focused widget rather than a fixed box, so the result shows where the window
    // left the focus.
    void type(const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Gathers every label named "verdict". Tests assert there is exactly one, so a second check is
    // expected to replace the first one's label rather than add to it.
    std::vector<QString> verdicts() const {
        std::vector<QString> texts;
        for (const QLabel* label : window_.findChildren<QLabel*>(QStringLiteral("verdict")))
            texts.push_back(label->text());
        return texts;
    }

    // Must stay declared before `window_`: members are built in declaration order, and the
    // window's constructor reads this path.
    QTemporaryDir dir_;
    CallerWindow window_;
    QLineEdit* callBox_ = nullptr;
    QLineEdit* serialBox_ = nullptr;
    std::vector<QString> errors_;
    std::vector<QString> asked_; // question|yes button
    // Starts as acceptance, so a take-back or a new game goes through unless a test sets this to
    // false.
    bool answer_ = true;
};

// Calls 1, 2 and 3, then tries 46, which lies above the range of 45, and 2, which was already
// called. Neither refusal changes the calls. Each refused entry is cleared by hand because it
// stays in the box for correction.
TEST_F(CallerWindowTest, CallsFromTheCallBoxRefusesBadOnesAndTakesBackWithCtrlZ) {
    EXPECT_TRUE(window_.windowTitle().startsWith(QStringLiteral("賓果對獎")));
    ASSERT_EQ(QApplication::focusWidget(), callBox_);
    for (const char* n : {"1", "2", "3"})
        type(QString::fromLatin1(n));
    EXPECT_EQ(window_.session().game().calls(), (std::vector<int>{1, 2, 3}));
    type(QStringLiteral("46"));
    EXPECT_EQ(window_.message(), QStringLiteral("號碼 46 不在 1 到 45 之間。"));
    callBox_->clear();
    type(QStringLiteral("2"));
    EXPECT_EQ(window_.message(), QStringLiteral("號碼 2 已經叫過了。"));
    callBox_->clear();
    EXPECT_EQ(window_.session().game().calls(), (std::vector<int>{1, 2, 3}));

    // Ctrl+Z asks first and names the ball. The accepted answer removes only the last call, 3.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(asked_, std::vector<QString>{QStringLiteral("收回 3？|收回")});
    EXPECT_EQ(window_.session().game().calls(), (std::vector<int>{1, 2}));
    EXPECT_EQ(window_.message(), QStringLiteral("已收回號碼 3。"));
    // After 3, 4 and 5, card 0001's first five numbers are all called, so its line completes on
    // ball 5.
    for (const char* n : {"3", "4", "5"})
        type(QString::fromLatin1(n));
    EXPECT_TRUE(window_.winners().startsWith(
        QStringLiteral("叫出 5 後，1 張彩卷剛達成一條線：0001（第 1 頁）")))
        << window_.winners().toStdString();
    // Ctrl+D draws one ball on its own, taking the count from 5 to 6.
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(window_.session().game().callCount(), 6);
    EXPECT_TRUE(errors_.empty());
}

// Calls 4 through 8, which fill card 0002's row 1 exactly on the fifth and last call.
TEST_F(CallerWindowTest, CtrlFChecksASerialAndEscReturnsToTheCallBox) {
    for (const char* n : {"4", "5", "6", "7", "8"})
        type(QString::fromLatin1(n));
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), serialBox_);
    type(QStringLiteral("2"));
    ASSERT_EQ(verdicts().size(), 1u);
    // Card 0002 has 4,5,6,7,8 in row 1, all called, with 8 as the last one called.
    EXPECT_EQ(verdicts()[0], QStringLiteral("序號 0002（第 1 頁）\n中獎（一條線）：在第 5 "
                                            "個號碼時完成，就是最後叫的號碼。\n完成的線："
                                            "第 1 列"));
    key(Qt::Key_F, Qt::ControlModifier);
    type(QStringLiteral("1"));
    ASSERT_EQ(verdicts().size(), 1u);
    // Card 0001's second row starts at 6. With 6, 7 and 8 called, 9 and 10 are still open, the two
    // numbers reported as closest.
    EXPECT_EQ(
        verdicts()[0],
        QStringLiteral("序號 0001（第 1 頁）\n沒有中獎（一條線）。\n最接近的還差 2 個號碼：9、10"));
    // Serial 9 is beyond the six cards printed, so it is answered with a message instead of a
    // verdict.
    key(Qt::Key_F, Qt::ControlModifier);
    type(QStringLiteral("9"));
    EXPECT_EQ(window_.message(), QStringLiteral("沒有彩卷印著序號 0009。"));
    key(Qt::Key_F, Qt::ControlModifier);
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), callBox_);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(CallerWindowTest, TheBoardAloneStillTakesCalls) {
    // F11 leaves only the board on screen. The keys below go to the window itself, and the calls
    // still reach the game.
    key(Qt::Key_F11);
    EXPECT_TRUE(window_.isFullScreen());
    QTest::keyClicks(&window_, QStringLiteral("12"));
    QTest::keyClick(&window_, Qt::Key_Return);
    // The second 12 is refused as a repeat, so the calls still hold a single 12.
    QTest::keyClicks(&window_, QStringLiteral("12"));
    QTest::keyClick(&window_, Qt::Key_Return);
    EXPECT_EQ(window_.session().game().calls(), std::vector<int>{12});
    EXPECT_EQ(window_.message(), QStringLiteral("號碼 12 已經叫過了。"));
    // Leaving the board-only view hands the focus back to the call box.
    QTest::keyClick(&window_, Qt::Key_F11);
    EXPECT_FALSE(window_.isFullScreen());
    EXPECT_EQ(QApplication::focusWidget(), callBox_);
}

TEST_F(CallerWindowTest, CtrlNEndsTheGameOnlyWhenConfirmed) {
    type(QStringLiteral("9"));
    const std::filesystem::path first = window_.session().recordFile();
    // A refused Ctrl+N leaves the game, its call and its record file as they were.
    answer_ = false;
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(window_.session().game().calls(), std::vector<int>{9});
    answer_ = true;
    key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(asked_.size(), 2u);
    EXPECT_EQ(asked_[0],
              QStringLiteral("結束這一局（已叫 1 個號碼），開始新的一局？|開始新的一局"));
    EXPECT_EQ(window_.session().game().callCount(), 0);
    type(QStringLiteral("9"));
    // Once the new game has made a call, its record lives in a different file from the first
    // game's.
    EXPECT_NE(window_.session().recordFile(), first);
    // An unreadable file yields an empty array, which then fails the search for the end event
    // instead of crashing the test.
    const QByteArray ended = [&] {
        QFile file(QString::fromStdString(first.string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The first game's record was closed with an end event when the new game began.
    EXPECT_TRUE(ended.contains("{\"event\":\"end\""));
}

// Calling is the default: whatever was done last, digits and Enter call a ball.
TEST_F(CallerWindowTest, DigitsAndEnterCallAfterACheckOrAPatternChoice) {
    type(QStringLiteral("4"));
    key(Qt::Key_F, Qt::ControlModifier);
    type(QStringLiteral("2"));
    ASSERT_EQ(verdicts().size(), 1u);
    // Checking a serial sends the focus back to the call box, so the "45" typed next is a call.
    EXPECT_EQ(QApplication::focusWidget(), callBox_) << "the check left the focus in its box";
    type(QStringLiteral("45"));
    EXPECT_EQ(window_.session().game().calls(), (std::vector<int>{4, 45}));

    // A check before the first call fixes nothing: the pattern can still be chosen after it.
    answer_ = true;
    // Ctrl+N, accepted here, starts a game with no calls. The check that follows must not count as
    // a start, or the pattern box would be locked.
    key(Qt::Key_N, Qt::ControlModifier);
    key(Qt::Key_F, Qt::ControlModifier);
    type(QStringLiteral("1"));
    EXPECT_FALSE(window_.session().isStarted());
    auto* pattern = window_.findChild<QComboBox*>();
    ASSERT_NE(pattern, nullptr);
    ASSERT_TRUE(pattern->isEnabled());
    // Down moves from the first item, one line, to the second, two lines. The choice then returns
    // the focus to calling.
    pattern->setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(window_.session().game().pattern(), Pattern::TwoLines);
    EXPECT_EQ(QApplication::focusWidget(), callBox_);
    // Digits typed while the pattern box has the focus are a call, not a search for an item.
    pattern->setFocus();
    // The box is focused again because the choice above moved the focus away. The typed digits
    // must still go to the game as a call.
    type(QStringLiteral("42"));
    EXPECT_EQ(window_.session().game().calls(), std::vector<int>{42});
    EXPECT_EQ(window_.session().game().pattern(), Pattern::TwoLines);
    EXPECT_TRUE(errors_.empty());
}

// The pattern box offers 1 ... 12 lines, the full card and the shapes, and a pattern of one's
// own drawn on a grid of the card's cells.
TEST_F(CallerWindowTest, APatternOfOnesOwnIsDrawnOnTheGrid) {
    // The items run as one to twelve lines at indexes 0 to 11, then the full card and the shapes,
    // and the custom pattern comes last, hence the count of standard patterns plus one.
    auto* pattern = window_.findChild<QComboBox*>();
    ASSERT_NE(pattern, nullptr);
    ASSERT_EQ(pattern->count(), static_cast<int>(standardPatterns().size()) + 1);
    EXPECT_EQ(pattern->itemText(4), QStringLiteral("五條線"));
    EXPECT_EQ(pattern->itemText(13), QStringLiteral("四角"));
    std::vector<std::uint32_t> startedFrom;
    // Stands in for the grid dialog. It records the cells it was opened with and returns bits 0,
    // 12 and 24 as the chosen shape.
    window_.setShapeDrawer([&](std::uint32_t cells) -> std::optional<Pattern> {
        startedFrom.push_back(cells);
        return Pattern::shape(1u << 0 | 1u << 12 | 1u << 24);
    });
    pattern->setFocus();
    // End picks the last item, the custom pattern. The drawer opens with 0 because the current
    // pattern, one line, has no shape cells.
    key(Qt::Key_End);
    EXPECT_EQ(window_.session().game().pattern(), Pattern::shape(1u << 0 | 1u << 12 | 1u << 24));
    EXPECT_EQ(pattern->currentText(), QStringLiteral("自訂圖形…"));
    EXPECT_EQ(QApplication::focusWidget(), callBox_);
    EXPECT_EQ(startedFrom, std::vector<std::uint32_t>{0});

    // The grid itself: cells on and off, and no OK without a cell.
    ShapeDialog grid(1u << 3);
    // The OK button is found by its caption among the dialog's buttons.
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* button : grid.findChild<QDialogButtonBox*>()->buttons())
        if (button->text() == QStringLiteral("確定"))
            ok = button;
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isEnabled());
    // The grid opened with only cell 3 set. Clicking cell 3 clears it, leaving no cells, and OK is
    // disabled.
    grid.cellButton(3)->click();
    EXPECT_FALSE(ok->isEnabled());
    // Clicks toggle cells on as well as off, leaving the mask 1<<12 | 1<<20.
    grid.cellButton(12)->click();
    grid.cellButton(20)->click();
    EXPECT_EQ(grid.cells(), 1u << 12 | 1u << 20);
    EXPECT_TRUE(ok->isEnabled());
}

// A party's rounds on one draw: a claim checked, its winner confirmed with one key, a claim
// turned down with its button, the next round set up; the winners panel keeps every round's.
TEST_F(CallerWindowTest, RoundsWinnersAndRejectedClaimsStayInView) {
    // Keeps each request to set up a round, with its number. The reply is read when the asker
    // runs, so reassigning `answer` changes the next round.
    std::vector<std::pair<int, RoundSettings>> asked;
    std::optional<RoundSettings> answer =
        RoundSettings{Pattern::OneLine, QStringLiteral("禮券 500 元"), 1};
    window_.setRoundAsker([&](int number, const RoundSettings& round, bool) {
        asked.emplace_back(number, round);
        return answer;
    });
    // Ctrl+E sets up round 1: one line, a prize name and room for one winner.
    key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(window_.roundStatus(),
              QStringLiteral("第 1 輪：一條線「禮券 500 元」，1 名，已確認 0 名。"));
    // Six calls, with 9 last. Card 0001's row 1 completes on the fifth call, one before the last.
    for (const char* n : {"1", "2", "3", "4", "5", "9"})
        type(QString::fromLatin1(n));
    key(Qt::Key_F, Qt::ControlModifier);
    type(QStringLiteral("1"));
    ASSERT_EQ(verdicts().size(), 1u);
    EXPECT_TRUE(
        verdicts()[0].contains(QStringLiteral("在第 5 個號碼時完成，比最後叫的號碼早 1 個。")))
        << verdicts()[0].toStdString();
    // Ctrl+Y confirms the card just checked. With a quota of one, the round is full and the
    // message points to Ctrl+R.
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window_.message(), QStringLiteral("已確認 0001 為第 1 輪的得獎者。這一輪的名額已滿，"
                                                "可以按 Ctrl+R 進行下一輪。"));
    EXPECT_EQ(QApplication::focusWidget(), callBox_);
    EXPECT_TRUE(
        window_.winnersPanel().contains(QStringLiteral("1. 0001（第 1 頁）第 5 個號碼完成")))
        << window_.winnersPanel().toStdString();

    // A claim on card 0002, which has no line: turned down with its button.
    key(Qt::Key_F, Qt::ControlModifier);
    // Card 0002's row 1 needs 6, 7 and 8, none of which were called, so the confirm button is
    // disabled and only the reject button applies.
    type(QStringLiteral("2"));
    auto* reject = window_.findChild<QPushButton*>(QStringLiteral("rejectClaim"));
    ASSERT_NE(reject, nullptr);
    EXPECT_FALSE(window_.findChild<QPushButton*>(QStringLiteral("confirmWinner"))->isEnabled());
    reject->click();
    ASSERT_EQ(window_.session().rejections().size(), 1u);
    EXPECT_EQ(window_.session().rejections()[0].printed, QStringLiteral("0002"));

    // A quota of 0 is shown without a winner count in the panel, unlike round 1's "1 名".
    answer = RoundSettings{Pattern::FourCorners, QStringLiteral("電鍋"), 0};
    // Ctrl+R asks for round 2's settings. It keeps every call, because rounds share one draw.
    key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].first, 2);
    EXPECT_EQ(window_.session().currentRound(), 2);
    EXPECT_EQ(window_.session().game().calls(), (std::vector<int>{1, 2, 3, 4, 5, 9}));
    // The panel lists finished rounds first with their numbered winners, and the open round last
    // with a no-winner-yet line.
    EXPECT_TRUE(window_.winnersPanel().startsWith(
        QStringLiteral("第 1 輪：一條線「禮券 500 元」，1 名\n　1. 0001")))
        << window_.winnersPanel().toStdString();
    EXPECT_TRUE(
        window_.winnersPanel().endsWith(QStringLiteral("第 2 輪：四角「電鍋」\n　還沒有得獎者")));
    EXPECT_TRUE(errors_.empty());
}

// Every command is in a menu with its key, for an operator who does not know the keys.
TEST_F(CallerWindowTest, EveryCommandIsInAMenuWithItsKey) {
    // Separators are skipped. Each entry is the text and the shortcut joined by a tab, so a
    // command with no key ends in a bare tab.
    std::vector<QString> shown;
    for (QAction* menu : window_.menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (!action->isSeparator())
                shown.push_back(action->text() + u'\t' + action->shortcut().toString());
    // Listed in menu order. The order and exact wording are part of what is checked.
    const std::vector<QString> expected{"開啟彩卷 PDF…\tCtrl+O",
                                        "最近的列印工作\t",
                                        "抽號\tCtrl+D",
                                        "收回上一個號碼…\tCtrl+Z",
                                        "核對序號\tCtrl+F",
                                        "確認中獎\tCtrl+Y",
                                        "設定這一輪…\tCtrl+E",
                                        "下一輪…\tCtrl+R",
                                        "匯出結果…\tCtrl+S",
                                        "新的一局…\tCtrl+N",
                                        "結束\tCtrl+Q",
                                        "觀眾畫面（投影）\tF5",
                                        "觀眾畫面的螢幕\t",
                                        "把對獎的彩卷給全場看\tCtrl+L",
                                        "觀眾畫面顯示聽牌數\t",
                                        "在手機上顯示號碼盤\tCtrl+M",
                                        "手機看板的連接埠…\t",
                                        "複製手機看板網址\t",
                                        "只顯示號碼盤（投影）\tF11",
                                        "按鍵說明\tF1",
                                        "關於賓果對獎\t"};
    EXPECT_EQ(shown, expected);
}

// The room's screen shows the game: the last ten calls in order, the round, its winners and a
// banner for a winner or a take-back; never what the operator types, a path or an error.
TEST_F(CallerWindowTest, TheRoomsScreenShowsTheGameAndNothingOfTheOperators) {
    // F5 opens the audience window without taking the keyboard focus from the call box.
    key(Qt::Key_F5);
    AudienceWindow* room = window_.audience();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), callBox_) << "the room's screen took the keys";
    // Twelve calls, of which the ribbon keeps only the last ten, 3 through 12.
    for (int n = 1; n <= 12; ++n)
        type(QString::number(n));
    EXPECT_EQ(room->ribbon(), QStringLiteral("3　4　5　6　7　8　9　10　11　12"));
    EXPECT_EQ(room->roundText(), QStringLiteral("第 1 輪：一條線"));

    // "44" followed by "6" and Return submits 446, which is out of range. The refusal is a message
    // on the control window only.
    QTest::keyClicks(callBox_, QStringLiteral("44"));
    type(QStringLiteral("6")); // "446": refused, with its reason on the control window only
    EXPECT_FALSE(window_.message().isEmpty());
    key(Qt::Key_F, Qt::ControlModifier);
    type(QStringLiteral("1"));
    // A checked card is not shown in the room until Ctrl+L, and a second Ctrl+L takes it off.
    EXPECT_FALSE(room->showsCard()) << "a check reached the room before it was shown";
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(room->cardCaption(), QStringLiteral("彩卷 0001"));
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(room->showsCard());
    key(Qt::Key_L, Qt::ControlModifier);
    // The card is shown again before Ctrl+Y. Confirming adds the banner and the winner but leaves
    // the card up.
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(room->banner(), QStringLiteral("賓果！0001"));
    EXPECT_TRUE(room->showsCard()) << "confirming took the card off before the room saw it";
    EXPECT_EQ(room->winnersText(), QStringLiteral("得獎：0001"));
    callBox_->clear(); // the refused "446" stays there to be corrected; Ctrl+Z would edit it
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(room->banner(), QStringLiteral("收回號碼 12"));
    EXPECT_FALSE(room->showsCard()) << "the card stayed after the calls changed";

    // The count of cards one number away is hidden by default, and its menu entry toggles it on
    // and off.
    EXPECT_TRUE(room->oneAwayText().isEmpty());
    menuCommand(window_, QStringLiteral("觀眾畫面顯示聽牌數"))->trigger();
    EXPECT_EQ(room->oneAwayText(),
              QStringLiteral("%1 張聽牌").arg(window_.session().game().oneAwayCount()));
    menuCommand(window_, QStringLiteral("觀眾畫面顯示聽牌數"))->trigger();
    EXPECT_TRUE(room->oneAwayText().isEmpty());

    // No label in the room may show the refused entry, a path, the operator's message or the
    // check's serial line. An empty message is skipped, since every text contains the empty
    // string.
    for (const QLabel* label : room->findChildren<QLabel*>())
        for (const QString& secret : {QStringLiteral("446"), QStringLiteral("/tmp"),
                                      window_.message(), QStringLiteral("序號 0001")})
            EXPECT_FALSE(!secret.isEmpty() && label->text().contains(secret))
                << label->objectName().toStdString() << " shows " << secret.toStdString();
    // F5 again closes the room's screen, and the window drops its pointer to it.
    key(Qt::Key_F5);
    EXPECT_EQ(window_.audience(), nullptr);
}

// The board goes to the guests' phones: every call reaches a live page, a taken port is said
// and another one asked for, and a refusal to share leaves the game as it was.
TEST_F(CallerWindowTest, SharesTheBoardWithPhonesAndSurvivesATakenPort) {
    // Holds a local port so that sharing on it fails.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    std::vector<QString> why;
    // Records the reason it is given and declines a new port, so sharing stays off.
    window_.setPortAsker([&why](const QString& reason, quint16) -> std::optional<quint16> {
        why.push_back(reason);
        return std::nullopt;
    });
    window_.startSharing(other.serverPort(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(window_.phoneBoard().isRunning());
    ASSERT_EQ(why.size(), 1u);
    EXPECT_TRUE(why.front().contains(QString::number(other.serverPort())));
    EXPECT_TRUE(window_.message().contains(QString::number(other.serverPort())));
    // A failed share must not interrupt calling.
    type(QStringLiteral("7"));
    EXPECT_EQ(window_.session().game().calls(), std::vector<int>{7}) << "the game stopped";

    // Offers port 0. The port actually in use is then read back from `phoneBoard()`, not taken
    // from the reply.
    window_.setPortAsker([](const QString&, quint16) { return std::optional<quint16>(0); });
    window_.startSharing(other.serverPort(), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(window_.phoneBoard().isRunning());
    const quint16 port = window_.phoneBoard().port();
    EXPECT_TRUE(window_.message().contains(QStringLiteral(":%1/").arg(port)));
    const auto* join = window_.findChild<QWidget*>(QStringLiteral("joinPanel"));
    ASSERT_NE(join, nullptr);
    EXPECT_TRUE(join->isVisible());

    // Stands in for a guest's phone page connected to the live feed.
    QWebSocket page;
    QString board;
    QObject::connect(&page, &QWebSocket::textMessageReceived, [&board](const QString& text) {
        // Only texts longer than one character are kept as the board state.
        if (text.size() > 1)
            board = text;
    });
    // The `/live` path on the shared port carries the state. Once connected, the page gets the
    // calls made so far, here `[7]`.
    page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.contains(QStringLiteral("[7]")); }, 3000))
        << board.toStdString();
    type(QStringLiteral("12"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.contains(QStringLiteral("[7,12]")); }, 3000));
    // The last state received is a JSON object whose `roundLabel` matches the room's round text.
    const QJsonObject state = QJsonDocument::fromJson(board.toUtf8()).object();
    EXPECT_EQ(state.value(QStringLiteral("roundLabel")).toString(),
              QStringLiteral("第 1 輪：一條線"));
    // The state sent to phones must carry no path, serials, card numbers or record.
    for (const QString& secret : {QStringLiteral("/tmp"), QStringLiteral("serial"),
                                  QStringLiteral("numbers"), QStringLiteral("record")})
        EXPECT_FALSE(board.contains(secret)) << secret.toStdString();

    // Another port chosen while sharing: the board moves there.
    QTcpServer probe;
    // Binds to get a free port and then releases it, so the board can move there.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 next = probe.serverPort();
    probe.close();
    window_.setPortAsker([next](const QString&, quint16) { return std::optional<quint16>(next); });
    // The port command, used while sharing, restarts the board on the new port.
    menuCommand(window_, QStringLiteral("手機看板的連接埠…"))->trigger();
    EXPECT_EQ(window_.phoneBoard().port(), next);
    EXPECT_TRUE(window_.phoneBoard().isRunning());

    // Stopping hides the join panel and closes the phone's connection.
    window_.stopSharing();
    EXPECT_FALSE(window_.phoneBoard().isRunning());
    EXPECT_FALSE(join->isVisible());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return page.state() == QAbstractSocket::UnconnectedState; }, 3000));
    EXPECT_TRUE(errors_.empty());
}

// The operator sees what to expect of the round before setting its prize: when its first
// winner is due and how many winners to expect along the way.
TEST_F(CallerWindowTest, TheRoundsExpectationFollowsItsPattern) {
    // The label holds the estimate for the current pattern. It starts as one line.
    const auto* expectation = window_.findChild<QLabel*>(QStringLiteral("expectation"));
    ASSERT_NE(expectation, nullptr);
    const QString oneLine = expectation->text();
    EXPECT_TRUE(oneLine.startsWith(QStringLiteral("預計第一位得獎者約在第 ")))
        << oneLine.toStdString();
    // The drawer returns an empty optional, a cancelled drawing. The pattern and its estimate must
    // stay as they were.
    window_.setShapeDrawer([](std::uint32_t) { return std::optional<Pattern>(); });
    window_.findChild<QComboBox*>()->setFocus();
    key(Qt::Key_End); // a pattern of one's own, cancelled: the pattern stays
    EXPECT_EQ(expectation->text(), oneLine);
    window_.findChild<QComboBox*>()->setFocus(); // a choice sends the focus back to calling
    // Home returns to the first item. Focusing again and pressing Down moves to two lines, whose
    // estimate must differ from one line's.
    key(Qt::Key_Home);
    window_.findChild<QComboBox*>()->setFocus();
    key(Qt::Key_Down);
    EXPECT_NE(expectation->text(), oneLine) << "two lines expect the same as one";
}

// The control window fits a 1366 x 768 screen with its panel and title bar.
TEST_F(CallerWindowTest, FitsASmallLaptopScreen) {
    // The minimum size hint is measured against a 1366 × 768 screen.
    const QSize least = window_.minimumSizeHint();
    EXPECT_LE(least.width(), 1366);
    // The height leaves 70 of the 768 pixels, 40 + 30, for the panel and the title bar, so at most
    // 698.
    EXPECT_LE(least.height(), 768 - 40 - 30);
}

// Taking a ball back asks first, naming it; Ctrl+Z on typed text edits the text instead.
TEST_F(CallerWindowTest, TakingBackAsksAndCtrlZOnTypedTextEditsIt) {
    // Refusing the take-back keeps 17. The question still names the ball.
    type(QStringLiteral("17"));
    answer_ = false;
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(asked_, std::vector<QString>{QStringLiteral("收回 17？|收回")});
    EXPECT_EQ(window_.session().game().calls(), std::vector<int>{17});

    key(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(serialBox_, QStringLiteral("12"));
    // In the serial box, Ctrl+Z undoes the typed text and asks no question, so `asked_` stays at
    // one.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(asked_.size(), 1u) << "Ctrl+Z in the serial box asked to take a ball back";
    EXPECT_NE(serialBox_->text(), QStringLiteral("12")) << "Ctrl+Z did not edit the serial";
    key(Qt::Key_Escape);
    // Escape returns to the call box. With "3" typed there, Ctrl+Z clears the text instead of
    // taking back 17.
    QTest::keyClicks(callBox_, QStringLiteral("3"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(callBox_->text().isEmpty());
    EXPECT_EQ(window_.session().game().calls(), std::vector<int>{17});
    EXPECT_EQ(asked_.size(), 1u);
}

// Another source opens from the menu: a saved PDF, or one of the jobs printed last; the game
// under way is asked about first and stays in its record.
TEST(CallerWindowSources, APdfAndARecentJobOpenFromTheMenu) {
    // Builds a card table in a scratch folder, with two print jobs, for the window's recent-jobs
    // menu to list.
    QTemporaryDir dir;
    const std::filesystem::path scratch = dir.filePath(QStringLiteral("temp")).toStdString();
    std::filesystem::create_directories(scratch);
    store::CardTable table("tbTmp");
    table.setDirectory(scratch);
    cards::NoProgress progress;
    cards::RandomSource first(1);
    // The older job uses range 60 with one sheet, the newer one range 75 with two, as the checks
    // below read back.
    const cards::JobStamp older = store::JobRunner(table).run(first, progress, 60, 1);
    cards::RandomSource second(2);
    store::JobRunner(table).run(second, progress, 75, 2);
    table.close();
    // The PDF's only content is a line of text. Its XMP metadata carries the older job's stamp,
    // and the checks below find that job's range of 60 once it is opened.
    const QString pdf = dir.filePath(QStringLiteral("older.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setDocumentXmpMetadata(report::jobXmpMetadata(older, QDateTime::currentDateTime()));
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("cards"));
    }
    const std::filesystem::path games = dir.filePath(QStringLiteral("games")).toStdString();
    // The starting session loads the table's cards. The newer job, with two sheets, is the one the
    // sheet count check finds.
    CallerWindow window(std::make_unique<GameSession>(loadTableCards(scratch), games), scratch,
                        QStringLiteral("Bingo-caller"));
    // Every source opened later gets a fresh session built here, with its record in the same games
    // folder.
    window.setSessionMaker(
        [&games](CardSet set) { return std::make_unique<GameSession>(std::move(set), games); });
    std::vector<QString> asked;
    window.setConfirm([&](const QString& question, const QString&) {
        asked.push_back(question);
        return true;
    });
    window.setPdfChooser([&pdf] { return pdf; });
    window.setErrorSink([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    // A call is made so that a game is under way, and replacing it must ask first.
    EXPECT_EQ(window.session().cardSet().sheets, 2);
    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("callBox")), QStringLiteral("7"));
    QTest::keyClick(window.findChild<QLineEdit*>(QStringLiteral("callBox")), Qt::Key_Return);

    ASSERT_NE(menuCommand(window, QStringLiteral("開啟彩卷 PDF…")), nullptr);
    // The chooser returns the prepared PDF, and the confirmation is accepted. The new session
    // starts with no calls.
    menuCommand(window, QStringLiteral("開啟彩卷 PDF…"))->trigger();
    EXPECT_EQ(asked.size(), 1u) << "a game under way was replaced without asking";
    EXPECT_EQ(window.session().cardSet().source, pdf);
    EXPECT_EQ(window.session().game().callCount(), 0);
    EXPECT_EQ(window.session().game().range(), 60);
    EXPECT_TRUE(window.windowTitle().contains(pdf));

    // Finds the recent-jobs submenu by its text among the entries that carry a submenu.
    QMenu* recent = nullptr;
    for (QAction* menu : window.menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (action->menu() != nullptr && action->text() == texts::recentJobsMenu())
                recent = action->menu();
    ASSERT_NE(recent, nullptr);
    // The menu is filled when it is about to show, so the signal is emitted by hand before its
    // entries are read.
    Q_EMIT recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 2);
    // The newest job is listed first, described by its sheet count and range.
    EXPECT_TRUE(recent->actions()[0]->text().contains(QStringLiteral("2 張，號碼 1 到 75")));
    // The second entry is the older job: range 60, one sheet of six cards.
    recent->actions()[1]->trigger();
    EXPECT_EQ(window.session().cardSet().job, jobIdentity(window.session().game().cards()));
    EXPECT_EQ(window.session().game().range(), 60);
    EXPECT_EQ(window.session().game().cardCount(), 6);
}

// A later launch asking for another source switches only when the operator says so.
TEST(CallerWindowSources, AnotherLaunchAsksBeforeSwitching) {
    QTemporaryDir dir;
    CardSet cards = oneSheet();
    // The starting source is a path that no PDF chooser returned, so a switch shows up as a change
    // of `source`.
    cards.source = QStringLiteral("/tmp/x/tmpBingo.db");
    const std::filesystem::path games = dir.filePath(QStringLiteral("games")).toStdString();
    cards::RandomSource random(9);
    cards::NoProgress progress;
    cards::CardList drawn;
    // Draws a one-sheet job with range 50. Only its stamp goes into the PDF's metadata.
    const cards::JobStamp stamp = cards::drawJob(random, drawn, progress, 50, 1);
    const QString pdf = dir.filePath(QStringLiteral("other.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setDocumentXmpMetadata(report::jobXmpMetadata(stamp, QDateTime::currentDateTime()));
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("cards"));
    }
    CallerWindow window(std::make_unique<GameSession>(std::move(cards), games), {},
                        QStringLiteral("Bingo-caller"));
    window.setSessionMaker(
        [&games](CardSet set) { return std::make_unique<GameSession>(std::move(set), games); });
    bool answer = false;
    int asked = 0;
    window.setConfirm([&](const QString&, const QString&) {
        ++asked;
        return answer;
    });
    // The first hand-over is refused, and the session keeps its source.
    window.anotherLaunch(pdf);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window.session().cardSet().source, QStringLiteral("/tmp/x/tmpBingo.db"));
    answer = true;
    // Accepted on the second try. Each launch asks exactly once, and the switch takes the PDF
    // job's range of 50.
    window.anotherLaunch(pdf);
    EXPECT_EQ(asked, 2) << "asked once, not again for the game under way";
    EXPECT_EQ(window.session().cardSet().source, pdf);
    EXPECT_EQ(window.session().game().range(), 50);
}

// A later launch hands its source to the running caller instead of starting a second game.
TEST(SingleInstance, ALaterLaunchHandsItsSourceToTheFirst) {
    // Builds the key from this process's id.
    const QString key =
        SingleInstance::keyFor(QStringLiteral("test-%1").arg(QCoreApplication::applicationPid()));
    SingleInstance first(key);
    // Before any instance listens, a hand-over finds no one and reports false.
    EXPECT_FALSE(first.handOver(QStringLiteral("/tmp/x.pdf"))) << "nobody is running yet";
    ASSERT_TRUE(first.listen());
    QSignalSpy launched(&first, &SingleInstance::launched);
    // A second instance with the same key hands over a path with non-ASCII characters. The first
    // one's `launched` signal carries it unchanged.
    SingleInstance second(key);
    EXPECT_TRUE(second.handOver(QStringLiteral("/tmp/三張.pdf")));
    ASSERT_TRUE(launched.wait(2000));
    EXPECT_EQ(launched.at(0).at(0).toString(), QStringLiteral("/tmp/三張.pdf"));
}

} // namespace
} // namespace bingo::caller
