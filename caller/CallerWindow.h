#pragma once

#include "caller/GameSession.h"

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QLabel;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;

namespace bingo::report {
class BandPainter;
struct ReportLayout;
} // namespace bingo::report

namespace bingo::preview {
class PreviewWindow;
}

namespace bingo::caller {

class AudienceWindow;
class CheckPanel;
class PhoneBoard;
class RoomControls;
class BoardWidget;
class TableWatcher;

/// The caller's window: the board, the call box, the game's pattern, the cards that have just
/// won, and the check of a claimed card by its serial. It wires keys to the session and shows
/// what the session returns; it computes nothing itself.
///
/// Calling is the default: after a check or a choice of pattern the focus goes back to the call
/// box, and a digit typed where no text is being edited goes there too. Taking back a call
/// asks first; Ctrl+Z in a box holding text edits that text.
class CallerWindow : public QMainWindow {
    Q_OBJECT

  public:
    /// Shows a failure that stops a command (the program's error box by default).
    using ErrorSink = std::function<void(const QString& message)>;
    /// Asks the operator to confirm, yes naming the button that goes ahead; true for yes (a
    /// question box by default).
    using Confirm = std::function<bool(const QString& question, const QString& yes)>;

    /// scratchDirectory: where the table is watched, for a game on the table (empty: none).
    /// opening: what resuming the session did (GameSession::resumeUnfinished(), which the
    /// program runs before the window exists); the window opens saying so.
    CallerWindow(std::unique_ptr<GameSession> session, std::filesystem::path scratchDirectory,
                 QString title, const GameSession::Resumption& opening = {},
                 QWidget* parent = nullptr);
    ~CallerWindow() override;
    Q_DISABLE_COPY_MOVE(CallerWindow)

    /// Lets the operator draw a pattern of their own, starting from cells; nullopt when they
    /// cancel (the grid of ShapeDialog by default).
    using ShapeDrawer = std::function<std::optional<Pattern>(std::uint32_t cells)>;

    /// Asks for a round's settings, starting from round; nullopt when the operator cancels (the
    /// RoundDialog by default). patternFixed: the round has a winner, its pattern stays.
    using RoundAsker = std::function<std::optional<RoundSettings>(
        int number, const RoundSettings& round, bool patternFixed)>;

