/*
 * The main window of a bingo caller. It holds one GameSession and turns typed numbers, draws,
 * take-backs, serial checks, winner decisions and round changes into calls on that session. After
 * each of these, refresh() redraws the board, labels and room controls from the session's state.
 * Dialogs and file choosers sit in function members set up in the constructor, and the handlers
 * reach them only through those members. Every way of opening other cards goes through openCards,
 * which swaps in a new session only after loading, any confirmation and the resumption have all
 * succeeded.
 */
#include "caller/CallerWindow.h"

#include "caller/AudienceWindow.h"
#include "caller/BoardWidget.h"
#include "caller/CallerMessages.h"
#include "caller/CallerSettings.h"
#include "caller/CheckPanel.h"
#include "caller/Expectation.h"
#include "caller/GameResults.h"
#include "caller/GameTexts.h"
#include "caller/JoinPanel.h"
#include "caller/RoomControls.h"
#include "caller/RoundDialog.h"
#include "caller/ShapeDialog.h"
#include "caller/TableWatcher.h"
#include "caller/WindowCommand.h"
#include "preview/PdfPageSource.h"
#include "preview/PreviewWindow.h"
#include "report/BandPainter.h"
#include "report/ReportLayout.h"
#include "shell/ErrorBox.h"
#include "shell/PrintSystem.h"
#include "store/CardTable.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace bingo::caller {

