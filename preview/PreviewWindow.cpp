/*
 * Hosts the preview: a page view in the middle, a toolbar of zoom, page, print, save and load
 * commands, and a status bar. updateStatus, updateZoomChecks and showZoomInBox read the view and
 * the page source back whenever the view signals a page, layout or zoom change, so the widgets
 * keep no copies of that state. pages_ owns the shown source, and loadFrom swaps in a
 * PdfPageSource while deferring deletion of the old one. Printing goes through printController_,
 * either to a QPrinter made on first use or to a PDF file chosen when the print system does not
 * answer. Failures reach the operator through context_.reportError.
 */
#include "preview/PreviewWindow.h"

#include "preview/PageView.h"
#include "preview/PdfPageSource.h"
#include "preview/PreviewIcons.h"
#include "preview/PreviewTexts.h"
#include "preview/PrintController.h"
#include "shell/Error.h"
#include "shell/PrintPlan.h"
#include "shell/ShellMessages.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <utility>

namespace bingo::preview {

namespace {

// How long, in milliseconds, a passing status message stays. Messages shown without it remain
// until the next one replaces them.
constexpr int MessageMs = 8000;

// Each shortcut is named in the platform's native form, for the tool tips addCommand builds.
QString keyList(const QList<QKeySequence>& keys) {
    QStringList names;
    for (const QKeySequence& key : keys)
        names << key.toString(QKeySequence::NativeText);
    return names.join(texts::listSeparator());
}

// The zoom box's choices besides its percentages, told apart by their item data.
constexpr int FitPageChoice = -1;
constexpr int FitWidthChoice = -2;
// Offered in the zoom box, each with its own number as item data. Choosing "150 %" gives 150,
// which takeZoomFromBox turns into a zoom of 1.5.
constexpr int ZoomBoxPercents[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// Rounds the zoom to a whole percent in the same "N %" form as the box items, so 1.234 gives "123
// %" and 1.5 gives "150 %", which findText matches.
QString percentText(double zoom) {
    return QStringLiteral("%1 %").arg(qRound(zoom * 100));
}

// "150", "150 %", "150%" or "150％" as a zoom factor; 0 for anything else.
double parsePercent(QString text) {
    text = text.trimmed();
    if (text.endsWith(u'%') || text.endsWith(u'％'))
        text.chop(1);
    bool ok = false;
    const double percent = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(percent) ? percent / 100 : 0;
}

} // namespace

// The order matters. The view exists before the print controller and the commands that use it. The
// toolbar and status bar exist before anything updates them. The signal connections are made
// before setSource, so what setSource emits already reaches updateStatus.
PreviewWindow::PreviewWindow(std::unique_ptr<PageSource> pages, PreviewContext context,
                             QWidget* parent)
    : QMainWindow(parent), pages_(std::move(pages)), context_(std::move(context)) {
    setWindowTitle(QStringLiteral("Bingo"));
    // Maximising records the geometry it has as the one to restore to, so set that first.
    const QRect screenArea = screen()->availableGeometry();
    // Three quarters of the available area each way, centred. On a 1920×1040 available area the
    // restore geometry is 1440×780.
    QRect normal(0, 0, screenArea.width() * 3 / 4, screenArea.height() * 3 / 4);
    normal.moveCenter(screenArea.center());
    setGeometry(normal);
    // Set before showing, so that show() as well as showMaximized() opens it maximised.
    setWindowState(Qt::WindowMaximized);
    view_ = new PageView(this);
    setCentralWidget(view_);
    printController_ = new PrintController(*this, *view_, context_.reportError);
    createActions();
    createToolBar();
    createStatusBar();
    // Through the view, which has laid out the new pages by the time it tells.
    connect(view_, &PageView::currentPageChanged, this, &PreviewWindow::updateStatus);
    connect(view_, &PageView::pagesChanged, this, &PreviewWindow::updateStatus);
    connect(view_, &PageView::zoomChanged, this, &PreviewWindow::updateZoomChecks);
    connect(view_, &PageView::renderFailed, this, &PreviewWindow::renderFailed);
    // Only this first source's layout failures are connected here; loadFrom connects each source
    // it makes.
    connect(pages_.get(), &PageSource::failed, this, &PreviewWindow::layoutFailed);
    view_->setSource(pages_.get());
    view_->setFocus();
    // Every save, load and fallback print file is asked for through chooseFile_, and an empty path
    // means the operator chose none. setFileChooser can replace this dialog-based default.
    chooseFile_ = [this](QFileDialog::AcceptMode mode, const QString& name) {
        return askFileName(mode, name);
    };
    // Fills the zoom checks, zoom label and page status once, whether or not setSource emitted
    // anything.
    updateZoomChecks();
    updateStatus();
}

PreviewWindow::~PreviewWindow() {
    // The view lets go of the pages before they go.
    disconnect(view_, nullptr, this, nullptr);
    view_->setSource(nullptr);
}

PageSource& PreviewWindow::pages() const {
    return *pages_;
}

PageView& PreviewWindow::view() const {
    return *view_;
}

PrintController& PreviewWindow::printController() const {
    return *printController_;
}

void PreviewWindow::saveTo(const QString& path) {
    // A failure throws out of savePdf, so only a successful save remembers its folder for the next
    // file dialog.
    pages_->savePdf(path);
    lastDirectory_ = QFileInfo(path).absolutePath();
}

void PreviewWindow::loadFrom(const QString& path) {
    // Built first: if the constructor throws, the title, the view and the old pages are all left
    // as they were.
    auto loaded = std::make_unique<PdfPageSource>(path);
    lastDirectory_ = QFileInfo(path).absolutePath();
    // Read before loadedFile_ changes and then kept. A first title T becomes "T — a.pdf", and a
    // later load gives "T — b.pdf", not "T — a.pdf — b.pdf".
    const QString title = baseTitle();
    loadedFile_ = QFileInfo(path).fileName();
    baseTitle_ = title;
    setWindowTitle(title + QStringLiteral(" — ") + loadedFile_);
    // The view takes the new source while the old one still exists, so it never holds a pointer to
    // a deleted source.
    view_->setSource(loaded.get());
    connect(loaded.get(), &PageSource::failed, this, &PreviewWindow::layoutFailed);
    // Deleted from the event loop: the layout being replaced may be the code that is running
    // the event loop this command came from.
    std::exchange(pages_, std::move(loaded)).release()->deleteLater();
    // loadedFile_ is now set, so the progress label shows the file name instead of the layout
    // state.
    updateStatus();
    Q_EMIT pagesReplaced();
}

void PreviewWindow::setFileChooser(FileChooser chooser) {
    chooseFile_ = std::move(chooser);
}

void PreviewWindow::zoomToFit() {
    view_->setZoomMode(PageView::ZoomMode::FitPage);
    // Triggering the checked command unchecks it, though its zoom stays.
    updateZoomChecks();
}

void PreviewWindow::zoomTo100() {
    view_->setZoom(1.0);
    updateZoomChecks();
}

void PreviewWindow::zoomToWidth() {
    view_->setZoomMode(PageView::ZoomMode::FitWidth);
    updateZoomChecks();
}

void PreviewWindow::zoomIn() {
    // No check update is needed here: the view's zoomChanged already reaches updateZoomChecks.
    view_->zoomBy(1);
}

void PreviewWindow::zoomOut() {
    view_->zoomBy(-1);
}

void PreviewWindow::firstPage() {
    // The view counts pages from 0. updateStatus disables these four commands at the ends, so they
    // never step before the first page or past the last.
    view_->goToPage(0);
}

void PreviewWindow::previousPage() {
    view_->goToPage(view_->currentPage() - 1);
}

void PreviewWindow::nextPage() {
    view_->goToPage(view_->currentPage() + 1);
}

void PreviewWindow::lastPage() {
    view_->goToPage(view_->pageCount() - 1);
}

void PreviewWindow::printerSetup() {
    // There are three routes. A cancelled check does nothing. A print system that does not answer
    // gets a PDF file instead, kept in printFile_ for print(). Otherwise Qt's dialog edits the
    // shared printer() and drops any earlier file.
    if (!canPrint())
        return;
    const shell::PrintSystemCheck system = askPrintSystem();
    if (system.state == shell::PrintSystemState::Cancelled)
        return;
    if (system.state == shell::PrintSystemState::NotAnswering) {
        // Qt's printer dialog would wait minutes on the print system; a file needs none.
        statusBar()->showMessage(texts::printSystemDownChooseFile());
        const QString path =
            chooseFile_(QFileDialog::AcceptSave, baseTitle() + QStringLiteral(".pdf"));
        if (path.isEmpty())
            return;
        printFile_ = path;
        statusBar()->showMessage(texts::printingToFile(QFileInfo(path).fileName()), MessageMs);
        return;
    }
    QPrintDialog dialog(&printer(), this);
    dialog.setWindowTitle(texts::printerSetup());
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    // At least 1, so an empty source still gives the dialog the valid range 1..1.
    dialog.setMinMax(1, std::max(1, pages_->pageCount()));
    // The dialog only chooses here; printing is the toolbar's other command.
    for (auto* buttons : dialog.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(texts::ok());
    }
    // Kept to tell whether the dialog switched queues.
    const QString printerBefore = printer().printerName();
    if (dialog.exec() != QDialog::Accepted)
        return;
    printFile_.clear();
    // Choosing another queue takes on its default sides; only a choice that differs from
    // that default is the operator's own.
    QPrinter& chosen = printer();
    // Suppose the operator switches to a queue whose default is long-edge duplex and leaves that
    // setting alone. Then duplex is reset to none. A duplex mode other than the new queue's
    // default is kept. File output is left untouched.
    if (chosen.printerName() != printerBefore && chosen.outputFormat() == QPrinter::NativeFormat &&
        chosen.duplex() == QPrinterInfo(chosen).defaultDuplexMode())
        chosen.setDuplex(QPrinter::DuplexNone);
    statusBar()->showMessage(texts::printingTo(chosen.printerName()), MessageMs);
}

void PreviewWindow::print() {
    // Refused, disabled commands and a printing job all stop here. canPrint has already shown any
    // message that applies.
    if (!canPrint())
        return;
    // Refused is the starting value and shows no message, which covers the early returns in the
    // controller.
    PrintController::Outcome outcome = PrintController::Outcome::Refused;
    // A file chosen in printer setup wins over any printer.
    if (!printFile_.isEmpty()) {
        outcome = printController_->printToFile(*pages_, printFile_, baseTitle(), windowTitle());
    } else {
        // A printer that writes a file needs no print system; any other does, and so does
        // making the first printer, which asks the print system for its default queue.
        const bool toFile = printer_ && printer_->outputFormat() == QPrinter::PdfFormat &&
                            !printer_->outputFileName().isEmpty();
        if (!toFile && !printSystemReady())
            return;
        QPrinter& target = printer();
        // A native printer with no name means the print system offered no default queue.
        if (target.outputFormat() == QPrinter::NativeFormat && target.printerName().isEmpty()) {
            statusBar()->showMessage(texts::noDefaultPrinter());
            return;
        }
        // Names the job with the title without the file name, even after a load.
        target.setDocName(baseTitle());
        outcome = printController_->print(*pages_, target, windowTitle());
    }
    switch (outcome) {
    case PrintController::Outcome::Printed:
        statusBar()->showMessage(texts::sentToPrinter(), MessageMs);
        break;
    case PrintController::Outcome::Cancelled:
        statusBar()->showMessage(texts::printCancelled(), MessageMs);
        break;
    case PrintController::Outcome::Failed:
        statusBar()->showMessage(texts::printFailed(), MessageMs);
        break;
    case PrintController::Outcome::Refused:
        break;
    }
}

shell::PrintSystemCheck PreviewWindow::askPrintSystem() {
    // With no check supplied in the context, the print system counts as ready.
    if (!context_.askPrintSystem)
        return {shell::PrintSystemState::Ready, {}};
    return context_.askPrintSystem(this);
}

bool PreviewWindow::printSystemReady() {
    const shell::PrintSystemCheck system = askPrintSystem();
    QString why;
    // Cancelled returns quietly. A missing printer or a print system that does not answer gets a
    // "print failed" status that stays, plus a report giving the reason.
    switch (system.state) {
    case shell::PrintSystemState::Ready:
        return true;
    case shell::PrintSystemState::Cancelled:
        return false;
    case shell::PrintSystemState::NoPrinter:
        why = shell::messages::noPrinterInstalled();
        break;
    case shell::PrintSystemState::NotAnswering:
        why = shell::messages::printSystemNotAnswering(system.reason);
        break;
    }
    statusBar()->showMessage(texts::printFailed());
    if (context_.reportError)
        context_.reportError(why);
    return false;
}

void PreviewWindow::save() {
    const QString path =
        chooseFile_(QFileDialog::AcceptSave, windowTitle() + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    try {
        saveTo(path);
    } catch (const std::exception& error) {
        reportFailure(&texts::cannotSaveHeadline, path, error);
        return;
    }
    const QString name = QFileInfo(path).fileName();
    // Saving is allowed before layout finishes. The message tells whether the file holds all
    // pages, the pages laid out before a failure, or the pages laid out so far.
    if (pages_->isComplete())
        statusBar()->showMessage(texts::saved(name), MessageMs);
    else if (!pages_->failure().isEmpty())
        statusBar()->showMessage(texts::savedLayoutFailed(name, pages_->pageCount()), MessageMs);
    else
        statusBar()->showMessage(texts::savedLayoutUnfinished(name, pages_->pageCount()),
                                 MessageMs);
}

void PreviewWindow::load() {
    const QString path = chooseFile_(QFileDialog::AcceptOpen, {});
    if (path.isEmpty())
        return;
    try {
        // Any exception, including the shell::Error a PdfPageSource throws, is reported, and the
        // old pages stay shown.
        loadFrom(path);
    } catch (const std::exception& error) {
        reportFailure(&texts::cannotLoadHeadline, path, error);
        return;
    }
    statusBar()->showMessage(texts::loaded(QFileInfo(path).fileName()), MessageMs);
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    if (printController_->isPrinting()) {
        // Printing runs inside this window's command; it stops at the next page, then closes.
        printController_->closeWhenDone();
        event->ignore();
        return;
    }
    // closed is emitted only when the base class accepted the close, never while printing holds
    // the close back.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT closed();
}

void PreviewWindow::createActions() {
    // Each command is created once and added to the window. The three zoom commands form an
    // ExclusiveOptional group, so at most one is checked and none may be, as with a typed 137 %.
    const auto key = [](QKeyCombination combination) { return QKeySequence(combination); };
    zoomFit_ = addCommand("actionZoomFit", previewIcon(PreviewIcon::ZoomFit), texts::zoomFit(), {},
                          &PreviewWindow::zoomToFit);
    zoom100_ = addCommand("actionZoom100", previewIcon(PreviewIcon::Zoom100), texts::zoom100(),
                          {key(Qt::ControlModifier | Qt::Key_0)}, &PreviewWindow::zoomTo100);
    zoomWidth_ = addCommand("actionZoomWidth", previewIcon(PreviewIcon::ZoomWidth),
                            texts::zoomWidth(), {}, &PreviewWindow::zoomToWidth);
    auto* zoomGroup = new QActionGroup(this);
    zoomGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* zoom : {zoomFit_, zoom100_, zoomWidth_}) {
        zoom->setCheckable(true);
        zoomGroup->addAction(zoom);
    }
    // Shifted or not, and on the keypad, whatever the keyboard makes of plus and minus.
    zoomIn_ = addCommand("actionZoomIn", {}, texts::zoomIn(),
                         {key(Qt::ControlModifier | Qt::Key_Plus),
                          key(Qt::ControlModifier | Qt::Key_Equal),
                          key(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
                         &PreviewWindow::zoomIn);
    zoomOut_ = addCommand("actionZoomOut", {}, texts::zoomOut(),
                          {key(Qt::ControlModifier | Qt::Key_Minus),
                           key(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
                          &PreviewWindow::zoomOut);
    firstPage_ =
        addCommand("actionFirstPage", previewIcon(PreviewIcon::FirstPage), texts::firstPage(),
                   {key(Qt::Key_Home), key(Qt::ControlModifier | Qt::Key_PageUp),
                    key(Qt::ControlModifier | Qt::Key_Home)},
                   &PreviewWindow::firstPage);
    previousPage_ =
        addCommand("actionPreviousPage", previewIcon(PreviewIcon::PreviousPage),
                   texts::previousPage(), {key(Qt::Key_PageUp)}, &PreviewWindow::previousPage);
    nextPage_ = addCommand("actionNextPage", previewIcon(PreviewIcon::NextPage), texts::nextPage(),
                           {key(Qt::Key_PageDown)}, &PreviewWindow::nextPage);
    lastPage_ = addCommand("actionLastPage", previewIcon(PreviewIcon::LastPage), texts::lastPage(),
                           {key(Qt::Key_End), key(Qt::ControlModifier | Qt::Key_PageDown),
                            key(Qt::ControlModifier | Qt::Key_End)},
                           &PreviewWindow::lastPage);
    printerSetup_ = addCommand("actionPrinterSetup", previewIcon(PreviewIcon::PrinterSetup),
                               texts::printerSetup(), {}, &PreviewWindow::printerSetup);
    print_ = addCommand("actionPrint", previewIcon(PreviewIcon::Print), texts::print(),
                        {key(Qt::ControlModifier | Qt::Key_P)}, &PreviewWindow::print);
    save_ = addCommand("actionSave", previewIcon(PreviewIcon::Save), texts::save(),
                       {key(Qt::ControlModifier | Qt::Key_S)}, &PreviewWindow::save);
    load_ = addCommand("actionLoad", previewIcon(PreviewIcon::Load), texts::load(),
                       {key(Qt::ControlModifier | Qt::Key_O)}, &PreviewWindow::load);
    // No member command: it calls QWidget::close, so closeEvent decides whether closing happens
    // now or after printing.
    close_ = addCommand("actionClose", previewIcon(PreviewIcon::Close), texts::close(),
                        {key(Qt::Key_Escape)}, nullptr);
    connect(close_, &QAction::triggered, this, &QWidget::close);
}

QAction* PreviewWindow::addCommand(const char* name, const QIcon& icon, const QString& text,
                                   const QList<QKeySequence>& keys,
                                   void (PreviewWindow::*command)()) {
    // Added to the window itself, so the shortcuts work even for zoom in and zoom out, which never
    // appear on the toolbar. The tool tip is the text followed by the keys in brackets.
    auto* action = new QAction(icon, text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setToolTip(keys.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, keyList(keys)));
    // A null command leaves the connection to the caller, as close_ does.
    if (command)
        connect(action, &QAction::triggered, this, command);
    addAction(action);
    return action;
}

void PreviewWindow::createToolBar() {
    QToolBar* tools = addToolBar(texts::toolBar());
    tools->setObjectName(QStringLiteral("previewToolBar"));
    tools->setMovable(false);
    tools->setIconSize(QSize(24, 24));
    tools->addActions({zoomFit_, zoom100_, zoomWidth_});

    zoomBox_ = new QComboBox(tools);
    zoomBox_->setObjectName(QStringLiteral("zoomBox"));
    zoomBox_->setToolTip(texts::zoomBoxTip());
    zoomBox_->setEditable(true);
    // Typed text never becomes a new item; only the preset percentages and the two fit choices
    // stay in the list.
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    // Completing a typed "1" to "100 %" would turn 12 into 125 %.
    zoomBox_->setCompleter(nullptr);
    for (const int percent : ZoomBoxPercents)
        zoomBox_->addItem(QStringLiteral("%1 %").arg(percent), percent);
    zoomBox_->addItem(texts::zoomFit(), FitPageChoice);
    zoomBox_->addItem(texts::zoomWidth(), FitWidthChoice);
    // All eleven items show at once without scrolling.
    zoomBox_->setMaxVisibleItems(zoomBox_->count());
    zoomBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tools->addWidget(zoomBox_);
    // Bound to the view, so that they end with it: the window's teardown deletes the view
    // before the box, which may still lose the focus then.
    connect(zoomBox_, &QComboBox::activated, view_,
            [this](int item) { takeZoomFromBox(zoomBox_->itemText(item)); });
    connect(zoomBox_->lineEdit(), &QLineEdit::returnPressed, view_,
            [this] { takeZoomFromBox(zoomBox_->currentText()); });
    // Text left unfinished when the focus moves on is not a zoom.
    connect(zoomBox_->lineEdit(), &QLineEdit::editingFinished, view_, [this] { showZoomInBox(); });
    connect(view_, &PageView::zoomChanged, this, &PreviewWindow::showZoomInBox);
    showZoomInBox();
    tools->addSeparator();
    tools->addActions({firstPage_, previousPage_});

    auto* pageBox = new QWidget(tools);
    auto* layout = new QHBoxLayout(pageBox);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(new QLabel(texts::pageBoxBefore(), pageBox));
    pageBox_ = new QSpinBox(pageBox);
    pageBox_->setObjectName(QStringLiteral("pageBox"));
    pageBox_->setToolTip(texts::pageBoxTip());
    // valueChanged fires only on Enter or when focus leaves the box. Typing "12" then goes to page
    // 12 rather than to page 1 first.
    pageBox_->setKeyboardTracking(false);
    pageBox_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    pageBox_->setAlignment(Qt::AlignRight);
    // Wide enough for five digits plus 12 pixels of room.
    pageBox_->setMinimumWidth(pageBox_->fontMetrics().horizontalAdvance(QStringLiteral("99999")) +
                              12);
    layout->addWidget(pageBox_);
    pageBoxCount_ = new QLabel(pageBox);
    layout->addWidget(pageBoxCount_);
    tools->addWidget(pageBox);
    // The box counts from 1 and the view from 0. Focus goes back to the pages so the page keys
    // work at once.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int page) {
        view_->goToPage(page - 1);
        view_->setFocus();
    });

    // Tab from the pages still reaches the page box first, as before there was a zoom box.
    setTabOrder(view_, pageBox_);
    setTabOrder(pageBox_, zoomBox_);

    tools->addActions({nextPage_, lastPage_});
    tools->addSeparator();
    tools->addActions({printerSetup_, print_});
    tools->addSeparator();
    tools->addActions({save_, load_});
    tools->addSeparator();
    tools->addAction(close_);
}

void PreviewWindow::createStatusBar() {
    // Parented to the window; addPermanentWidget places them in the status bar.
    pageStatus_ = new QLabel(this);
    pageStatus_->setObjectName(QStringLiteral("pageStatus"));
    progressStatus_ = new QLabel(this);
    progressStatus_->setObjectName(QStringLiteral("progressStatus"));
    zoomStatus_ = new QLabel(this);
    zoomStatus_->setObjectName(QStringLiteral("zoomStatus"));
    // Permanent, so that passing messages on the left never hide them.
    statusBar()->addPermanentWidget(pageStatus_);
    statusBar()->addPermanentWidget(progressStatus_);
    statusBar()->addPermanentWidget(zoomStatus_);
}

void PreviewWindow::updateStatus() {
    const int count = view_->pageCount();
    // With pages, the current page counts from 1. With none, page is 0, so the box range below
    // becomes 0..0 and all four page commands are disabled.
    const int page = count > 0 ? view_->currentPage() + 1 : 0;
    pageStatus_->setText(texts::pageOf(page, count));
    const bool complete = pages_->isComplete();
    const QString failure = pages_->failure();
    if (!loadedFile_.isEmpty())
        progressStatus_->setText(texts::showingFile(loadedFile_));
    else if (!failure.isEmpty())
        progressStatus_->setText(texts::layoutFailedStatus(failure));
    else
        progressStatus_->setText(complete ? texts::layoutComplete()
                                          : texts::layoutProgress(pages_->progressPercent()));
    progressStatus_->setToolTip(failure);
    {
        // setValue would otherwise emit valueChanged and send the view to the page it is already
        // on.
        const QSignalBlocker quiet(pageBox_);
        pageBox_->setRange(std::min(1, count), count);
        pageBox_->setValue(page);
        pageBox_->setEnabled(count > 1);
    }
    pageBoxCount_->setText(texts::pageBoxAfter(count));
    firstPage_->setEnabled(page > 1);
    previousPage_->setEnabled(page > 1);
    // Example: 3 pages with page 1 showing enables next and last and disables first and previous.
    nextPage_->setEnabled(page < count);
    lastPage_->setEnabled(page < count);
    // Printing and printer setup need the whole layout; canPrint checks the same thing again when
    // a command runs.
    printerSetup_->setEnabled(complete);
    print_->setEnabled(complete);
}

void PreviewWindow::updateZoomChecks() {
    const PageView::ZoomMode mode = view_->zoomMode();
    zoomFit_->setChecked(mode == PageView::ZoomMode::FitPage);
    zoomWidth_->setChecked(mode == PageView::ZoomMode::FitWidth);
    // Checked only for a fixed zoom of 1.0, compared with qFuzzyCompare so a computed 0.9999999
    // still counts.
    zoom100_->setChecked(mode == PageView::ZoomMode::Fixed && qFuzzyCompare(view_->zoom(), 1.0));
    zoomStatus_->setText(texts::zoomStatus(qRound(view_->zoom() * 100)));
}

void PreviewWindow::showZoomInBox() {
    // A zoom of 1.5 selects the "150 %" item. A zoom of 1.37 gives "137 %", which matches no item,
    // so the index becomes -1 and only the edit text shows it.
    const QString text = percentText(view_->zoom());
    const QSignalBlocker quiet(zoomBox_);
    // The item for the zoom, or none, so that the box finds nothing to activate in its text.
    zoomBox_->setCurrentIndex(zoomBox_->findText(text));
    zoomBox_->setEditText(text);
}

void PreviewWindow::takeZoomFromBox(const QString& text) {
    const QString wanted = text.trimmed();
    // The cases are checked in order: the text already shown, a list item's text, then a typed
    // percentage. A typed value outside MinZoom..MaxZoom is dropped, and showZoomInBox puts the
    // current zoom back in the box.
    if (wanted == percentText(view_->zoom())) {
        // Taking back the rounded percentage the box shows would move the zoom, or leave a fit.
    } else if (const int item = zoomBox_->findText(wanted); item >= 0) {
        const int choice = zoomBox_->itemData(item).toInt();
        if (choice == FitPageChoice)
            zoomToFit();
        else if (choice == FitWidthChoice)
            zoomToWidth();
        else
            view_->setZoom(choice / 100.0);
    } else if (const double zoom = parsePercent(wanted);
               zoom >= PageView::MinZoom && zoom <= PageView::MaxZoom) {
        view_->setZoom(zoom);
    }
    showZoomInBox();
    view_->setFocus();
}

bool PreviewWindow::canPrint() {
    // A failed layout shows a status message that stays. An unfinished layout or a running print
    // refuses without one.
    if (!pages_->failure().isEmpty()) {
        statusBar()->showMessage(texts::layoutNotFinishedNoPrint(pages_->pageCount()));
        return false;
    }
    return pages_->isComplete() && !printController_->isPrinting();
}

QPrinter& PreviewWindow::printer() {
    // A printer made while none was installed writes to no file; make it again.
    if (!printer_ ||
        (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty())) {
        // Made on first use, or again after a PDF printer without an output file was made when no
        // queue was installed.
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The queue's own defaults (two-sided on many office printers) do not apply.
        shell::applyReportPrinterSettings(*printer_);
        // The page size is given short side first, with the orientation set separately. A first
        // page of 297×210 mm gives a 210×297 size and landscape.
        if (pages_->pageCount() > 0) {
            const QSizeF mm = pages_->pageSizeMm(0);
            printer_->setPageSize(QPageSize(
                QSizeF(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height())),
                QPageSize::Millimeter));
            printer_->setPageOrientation(mm.width() > mm.height() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
        }
    }
    return *printer_;
}

QString PreviewWindow::askFileName(QFileDialog::AcceptMode mode, const QString& name) {
    const bool saving = mode == QFileDialog::AcceptSave;
    // Starts in the folder of the last save or load, and otherwise in the documents folder.
    QString directory = lastDirectory_;
    if (directory.isEmpty())
        directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(this, saving ? texts::saveDialogTitle() : texts::loadDialogTitle(),
                       directory, saving ? texts::pdfFilter() : texts::pdfOrAnyFilter());
    dialog.setAcceptMode(mode);
    if (saving) {
        // A save with a typed name that has no suffix gets ".pdf"; a load accepts only an existing
        // file.
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.selectFile(name);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString PreviewWindow::baseTitle() const {
    // The title without a loaded file's name. Before any load it is simply the window title.
    return baseTitle_.isEmpty() ? windowTitle() : baseTitle_;
}

void PreviewWindow::reportFailure(Headline headline, const QString& path,
                                  const std::exception& error) {
    // For a failure without shell::Error's file name, the message is the headline with the native
    // path, a line break, then the reason.
    const QString reason = shell::messages::failureOf(error);
    // Our own errors about a file already name it; others get a headline that does.
    const auto* ours = dynamic_cast<const shell::Error*>(&error);
    const QString message =
        ours != nullptr && !ours->file().isEmpty()
            ? reason
            : headline(QDir::toNativeSeparators(path)) + QLatin1Char('\n') + reason;
    if (context_.reportError)
        context_.reportError(message);
}

void PreviewWindow::layoutFailed(const QString& message) {
    // The status is refreshed first, so the failure shows in the status bar even if no reportError
    // is set.
    updateStatus();
    if (context_.reportError)
        context_.reportError(message);
}

void PreviewWindow::renderFailed(const QString& message) {
    // One box for a page source that cannot render, not one per page in view.
    if (renderFailureShown_)
        return;
    renderFailureShown_ = true;
    if (context_.reportError)
        context_.reportError(message);
}

} // namespace bingo::preview
