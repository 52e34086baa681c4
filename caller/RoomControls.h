#pragma once

#include "caller/GameSession.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace bingo::report {
class BandPainter;
struct ReportLayout;
} // namespace bingo::report

namespace bingo::caller {

class AudienceWindow;
class JoinPanel;
class PhoneBoard;
class RoomScreen;

/// What the room and the guests see, as the control window offers it: the room's screen (F5,
/// its screen, a checked card shown, the one-away count) and the board on the guests' phones
/// (Ctrl+M, its address), their commands in the View menu, and what both show after every
/// change of the game.
class RoomControls : public QObject {
    Q_OBJECT
  public:
    /// The game being played now (the window may switch to other cards).
    using SessionNow = std::function<const GameSession&()>;
    /// Says something on the control window's message line; refusal: a command that did not
    /// happen, said with a beep.
    using Say = std::function<void(const QString& text, bool refusal)>;
    /// Asks for another port, saying why; nullopt when the operator gives up.
    using PortAsker = std::function<std::optional<quint16>(const QString& why, quint16 suggested)>;

    /// painter and layout draw a card shown to the room; they, and window (whose keys the
    /// commands become), must outlive this.
    RoomControls(report::BandPainter& painter, const report::ReportLayout& layout,
                 SessionNow session, Say say, QWidget& window);
    ~RoomControls() override;
    Q_DISABLE_COPY_MOVE(RoomControls)

    /// Adds the commands to menu, their keys to the window.
    void addCommands(QMenu& menu);
    /// Where the control window shows how guests join the phone board.
    void setJoinPanel(JoinPanel* panel) { joinPanel_ = panel; }
    void setPortAsker(PortAsker asker) { askPort_ = std::move(asker); }

    /// Shows the game as it is now on the room's screen and the phones.
    void refresh();
    void announceWinner(const QString& printed);
    void announceTakeBack(int number);

    /// The room's screen, while it is open, else nullptr.
    [[nodiscard]] AudienceWindow* audience() const;
    void toggleAudience();
    /// Shows the card of the last check to the room (the winning one, when the serial is
    /// printed on more than one), or takes it off again.
    void showCheckedCard();
    void showCard(int card);

    /// Shares the board with the phones on port of address (the ones used last by default;
    /// 8080 on every address the first time), asking for another port while it is taken.
    void startSharing(std::optional<quint16> port = std::nullopt, const QString& address = {});
    void stopSharing();
    /// Asks which port to share on (remembered); a board being shared moves there.
    void choosePort();
    [[nodiscard]] const PhoneBoard& phoneBoard() const { return *phone_; }

  Q_SIGNALS:
    /// A command is done: the operator goes on at the call box.
    void backToCalling();

  private:
    void fillScreens();
    void sharingChanged();
    void copyPhoneUrl();

    SessionNow session_;
    Say say_;
    QWidget& window_;
    std::unique_ptr<RoomScreen> room_;
    std::unique_ptr<PhoneBoard> phone_;
    PortAsker askPort_;
    JoinPanel* joinPanel_ = nullptr;
    QMenu* screensMenu_ = nullptr;
    QAction* shareAction_ = nullptr;
    QAction* copyUrlAction_ = nullptr;
};

} // namespace bingo::caller