// room_ gets the session through a function rather than a reference, so once openCards replaces
// session_ it reads the new session. Its message callback sends refusals to refuse() (a beep and a
// warning) and everything else to say().
CallerWindow::CallerWindow(std::unique_ptr<GameSession> session,
                           std::filesystem::path scratchDirectory, QString title,
                           const GameSession::Resumption& opening, QWidget* parent)
    : QMainWindow(parent), session_(std::move(session)), title_(std::move(title)),
      layout_(report::loadCardSheetLayout()),
      painter_(std::make_unique<report::BandPainter>(layout_)),
      room_(std::make_unique<RoomControls>(
          *painter_, *layout_, [this]() -> const GameSession& { return *session_; },
          [this](const QString& text, bool refusal) {
              if (refusal)
                  refuse(text);
              else
                  say(text);
          },
          *this)) {
    // The dialog offers ports from 1024 to 65535 in steps of 1, starting at the suggested port.
    // Cancelling gives nullopt, which tells RoomControls that no other port was chosen.
    room_->setPortAsker([this](const QString& why, quint16 suggested) -> std::optional<quint16> {
        bool ok = false;
        const int port = QInputDialog::getInt(
            this, texts::portTitle(), messages::otherPortQuestion(why) + u'\n' + texts::portLabel(),
            suggested, 1024, 65535, 1, &ok);
        // The dialog's upper bound, 65535, is the largest quint16, so the cast keeps the chosen
        // value.
        return ok ? std::optional<quint16>(static_cast<quint16>(port)) : std::nullopt;
    });
    // Once the room controls are done, keyboard focus returns to the call box, so the next digits
    // typed are a ball.
    connect(room_.get(), &RoomControls::backToCalling, this, [this] { callBox_->setFocus(); });
    // The same sink also goes to the results preview window, so its errors appear in the same
    // modal box with this window's title.
    errorSink_ = [this](const QString& text) {
        const std::unique_ptr<QMessageBox> box = shell::createErrorBox(title_, text);
        box->exec();
    };
    // The dialog opens on the cells it is given; patternChosen passes 0 unless the current pattern
    // is already a shape. Cancelling yields nullopt, and the pattern stays as it was.
    drawShape_ = [this](std::uint32_t cells) -> std::optional<Pattern> {
        ShapeDialog dialog(cells, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return Pattern::shape(dialog.cells());
    };
    // patternFixed is true when setUpRound finds the current round already has a winner, so its
    // pattern cannot be changed. nextRound always passes false.
    askRound_ = [this](int number, const RoundSettings& round,
                       bool patternFixed) -> std::optional<RoundSettings> {
        RoundDialog dialog(number, round, patternFixed, drawShape_, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.settings();
    };
    // Returns true only when the yes button was clicked. Cancel, Escape or closing the box all
    // give false, so the guarded action does not happen.
    confirm_ = [this](const QString& question, const QString& yesText) {
        QMessageBox box(QMessageBox::Question, title_, question, QMessageBox::NoButton, this);
        QPushButton* yes = box.addButton(yesText, QMessageBox::AcceptRole);
        box.setDefaultButton(box.addButton(texts::cancel(), QMessageBox::RejectRole));
        box.exec();
        return box.clickedButton() == yes;
    };
    choosePdf_ = [this] {
        return QFileDialog::getOpenFileName(this, texts::openPdfTitle(), {}, texts::pdfFilter());
    };
    // The save dialog starts in the folder remembered last time, and the chosen file's folder is
    // stored for the next export.
    chooseResults_ = [this] {
        return rememberFolder(QFileDialog::getSaveFileName(this, texts::exportResultsTitle(),
                                                           lastFolder(), texts::resultsFilter()));
    };
    // This must be set before opened() runs, because watchTable() compares the card source against
    // the table file in this directory.
    scratchDirectory_ = std::move(scratchDirectory);
    setAcceptDrops(true);
    // Widgets and actions must exist before opened() fills them from the session.
    createWidgets();
    createActions();
    opened(opening);
}

// Brings every view in line with a session that has just become current, at startup or after
// openCards. It also starts watching the card table again for that session.
void CallerWindow::opened(const GameSession::Resumption& opening) {
    const CardSet& set = session_->cardSet();
    setWindowTitle(
        texts::windowTitle(set.source, set.printedAt, set.sheets, set.range, set.rangeKnown));
    {
        // The box's old value, clamped to the new cards, is no choice of the operator's.
        const QSignalBlocker blockRange(rangeBox_);
        // The blocker stops rangeChosen from firing while the bounds change, which would otherwise
        // set a clamped range on the new session.
        rangeBox_->setRange(session_->smallestRange(), cards::MaxRange);
    }
    // An empty check clears the check panel. The message it leaves is replaced by the say() a few
    // lines below.
    showCheck({});
    refresh();
    // A resumption message from an opening that did not resume an unfinished game is shown as a
    // warning.
    if (!opening.message.isEmpty())
        say(opening.message, !opening.resumed);
    else
        say(messages::newGameReady(session_->game().cardCount(), session_->game().range()));
    watchTable();
    callBox_->setFocus();
}

// A new watcher is made for each session, and the old one is deleted first. No watcher is kept
// when the cards came from a PDF, when there is no scratch directory, or when the source is not
// the table file.
void CallerWindow::watchTable() {
    delete watcher_;
    watcher_ = nullptr;
    const CardSet& set = session_->cardSet();
    // Only the job the table held when it was read can be replaced in it.
    if (set.fromPdf || scratchDirectory_.empty() ||
        set.source != QString::fromStdString(store::tableFile(scratchDirectory_).string()))
        return;
    // The watcher is given the job the cards were read from. It signals when the table names
    // another job, so that the operator can be warned.
    watcher_ = new TableWatcher(scratchDirectory_, set.job, this);
    connect(watcher_, &TableWatcher::anotherJob, this, &CallerWindow::tableChanged);
}

// Without a session factory nothing can be opened, so the request is dropped quietly.
void CallerWindow::openCards(const std::function<CardSet()>& load, bool askFirst) {
    if (!makeSession_)
        return;
    try {
        // The loader may throw; a failure here leaves the current session untouched and is
        // reported through fail().
        CardSet cards = load();
        // The switch question is asked only when askFirst is set and the current game already has
        // calls; an unstarted game is replaced without asking.
        if (askFirst && session_->isStarted() &&
            !confirm_(messages::switchQuestion(cards.source, session_->game().callCount()),
                      texts::switchSource()))
            return;
        std::unique_ptr<GameSession> next = makeSession_(std::move(cards));
        // Resumption is worked out on the new session before it replaces the old one. If it
        // throws, the old game stays current.
        const GameSession::Resumption opening = next->resumeUnfinished();
        session_ = std::move(next);
        opened(opening);
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
    }
}

// Gives an empty string if no folder has been remembered yet, which leaves the choice of starting
// folder to the file dialog.
QString CallerWindow::lastFolder() {
    return CallerSettings().value(QStringLiteral("folders/last")).toString();
}

// Stores the folder of the chosen file, not the file itself, and passes the path through unchanged
// so it can wrap a dialog call. An empty path (cancelled dialog) stores nothing.
QString CallerWindow::rememberFolder(const QString& path) {
    if (!path.isEmpty())
        CallerSettings().setValue(QStringLiteral("folders/last"), QFileInfo(path).absolutePath());
    return path;
}

void CallerWindow::openPdf() {
    const QString path = choosePdf_ ? choosePdf_() : QString();
    if (!path.isEmpty())
        openPdfFile(path);
}

void CallerWindow::openPdfFile(const QString& path) {
    // openCards calls the loader before this function returns, so capturing the path by reference
    // is enough.
    openCards([&path] { return loadPdfCards(QFile::encodeName(path).toStdString()); });
}

// A cancelled dialog gives an empty path and nothing is written.
void CallerWindow::exportResults() {
    const QString path = chooseResults_ ? chooseResults_() : QString();
    if (path.isEmpty())
        return;
    try {
        const GameResults results(*session_);
        // The extension alone picks the format. "Results.CSV" is written as CSV, while
        // "results.txt" or a name with no extension is written as PDF.
        if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
            results.writeCsv(path);
        } else {
            results.writePdf(path);
            // Only one results preview is kept. An earlier one is closed before the new one takes
            // its place.
            if (resultsPreview_)
                resultsPreview_->close();
            resultsPreview_ = std::make_unique<preview::PreviewWindow>(
                std::make_unique<preview::PdfPageSource>(path),
                preview::PreviewContext{errorSink_, &shell::askPrintSystem});
            // The window is released from the unique_ptr and deleted later, because deleting it at
            // once would destroy it inside its own close handling. The null check covers a preview
            // that has already been let go.
            connect(resultsPreview_.get(), &preview::PreviewWindow::closed, this, [this] {
                // closed() comes from inside the window's close handling.
                if (resultsPreview_)
                    resultsPreview_.release()->deleteLater();
            });
            resultsPreview_->setWindowTitle(texts::resultsTitle());
            resultsPreview_->show();
        }
        say(texts::resultsSaved(path));
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
    }
    // Focus returns to the call box whether the export worked or not.
    callBox_->setFocus();
}

// Rebuilt each time the menu is about to open, so it lists whatever jobs the scratch directory
// holds at that moment.
void CallerWindow::fillRecentJobs() {
    recentMenu_->clear();
    const QString table = QString::fromStdString(store::tableFile(scratchDirectory_).string());
    for (const RecentJob& job : recentJobs(scratchDirectory_)) {
        QAction* item = recentMenu_->addAction(
            messages::recentJobItem(job.printedAt, job.stamp.sheets, job.stamp.range));
        // job and table are copied into the action's handler because it runs long after this loop.
        // The inner by-reference capture refers to those copies, which live while openCards runs.
        connect(item, &QAction::triggered, this, [this, job, table] {
            openCards([&] {
                return loadRecentJob(job, messages::recentJobSource(table, job.printedAt));
            });
        });
    }
    // When there are no jobs, a disabled item says so instead of leaving the menu empty.
    if (recentMenu_->isEmpty())
        recentMenu_->addAction(texts::noRecentJobs())->setEnabled(false);
}

// Only a drop of exactly one local file is accepted. The extension is not checked here: a file
// that is not a PDF fails in the loader and is reported.
void CallerWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile())
        event->acceptProposedAction();
}