    /// Makes the session for another source the operator opens (a saved PDF, a remembered
    /// job); without one the window offers no other source.
    using SessionMaker = std::function<std::unique_ptr<GameSession>(CardSet cards)>;
    /// Asks for a saved PDF to open; empty when the operator cancels.
    using PdfChooser = std::function<QString()>;

    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }
    void setSessionMaker(SessionMaker maker) { makeSession_ = std::move(maker); }
    void setPdfChooser(PdfChooser chooser) { choosePdf_ = std::move(chooser); }
    /// Asks where to export the results (".pdf" or ".csv"); empty when the operator cancels.
    void setResultsChooser(PdfChooser chooser) { chooseResults_ = std::move(chooser); }
    void setRoundAsker(RoundAsker asker) { askRound_ = std::move(asker); }
    void setShapeDrawer(ShapeDrawer drawer) { drawShape_ = std::move(drawer); }
    void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }
    /// Asks for another port to share the phone board on, saying why (the port is taken);
    /// nullopt when the operator gives up (a number box by default).
    using PortAsker = std::function<std::optional<quint16>(const QString& why, quint16 suggested)>;
    void setPortAsker(PortAsker asker);

    [[nodiscard]] const GameSession& session() const noexcept { return *session_; }
    /// The text of the in-window message line (refusals, resumes, table changes).
    [[nodiscard]] QString message() const;
    [[nodiscard]] QString winners() const;
    /// The room's screen, while it is open (F5), else nullptr.
    [[nodiscard]] AudienceWindow* audience() const;
    /// Opens the room's screen (full screen, on the screen chosen for it: the second one when
    /// there is one and none was chosen) or closes it.
    void toggleAudience();
    /// Shares the board with the guests' phones on port of address (the ones used last by
    /// default; 8080 on every address the first time), asking for another port while it is
    /// taken; stops sharing it.
    void startSharing(std::optional<quint16> port = std::nullopt, const QString& address = {});
    void stopSharing();
    [[nodiscard]] const PhoneBoard& phoneBoard() const;

    /// Shows the card of the last check on the room's screen (the winning one, when the serial
    /// is printed on more than one), or takes it off again.
    void showCheckedCard();

    /// The current round and the winners panel, as shown.
    [[nodiscard]] QString roundStatus() const;
    [[nodiscard]] QString winnersPanel() const;

    /// Plays the cards load gives instead, after asking (askFirst) when a game is under way;
    /// their own unfinished game resumes. A failure is shown and the game on screen stays.
    void openCards(const std::function<CardSet()>& load, bool askFirst = true);
    void openPdf();
    /// Writes the game's results where the operator says; a PDF then opens in a preview, from
    /// which it prints as the cards do.
    void exportResults();
    void openPdfFile(const QString& path);

    /// Another launch of the program asked for source ("" for the table): the window comes to
    /// the front, and for another source asks whether to switch to it.
    void anotherLaunch(const QString& source);

    /// The commands behind the keys and buttons of the rounds (public for tests, like the keys).
    void setUpRound();
    void nextRound();
    /// Confirms the winning card of the last check as a winner of the round; with more than one
    /// winning card, the first not yet confirmed.
    void confirmCheckedWinner();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// A PDF dropped on the window opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    /// While the board is shown alone, the keys still call: digits, Backspace and Enter go to
    /// the hidden call box.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void createWidgets();
    /// The default size: as large as is useful, within the screen's available area.
    void fitToScreen();
    void createActions();
    void fillRecentJobs();
    void updateExpectation();
    /// The folder the last file was chosen in, remembered across runs.
    [[nodiscard]] static QString lastFolder();
    static QString rememberFolder(const QString& path);
    void watchTable();
    void opened(const GameSession::Resumption& opening);
    void quit();
    void showKeys();
    void showAbout();
    void callTyped();
    void draw();
    void undo();
    void checkTyped();
    void newGame();
    void toggleFullScreen();
    void focusSerial();
    void escape();
    /// Puts a digit typed outside the call box into it, with the focus; false for other keys.
    bool startCall(const QKeyEvent& event);
    void patternChosen(int index);
    void rangeChosen(int range);
    void tableChanged();
    void refresh();
    void showCheck(const CheckResult& result);
    void confirmWinner(int card);
    void rejectClaim(int card);
    void say(const QString& text, bool warning = false);
    void refuse(const QString& text);
    void fail(const QString& text);

    std::unique_ptr<GameSession> session_;
    QString title_;
    std::shared_ptr<const report::ReportLayout> layout_;
    std::unique_ptr<report::BandPainter> painter_;
    // After the painter it draws with.
    std::unique_ptr<RoomControls> room_;
    ErrorSink errorSink_;
    Confirm confirm_;
    ShapeDrawer drawShape_;
    RoundAsker askRound_;
    SessionMaker makeSession_;
    PdfChooser choosePdf_;
    PdfChooser chooseResults_;
    std::unique_ptr<preview::PreviewWindow> resultsPreview_;
    std::filesystem::path scratchDirectory_;
    QMenu* recentMenu_ = nullptr;

    BoardWidget* board_ = nullptr;
    QWidget* side_ = nullptr;
    QLineEdit* callBox_ = nullptr;
    QLineEdit* serialBox_ = nullptr;
    QComboBox* patternBox_ = nullptr;
    QSpinBox* rangeBox_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* winners_ = nullptr;
    QLabel* roundStatus_ = nullptr;
    QLabel* expectation_ = nullptr;
    QString expectationFor_; // the round, range and cards the expectation was worked out for
    QLabel* winnersPanel_ = nullptr;
    CheckPanel* checkPanel_ = nullptr;
    QLabel* sourceLabel_ = nullptr;
    TableWatcher* watcher_ = nullptr;
};

} // namespace bingo::caller