// The check is repeated for the drop itself, because a drop can arrive without an accepted
// drag-enter.
void CallerWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    openPdfFile(urls.front().toLocalFile());
}

CallerWindow::~CallerWindow() = default;

// The splitter puts the board on the left and the operator's controls on the right. side_ is the
// part hidden in board-alone mode.
void CallerWindow::createWidgets() {
    auto* splitter = new QSplitter(this);
    board_ = new BoardWidget(splitter);
    side_ = new QWidget(splitter);
    splitter->addWidget(board_);
    splitter->addWidget(side_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // Room beside the board for a checked card as large as on paper and its verdict.
    splitter->setSizes({680, 600});
    setCentralWidget(splitter);

    auto* column = new QVBoxLayout(side_);
    auto* form = new QFormLayout;
    column->addLayout(form);

    callBox_ = new QLineEdit(side_);
    callBox_->setObjectName(QStringLiteral("callBox"));
    // Up to three digits or nothing; startCall's limit of three characters matches this.
    callBox_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), callBox_));
    QFont big = callBox_->font();
    // The doubled font is shared with the serial box, so both input boxes are easy to read from a
    // distance.
    big.setPointSize(big.pointSize() * 2);
    callBox_->setFont(big);
    callBox_->setPlaceholderText(texts::callPlaceholder());
    // The filter lets game shortcuts through while the box has focus (see eventFilter).
    callBox_->installEventFilter(this);
    // Big buttons beside the box for the two commands of every call, for a mouse or a touch.
    auto* callRow = new QHBoxLayout;
    callRow->addWidget(callBox_, 1);
    // Each pair is a button label and the member slot it triggers. Buttons take no focus, so
    // clicking one leaves typing in the call box.
    for (const auto& [text, slot] : {std::pair{texts::drawButton(), &CallerWindow::draw},
                                     std::pair{texts::undoButton(), &CallerWindow::undo}}) {
        auto* button = new QPushButton(text, side_);
        button->setFocusPolicy(Qt::NoFocus);
        // The buttons match the height of the enlarged call box.
        button->setMinimumHeight(callBox_->sizeHint().height());
        connect(button, &QPushButton::clicked, this, slot);
        callRow->addWidget(button);
    }
    // A label of its own, so that its mnemonic still leads to the box inside the row.
    auto* callLabel = new QLabel(texts::callLabel(), side_);
    callLabel->setBuddy(callBox_);
    form->addRow(callLabel, callRow);

    patternBox_ = new QComboBox(side_);
    // Items follow the order of standardPatterns(), so an item's index is its position in that
    // list. The custom item comes last, at index standardPatterns().size(). Both refresh and
    // patternChosen rely on this layout.
    for (const Pattern& p : standardPatterns())
        patternBox_->addItem(patternLabel(p));
    patternBox_->addItem(texts::customShapeItem());
    // One more than the standard patterns, so the custom item is also visible without scrolling.
    patternBox_->setMaxVisibleItems(static_cast<int>(standardPatterns().size()) + 1);
    patternBox_->installEventFilter(this);
    form->addRow(texts::patternLabel(), patternBox_);

    rangeBox_ = new QSpinBox(side_);
    rangeBox_->setRange(session_->smallestRange(), cards::MaxRange);
    form->addRow(texts::rangeLabel(), rangeBox_);

    serialBox_ = new QLineEdit(side_);
    serialBox_->setObjectName(QStringLiteral("serialBox"));
    // Serials are up to four digits.
    serialBox_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,4}")), serialBox_));
    serialBox_->setFont(big);
    serialBox_->setPlaceholderText(QStringLiteral("0007"));
    serialBox_->installEventFilter(this);
    form->addRow(texts::serialLabel(), serialBox_);
    // Calling and checking look different at a glance: a number typed into the wrong box is
    // then seen before Enter.
    callBox_->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #e8f5e9; border: 2px solid #2e7d32; border-radius: 4px; }"));
    serialBox_->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #fff3e0; border: 2px solid #e65100; border-radius: 4px; }"));

    message_ = new QLabel(side_);
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    // Plain text, so sources, serials and error messages are never read as rich text.
    column->addWidget(message_);

    winners_ = new QLabel(side_);
    winners_->setObjectName(QStringLiteral("winners"));
    winners_->setWordWrap(true);
    winners_->setTextFormat(Qt::PlainText);
    winners_->setFrameShape(QFrame::StyledPanel);
    winners_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(winners_);

    auto* roundRow = new QHBoxLayout;
    roundStatus_ = new QLabel(side_);
    roundStatus_->setObjectName(QStringLiteral("roundStatus"));
    roundStatus_->setWordWrap(true);
    roundStatus_->setTextFormat(Qt::PlainText);
    roundRow->addWidget(roundStatus_, 1);
    auto* setUp = new QPushButton(texts::setUpRound(), side_);
    setUp->setFocusPolicy(Qt::NoFocus);
    connect(setUp, &QPushButton::clicked, this, &CallerWindow::setUpRound);
    roundRow->addWidget(setUp);
    auto* next = new QPushButton(texts::nextRound(), side_);
    next->setFocusPolicy(Qt::NoFocus);
    connect(next, &QPushButton::clicked, this, &CallerWindow::nextRound);
    roundRow->addWidget(next);
    column->addLayout(roundRow);
    expectation_ = new QLabel(side_);
    expectation_->setObjectName(QStringLiteral("expectation"));
    expectation_->setWordWrap(true);
    expectation_->setTextFormat(Qt::PlainText);
    column->addWidget(expectation_);

    auto* panel = new QGroupBox(texts::winnersPanelTitle(), side_);
    auto* panelLayout = new QVBoxLayout(panel);
    winnersPanel_ = new QLabel(panel);
    winnersPanel_->setObjectName(QStringLiteral("winnersPanel"));
    winnersPanel_->setTextFormat(Qt::PlainText);
    winnersPanel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    winnersPanel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* panelScroll = new QScrollArea(panel);
    panelScroll->setWidgetResizable(true);
    panelScroll->setWidget(winnersPanel_);
    // The winners list keeps a few lines visible however tall the check panel grows below it.
    panelScroll->setMinimumHeight(110);
    panelLayout->addWidget(panelScroll);
    column->addWidget(panel);

    auto* scroll = new QScrollArea(side_);
    scroll->setWidgetResizable(true);
    // The check panel shows the card being checked and asks this window to confirm or reject it.
    // Showing it to the room goes straight to room_.
    checkPanel_ = new CheckPanel(*painter_, *layout_, scroll);
    connect(checkPanel_, &CheckPanel::confirmAsked, this, &CallerWindow::confirmWinner);
    connect(checkPanel_, &CheckPanel::rejectAsked, this, &CallerWindow::rejectClaim);
    connect(checkPanel_, &CheckPanel::showToRoomAsked, room_.get(), &RoomControls::showCard);
    scroll->setWidget(checkPanel_);
    column->addWidget(scroll, 1);

    auto* joinPanel = new JoinPanel(side_);
    // Small here: the operator reads the address; the guests scan the room's screen.
    joinPanel->setCodeSide(80);
    column->addWidget(joinPanel);
    room_->setJoinPanel(joinPanel);

    sourceLabel_ = new QLabel(this);
    statusBar()->addWidget(sourceLabel_, 1);

    connect(callBox_, &QLineEdit::returnPressed, this, &CallerWindow::callTyped);
    connect(serialBox_, &QLineEdit::returnPressed, this, &CallerWindow::checkTyped);
    // Chosen by the operator, even the same item again: the grid of one's own opens each time.
    connect(patternBox_, &QComboBox::activated, this, &CallerWindow::patternChosen);
    // valueChanged also fires for values set in code. refresh and opened block it, and rangeChosen
    // checks the value.
    connect(rangeBox_, &QSpinBox::valueChanged, this, &CallerWindow::rangeChosen);
    fitToScreen();
}

// Example: on a screen whose available area is 1366 x 728, the window gets min(1280, 1366) = 1280
// by min(760, 728 - 40) = 688.
void CallerWindow::fitToScreen() {
    // A 1366 x 768 laptop at a party is common; its panel and the title bar take their share.
    constexpr QSize Preferred(1280, 760);
    constexpr int FrameAllowance = 40;
    const QScreen* display = screen();
    // With no screen known yet, the preferred size is used as it is.
    if (display == nullptr) {
        resize(Preferred);
        return;
    }
    const QRect available = display->availableGeometry();
    resize(std::min(Preferred.width(), available.width()),
           std::min(Preferred.height(), available.height() - FrameAllowance));
}

// add registers each command through addWindowCommand and connects it to a member slot. The Ctrl
// letters used here are the ones that eventFilter hands back from the input boxes to the window.
void CallerWindow::createActions() {
    const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys,
                            void (CallerWindow::*slot)()) {
        QAction* action = addWindowCommand(*this, menu, text, keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* game = menuBar()->addMenu(texts::gameMenu());
    add(game, texts::openPdfCommand(), QKeySequence(Qt::CTRL | Qt::Key_O), &CallerWindow::openPdf);
    // The recent-jobs submenu starts empty and is filled each time it is about to open.
    recentMenu_ = game->addMenu(texts::recentJobsMenu());
    connect(recentMenu_, &QMenu::aboutToShow, this, &CallerWindow::fillRecentJobs);
    game->addSeparator();
    add(game, texts::drawCommand(), QKeySequence(Qt::CTRL | Qt::Key_D), &CallerWindow::draw);
    add(game, texts::undoCommand(), QKeySequence(Qt::CTRL | Qt::Key_Z), &CallerWindow::undo);
    add(game, texts::checkCommand(), QKeySequence(Qt::CTRL | Qt::Key_F),
        &CallerWindow::focusSerial);
    add(game, texts::confirmWinner(), QKeySequence(Qt::CTRL | Qt::Key_Y),
        &CallerWindow::confirmCheckedWinner);
    game->addSeparator();
    add(game, texts::setUpRound(), QKeySequence(Qt::CTRL | Qt::Key_E), &CallerWindow::setUpRound);
    add(game, texts::nextRound(), QKeySequence(Qt::CTRL | Qt::Key_R), &CallerWindow::nextRound);
    game->addSeparator();
    add(game, texts::exportResultsCommand(), QKeySequence(Qt::CTRL | Qt::Key_S),
        &CallerWindow::exportResults);
    add(game, texts::newGameCommand(), QKeySequence(Qt::CTRL | Qt::Key_N), &CallerWindow::newGame);
    game->addSeparator();
    add(game, texts::quitCommand(), QKeySequence(Qt::CTRL | Qt::Key_Q), &CallerWindow::quit);
    QMenu* view = menuBar()->addMenu(texts::viewMenu());
    room_->addCommands(*view);
    view->addSeparator();
    add(view, texts::boardAloneCommand(), QKeySequence(Qt::Key_F11),
        &CallerWindow::toggleFullScreen);
    QMenu* help = menuBar()->addMenu(texts::helpMenu());
    add(help, texts::keysCommand(), QKeySequence(Qt::Key_F1), &CallerWindow::showKeys);
    add(help, texts::aboutCommand(), {}, &CallerWindow::showAbout);
    // Escape has no menu and no text; it exists only as a key that returns the window to calling.
    add(nullptr, {}, QKeySequence(Qt::Key_Escape), &CallerWindow::escape);
}

// Brings the running window forward when the program is launched again. Any other source is opened
// only with the operator's consent.
void CallerWindow::anotherLaunch(const QString& source) {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // An empty source, or the one already open, only raises the window.
    if (source.isEmpty() || source == session_->cardSet().source)
        return;
    // Another source asked for from outside: switch only when the operator says so.
    if (!makeSession_ || !confirm_(messages::switchQuestion(source, session_->game().callCount()),
                                   texts::switchSource())) {
        // Without a factory, or if the operator declines, the game goes on and a warning names the
        // source that was not opened.
        say(messages::otherSourceNotOpened(source), true);
        return;
    }
    // askFirst is false because the operator has just agreed. Unlike a menu open, this question is
    // asked even when no ball has been called yet.
    openCards([&source] { return loadPdfCards(QFile::encodeName(source).toStdString()); }, false);
}

// These members forward to room_, which holds the audience window, the shared phone board and the
// port question.
AudienceWindow* CallerWindow::audience() const {
    return room_->audience();
}

void CallerWindow::toggleAudience() {
    room_->toggleAudience();
}

void CallerWindow::showCheckedCard() {
    room_->showCheckedCard();
}

void CallerWindow::startSharing(std::optional<quint16> port, const QString& address) {
    room_->startSharing(port, address);
}

void CallerWindow::stopSharing() {
    room_->stopSharing();
}

const PhoneBoard& CallerWindow::phoneBoard() const {
    return room_->phoneBoard();
}

void CallerWindow::setPortAsker(PortAsker asker) {
    room_->setPortAsker(std::move(asker));
}

// Works out how many winners to expect: the call count for the first winner, and at every tenth
// call the number of cards expected to hold the pattern.
void CallerWindow::updateExpectation() {
    const Game& game = session_->game();
    // Worked out again only when the round's pattern, the range or the cards change.
    const QString key = QString::fromStdString(patternName(game.pattern())) + u'/' +
                        QString::number(game.range()) + u'/' + QString::number(game.cardCount());
    if (key == expectationFor_)
        return;
    expectationFor_ = key;
    std::vector<std::pair<int, double>> expected;
    // For range 75 the rows are at 10, 20, ... 70 calls (80 is past the range). Each row's value
    // is the card count times the chance that one card holds the pattern after that many calls.
    for (int calls = 10; calls <= game.range(); calls += 10)
        expected.emplace_back(calls,
                              game.cardCount() * holdChance(game.pattern(), game.range(), calls));
    expectation_->setText(texts::expectation(
        firstWinnerExpectedAt(game.pattern(), game.range(), game.cardCount()), expected));
}

void CallerWindow::quit() {
    close();
}

void CallerWindow::showKeys() {
    QMessageBox box(QMessageBox::NoIcon, title_, texts::keysHelp(), QMessageBox::Ok, this);
    box.exec();
    callBox_->setFocus();
}

void CallerWindow::showAbout() {
    QMessageBox::about(this, title_, texts::about());
}

// Accepting a ShortcutOverride keeps the key in the line edit. Ignoring it and returning true
// stops the edit from claiming it, so the window's shortcut fires instead.
bool CallerWindow::eventFilter(QObject* watched, QEvent* event) {
    // A line edit claims Ctrl+Z (its own undo) and others before the window sees them; here
    // they belong to the game, but for Ctrl+Z on text being typed, which edits that text.
    if (event->type() == QEvent::ShortcutOverride &&
        (watched == callBox_ || watched == serialBox_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Control alone counts, so Ctrl+Shift+D stays with the box.
        const bool ctrl = key->modifiers() == Qt::ControlModifier;
        // Ctrl+Z becomes the game's take-back only in an empty call box. With digits typed, or in
        // the serial box, it undoes text.
        const bool takeBack =
            ctrl && key->key() == Qt::Key_Z && watched == callBox_ && callBox_->text().isEmpty();
        static constexpr Qt::Key gameKeys[] = {Qt::Key_D, Qt::Key_F, Qt::Key_N, Qt::Key_R,
                                               Qt::Key_E, Qt::Key_Y, Qt::Key_O, Qt::Key_S};
        const bool gameKey = ctrl && std::find(std::begin(gameKeys), std::end(gameKeys),
                                               key->key()) != std::end(gameKeys);
        // Escape and F11 always go to the window, whatever else is held down.
        if (takeBack || gameKey || key->key() == Qt::Key_Escape || key->key() == Qt::Key_F11) {
            event->ignore();
            return true;
        }
    }
    // The pattern box would take a digit as a search for an item; it is the start of a call.
    if (event->type() == QEvent::KeyPress && watched == patternBox_ &&
        startCall(*static_cast<QKeyEvent*>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// Moves a single digit into the call box and gives that box focus. With "12" already typed a third
// digit goes in, while a fourth is refused and the key continues as usual.
bool CallerWindow::startCall(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.size() != 1 || !text.front().isDigit() || callBox_->text().size() >= 3)
        return false;
    callBox_->setFocus();
    callBox_->insert(text);
    return true;
}

// With the side hidden in board-alone mode, the window itself has focus, so typing goes into the
// hidden call box by hand. The board's note shows what is being typed.
void CallerWindow::keyPressEvent(QKeyEvent* event) {
    if (side_->isVisible()) {
        // A key no box took: a digit typed where no text is being edited starts a call.
        if (!startCall(*event))
            QMainWindow::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        callTyped();
    } else if (event->key() == Qt::Key_Backspace) {
        callBox_->backspace();
    } else if (text.size() == 1 && text.front().isDigit() && callBox_->text().size() < 3) {
        callBox_->insert(text);
    } else {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // While digits are typed the board shows them. Once the box is empty it shows the last message
    // again.
    board_->setNote(callBox_->text().isEmpty() ? message_->text()
                                               : messages::typedCall(callBox_->text()));
}

// These read back the text the labels are showing.
QString CallerWindow::message() const {
    return message_->text();
}

QString CallerWindow::winners() const {
    return winners_->text();
}

QString CallerWindow::roundStatus() const {
    return roundStatus_->text();
}

QString CallerWindow::winnersPanel() const {
    return winnersPanel_->text();
}

// Without a warning the style is cleared, so an earlier warning's red does not stay on a normal
// message.
void CallerWindow::say(const QString& text, bool warning) {
    message_->setText(text);
    message_->setStyleSheet(warning ? QStringLiteral("color: #b71c1c; font-weight: bold;")
                                    : QString());
}

void CallerWindow::refuse(const QString& text) {
    QApplication::beep();
    say(text, true);
}

// A failure is shown twice: in the message line and in a modal error box through errorSink_.
void CallerWindow::fail(const QString& text) {
    say(text, true);
    errorSink_(text);
}

// Rebuilds every view from the session. Each action ends here, so the views follow the session
// even after a failed or cancelled action.
void CallerWindow::refresh() {
    const Game& game = session_->game();
    board_->setState(game.range(), game.calls());
    // While the side is visible the message is shown there, so the board's note stays empty. In
    // board-alone mode the board carries the message.
    board_->setNote(side_->isVisible() ? QString() : message_->text());
    winners_->setText(winnersText(game));
    const bool started = session_->isStarted();
    {
        // The blockers keep these updates from calling rangeChosen or patternChosen as if the
        // operator had chosen.
        const QSignalBlocker blockPattern(patternBox_);
        const QSignalBlocker blockRange(rangeBox_);
        const std::vector<Pattern>& patterns = standardPatterns();
        // A shape pattern is not in the list, so find returns the end. The index is then the
        // list's size, which is the custom item.
        const auto at = std::find(patterns.begin(), patterns.end(), game.pattern());
        patternBox_->setCurrentIndex(static_cast<int>(at - patterns.begin()));
        rangeBox_->setValue(game.range());
    }
    // A round is played for its pattern once it has a winner.
    patternBox_->setEnabled(session_->roundWinnerCount() == 0);
    roundStatus_->setText(caller::roundStatus(session_->currentRound(), session_->round(),
                                              session_->roundWinnerCount()));
    winnersPanel_->setText(winnersPanelText(session_->rounds(), session_->winners()));
    updateExpectation();
    room_->refresh();
    // The range can be changed only before the first call, and only when the card set does not
    // already give it.
    rangeBox_->setEnabled(!started && !session_->cardSet().rangeKnown);
    const std::filesystem::path record = session_->recordFile();
    sourceLabel_->setText(
        messages::statusLine(game.cardCount(), session_->cardSet().source, record));
}

// The validator allows only digits, so toInt works: "007" calls 7. The number is checked by the
// session, not here.
void CallerWindow::callTyped() {
    const QString text = callBox_->text().trimmed();
    if (text.isEmpty())
        return;
    try {
        session_->call(text.toInt());
        callBox_->clear();
        say(messages::called(session_->game().callCount(), text.toInt()));
    } catch (const CallRefused& refused) {
        // A refused number stays selected, so the next digit typed replaces it.
        callBox_->selectAll();
        refuse(QString::fromUtf8(refused.what()));
    } catch (const std::exception& error) {
        fail(messages::callNotMade(QString::fromUtf8(error.what())));
    }
    refresh();
}

void CallerWindow::draw() {
    try {
        const int number = session_->draw();
        say(messages::drawn(session_->game().callCount(), number));
    } catch (const CallRefused& refused) {
        refuse(QString::fromUtf8(refused.what()));
    } catch (const std::exception& error) {
        fail(messages::drawNotMade(QString::fromUtf8(error.what())));
    }
    refresh();
}

void CallerWindow::undo() {
    // The reference is read before undo() changes the calls, and only calls.back() is used.
    const std::vector<int>& calls = session_->game().calls();
    // A ball taken back goes into the pool again: one stray key must not do that.
    if (!calls.empty() && !confirm_(messages::undoQuestion(calls.back()), texts::takeBack()))
        return;
    try {
        const int number = session_->undo();
        say(messages::undone(number));
        room_->announceTakeBack(number);
    } catch (const CallRefused& refused) {
        refuse(QString::fromUtf8(refused.what()));
    } catch (const std::exception& error) {
        fail(messages::undoNotMade(QString::fromUtf8(error.what())));
    }
    refresh();
}

// A RecordError means the check was made but not recorded, so its result is still shown from
// lastCheck(). Any other error leaves the serial selected for correction and focus in the serial
// box.
void CallerWindow::checkTyped() {
    const QString text = serialBox_->text().trimmed();
    if (text.isEmpty())
        return;
    try {
        showCheck(session_->check(text));
    } catch (const RecordError& error) {
        showCheck(session_->lastCheck());
        fail(messages::checkNotRecorded(QString::fromUtf8(error.what())));
    } catch (const std::exception& error) {
        refuse(QString::fromUtf8(error.what()));
        serialBox_->selectAll();
        refresh();
        return;
    }
    // The next number typed is a ball, not another serial.
    serialBox_->clear();
    callBox_->setFocus();
    refresh();
}

// The panel returns how many of the matching cards win. An empty verdict list means no card has
// that serial, and this is shown as a warning.
void CallerWindow::showCheck(const CheckResult& result) {
    const int winning = checkPanel_->show(result, *session_);
    if (result.verdicts.empty())
        say(messages::noCardWithSerial(result.printed), true);
    else
        say(messages::checked(result.printed, static_cast<qsizetype>(result.verdicts.size()),
                              winning),
            false);
}

// Confirms the first winning card of the last check that is not yet a winner of this round.
// Several cards can share a serial, so each is tried in order. If none is left, the key is
// refused.
void CallerWindow::confirmCheckedWinner() {
    for (const Verdict& verdict : session_->lastCheck().verdicts) {
        if (verdict.winning && !session_->isRoundWinner(verdict.index)) {
            confirmWinner(verdict.index);
            return;
        }
    }
    refuse(messages::noWinnerToConfirm());
}

void CallerWindow::confirmWinner(int card) {
    try {
        const Winner& winner = session_->confirmWinner(card);
        say(messages::winnerConfirmed(winner.printed, winner.round, session_->roundFilled()));
        room_->announceWinner(winner.printed);
    } catch (const RecordError& error) {
        fail(QString::fromUtf8(error.what()));
    } catch (const std::exception& error) {
        refuse(QString::fromUtf8(error.what()));
    }
    // The check is shown again, so the panel marks the card as confirmed. showCheck replaces the
    // message, so the confirmation text is saved and put back, now without warning colour.
    refresh();
    const QString shown = session_->lastCheck().printed;
    if (!shown.isEmpty()) {
        const QString message = message_->text();
        showCheck(session_->lastCheck());
        say(message);
    }
    callBox_->setFocus();
}

void CallerWindow::rejectClaim(int card) {
    try {
        const Rejection& rejection = session_->reject(card);
        say(messages::claimRejected(rejection.printed, rejection.round));
    } catch (const RecordError& error) {
        fail(QString::fromUtf8(error.what()));
    } catch (const std::exception& error) {
        refuse(QString::fromUtf8(error.what()));
    }
    refresh();
    callBox_->setFocus();
}

void CallerWindow::setUpRound() {
    // Once the round has a winner, the dialog may change everything but the pattern.
    const bool fixed = session_->roundWinnerCount() > 0;
    const std::optional<RoundSettings> round =
        askRound_(session_->currentRound(), session_->round(), fixed);
    if (round) {
        try {
            session_->setRound(*round);
            say(messages::roundSet(roundLabel(session_->currentRound(), session_->round())));
        } catch (const std::exception& error) {
            fail(QString::fromUtf8(error.what()));
        }
    }
    refresh();
    callBox_->setFocus();
}

void CallerWindow::nextRound() {
    // A new round starts from default settings, but keeps the current pattern as its suggestion.
    RoundSettings proposal;
    proposal.pattern = session_->round().pattern;
    const std::optional<RoundSettings> round =
        askRound_(session_->currentRound() + 1, proposal, false);
    if (round) {
        try {
            session_->beginNextRound(*round);
            say(messages::roundBegun(roundLabel(session_->currentRound(), session_->round())));
        } catch (const std::exception& error) {
            fail(QString::fromUtf8(error.what()));
        }
    }
    refresh();
    callBox_->setFocus();
}

void CallerWindow::newGame() {
    // The operator is always asked, even with no calls made, because a new game ends the current
    // one.
    if (!confirm_(messages::endGameQuestion(session_->game().callCount()), texts::startNewGame()))
        return;
    try {
        session_->newGame();
        say(messages::newGameStarted());
    } catch (const std::exception& error) {
        fail(messages::gameNotEnded(QString::fromUtf8(error.what())));
    }
    refresh();
    callBox_->setFocus();
}

// Board-alone mode hides the side, status bar and menus. Focus goes to the window, so
// keyPressEvent receives digits. refresh then moves the message onto or off the board's note.
void CallerWindow::toggleFullScreen() {
    if (isFullScreen()) {
        side_->show();
        statusBar()->show();
        menuBar()->show();
        showNormal();
        callBox_->setFocus();
    } else {
        side_->hide();
        statusBar()->hide();
        menuBar()->hide();
        showFullScreen();
        setFocus();
    }
    refresh();
}

// The serial box cannot be reached in board-alone mode, so that mode is left first.
void CallerWindow::focusSerial() {
    if (isFullScreen())
        toggleFullScreen();
    serialBox_->setFocus();
    serialBox_->selectAll();
}

void CallerWindow::escape() {
    if (isFullScreen())
        toggleFullScreen();
    callBox_->setFocus();
    callBox_->selectAll();
}

// Index -1 (no item) and any choice once the round has a winner are ignored. The box is disabled
// then anyway.
void CallerWindow::patternChosen(int index) {
    const std::vector<Pattern>& patterns = standardPatterns();
    if (index < 0 || session_->roundWinnerCount() > 0)
        return;
    try {
        if (index < static_cast<int>(patterns.size())) {
            session_->setPattern(patterns[static_cast<std::size_t>(index)]);
        } else {
            const Pattern now = session_->game().pattern();
            // A drawn shape opens on the current shape's cells, or on none. Cancelling keeps the
            // pattern, and refresh sets the box back to its item.
            if (const std::optional<Pattern> drawn =
                    drawShape_(now.kind() == Pattern::Kind::Shape ? now.cells() : 0))
                session_->setPattern(*drawn);
        }
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
    }
    refresh();
    callBox_->setFocus();
}

// Values from before the first call only. Values below the cards' smallest range, which the spin
// box should not give, are ignored.
void CallerWindow::rangeChosen(int range) {
    if (session_->isStarted() || range < session_->smallestRange())
        return;
    try {
        session_->setRange(range);
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
    }
    refresh();
}

// Only warns: the cards in play stay as they are until the operator opens others.
void CallerWindow::tableChanged() {
    say(messages::tableHoldsAnotherJob(session_->game().cardCount()), true);
}

} // namespace bingo::caller
