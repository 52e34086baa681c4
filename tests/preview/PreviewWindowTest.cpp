/*
 * Drives a real PreviewWindow through its actions, keys, wheel events and file and print commands,
 * and checks what the page view, status labels and error path show afterwards. The
 * PreviewWindowTest fixture opens the window on a PreviewTestPages object and keeps a QPointer to
 * both, so a test can see when either is deleted. Every error message and every print-system query
 * goes through the PreviewContext the fixture builds, which records them for the assertions. The
 * file and print tests derive from the fixture and add a temporary directory, plus a test PDF or a
 * QPrinter writing to PDF.
 */
#include "preview/PreviewWindow.h"

#include "preview/PageView.h"
#include "preview/PrintController.h"
#include "tests/preview/PreviewTestPages.h"
#include "tests/preview/PreviewTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>

namespace bingo::preview {
namespace {

using test::PreviewTestPages;

class PreviewWindowTest : public ::testing::Test {
  protected:
    // The window may already be gone, since its closed signal is wired to deleteLater; QPointer
    // then reads null. Flushing DeferredDelete destroys a still-open window before the next test
    // builds its own.
    void TearDown() override {
        if (window) {
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    /// Opens the preview on fake pages, as the report does, and waits until it shows them.
    PreviewTestPages& open(std::unique_ptr<PreviewTestPages> made) {
        // The reference is taken before the unique_ptr is moved into the window, which owns the
        // pages from then on.
        PreviewTestPages& fake = *made;
        // Kept as a QPointer so tests can check that the window or a load has destroyed these
        // pages.
        pages = made.get();
        window = new PreviewWindow(std::move(made), context());
        // As the report does: the window's owner deletes it once it has closed.
        QObject::connect(window, &PreviewWindow::closed, window, &QObject::deleteLater);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        // Waits for pending renders, so counts such as renderCalls reflect what is on screen.
        settle();
        return fake;
    }
    PreviewTestPages& open(int count) { return open(std::make_unique<PreviewTestPages>(count)); }

    /// Lets the view render what it shows.
    void settle() {
        QCoreApplication::processEvents();
        // processEvents alone may leave a queued render; qWaitFor polls until the view reports
        // none pending or the wait times out.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !view().isRenderPending(); }));
    }

    // The first callback is the error path; the second answers the print-system check. Both
    // capture this, so the context must not outlive the fixture.
    PreviewContext context() {
        return {[this](const QString& message) {
                    errors.push_back(message);
                    // Latches true if any error arrives while a modal widget, such as a print
                    // progress dialog, is still up.
                    shownOverADialog = shownOverADialog || QApplication::activeModalWidget();
                },
                [this](QWidget*) {
                    // Counts every query so tests can tell whether a print asked the print system,
                    // and how many times.
                    ++printSystemAsked;
                    return printSystem;
                }};
    }

    PageView& view() { return window->view(); }
    // Commands are found by objectName; a missing one fails the test with its name.
    QAction& action(const char* name) {
        auto* found = window->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    QString status(const char* label) {
        return window->findChild<QLabel*>(QLatin1String(label))->text();
    }
    // A4 is 210 mm wide, converted at the view's logical DPI; at 96 DPI that is 210 × 96 / 25.4 ≈
    // 793.7, rounded to 794 px.
    int realPageWidth() { return qRound(210 * view().logicalDpiX() / 25.4); }
    // The space a page can use: the viewport less PageView::Gap on each side.
    int shownWidth() { return view().viewport()->width() - 2 * PageView::Gap; }
    int shownHeight() { return view().viewport()->height() - 2 * PageView::Gap; }

    QPointer<PreviewWindow> window;
    QPointer<PreviewTestPages> pages;
    std::vector<QString> errors; // what went to the error path
    bool shownOverADialog = false;
    // Defaults to a ready print system, so printing is allowed unless a test changes it.
    shell::PrintSystemCheck printSystem{shell::PrintSystemState::Ready, {}};
    int printSystemAsked = 0;
};

TEST_F(PreviewWindowTest, OpensMaximisedAtRealSizeOnTheFirstPage) {
    open(30);
    EXPECT_EQ(window->windowTitle(), "Bingo");
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(view().zoom(), 1.0);
    // At zoom 1.0 a page is drawn at its physical width on this screen.
    EXPECT_EQ(view().pageRect(0).width(), realPageWidth());
    EXPECT_EQ(view().currentPage(), 0);
    EXPECT_EQ(view().verticalScrollBar()->value(), 0);
    // The page label counts from 1 while currentPage() counts from 0.
    EXPECT_EQ(status("pageStatus"), "第 1 頁，共 30 頁");
    EXPECT_EQ(status("progressStatus"), "排版完成 100 %");
    EXPECT_TRUE(action("actionZoom100").isChecked());
}

TEST_F(PreviewWindowTest, EveryCommandHasAPictureAndATooltip) {
    open(3);
    for (const char* name :
         {"actionZoomFit", "actionZoom100", "actionZoomWidth", "actionFirstPage",
          "actionPreviousPage", "actionNextPage", "actionLastPage", "actionPrinterSetup",
          "actionPrint", "actionSave", "actionLoad", "actionClose"}) {
        EXPECT_FALSE(action(name).icon().isNull()) << name;
        EXPECT_FALSE(action(name).toolTip().isEmpty()) << name;
    }
    EXPECT_EQ(action("actionPreviousPage").toolTip(), "上一頁 (PgUp)");
}

TEST_F(PreviewWindowTest, KeysMoveThroughThePages) {
    open(30);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    // Each row is applied to the page reached by the row before. PageDown on the last page and
    // PageUp on the first stay put. Ctrl+PageDown and Ctrl+PageUp jump to the last and first page,
    // like Ctrl+End and Ctrl+Home.
    const Step steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 1},  {Qt::Key_PageDown, Qt::NoModifier, 2},
        {Qt::Key_PageUp, Qt::NoModifier, 1},    {Qt::Key_End, Qt::NoModifier, 29},
        {Qt::Key_PageDown, Qt::NoModifier, 29}, {Qt::Key_Home, Qt::NoModifier, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 0},    {Qt::Key_End, Qt::ControlModifier, 29},
        {Qt::Key_Home, Qt::ControlModifier, 0}, {Qt::Key_PageDown, Qt::ControlModifier, 29},
        {Qt::Key_PageUp, Qt::NoModifier, 28},   {Qt::Key_PageUp, Qt::ControlModifier, 0},
    };
    for (const Step& step : steps) {
        QTest::keyClick(&view(), step.key, step.modifiers);
        // Turns the key and modifiers into readable text, such as "Ctrl+End", for failure
        // messages.
        const QString key = QKeySequence(step.key | step.modifiers).toString();
        EXPECT_EQ(view().currentPage(), step.page) << key.toStdString();
        // The current page must also be scrolled into view, not merely chosen.
        const auto [first, last] = view().visiblePages();
        EXPECT_LE(first, step.page) << key.toStdString();
        EXPECT_GE(last, step.page) << key.toStdString();
        EXPECT_EQ(status("pageStatus"), QStringLiteral("第 %1 頁，共 30 頁").arg(step.page + 1));
    }
}

TEST_F(PreviewWindowTest, ScrollingMakesThePageInTheMiddleCurrent) {
    open(30);
    // A delta of -120 is one wheel notch downward with no modifier, so it scrolls rather than
    // zooms.
    QWheelEvent down(QPointF(100, 100), view().viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sends notches until page index 3 becomes current. This only ends if scrolling moves the
    // current page forward.
    while (view().currentPage() < 3)
        QApplication::sendEvent(view().viewport(), &down);
    EXPECT_EQ(view().zoom(), 1.0);
    // The middle of the viewport in content coordinates: scroll offset plus half the viewport
    // height.
    const int middle = view().verticalScrollBar()->value() + view().viewport()->height() / 2;
    // Page 3's top may sit up to one Gap below the middle, because the middle can fall in the gap
    // above the page.
    EXPECT_LE(view().pageRect(3).top(), middle + PageView::Gap);
    EXPECT_GE(view().pageRect(3).bottom(), middle);
    EXPECT_EQ(status("pageStatus"), "第 4 頁，共 30 頁");
}

TEST_F(PreviewWindowTest, PageBoxJumpsToTheTypedPage) {
    open(30);
    auto* box = window->findChild<QSpinBox*>("pageBox");
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "17");
    // Typing the digits alone must not move the view; only Return commits.
    EXPECT_EQ(view().currentPage(), 0) << "jumps on Enter, not on every digit";
    QTest::keyClick(box, Qt::Key_Return);
    // The box is 1-based, so 17 selects page index 16.
    EXPECT_EQ(view().currentPage(), 16);
    EXPECT_EQ(view().visiblePages().first, 16);
    QTest::keyClick(&view(), Qt::Key_PageDown);
    // After PageDown to index 17, the box shows 18, the 1-based page.
    EXPECT_EQ(box->value(), 18);
}

TEST_F(PreviewWindowTest, ZoomCommandsScaleThePages) {
    open(30);
    const QRect real = view().pageRect(0);

    action("actionZoomWidth").trigger();
    EXPECT_EQ(view().zoomMode(), PageView::ZoomMode::FitWidth);
    EXPECT_NEAR(view().pageRect(0).width(), shownWidth(), 1);
    // A maximum of 0 means the width fit leaves nothing to scroll sideways.
    EXPECT_EQ(view().horizontalScrollBar()->maximum(), 0);

    action("actionZoomFit").trigger();
    EXPECT_EQ(view().zoomMode(), PageView::ZoomMode::FitPage);
    const QRect fit = view().pageRect(0);
    EXPECT_LE(fit.width(), shownWidth());
    EXPECT_LE(fit.height(), shownHeight());
    // A fit page touches the shown width or the shown height, to within a pixel of rounding.
    EXPECT_TRUE(std::abs(fit.width() - shownWidth()) <= 1 ||
                std::abs(fit.height() - shownHeight()) <= 1);
    // A4 is 297 × 210 mm, so the fitted page keeps a height-to-width ratio of about 1.414.
    EXPECT_NEAR(double(fit.height()) / fit.width(), 297.0 / 210.0, 0.01);

    action("actionZoom100").trigger();
    EXPECT_EQ(view().zoom(), 1.0);
    EXPECT_EQ(view().pageRect(0).size(), real.size());
    EXPECT_EQ(view().zoomMode(), PageView::ZoomMode::Fixed);
}

TEST_F(PreviewWindowTest, FitToPageShowsTheCurrentPageWholeAndFollowsResizing) {
    open(30);
    QTest::keyClick(&view(), Qt::Key_PageDown);
    QTest::keyClick(&view(), Qt::Key_PageDown);
    action("actionZoomFit").trigger();
    EXPECT_EQ(view().currentPage(), 2);
    // The viewport rectangle moved by the scroll offsets is the part of the content on screen;
    // page 2 must lie wholly inside it.
    const QRect shown = view().viewport()->rect().translated(view().horizontalScrollBar()->value(),
                                                             view().verticalScrollBar()->value());
    EXPECT_TRUE(shown.contains(view().pageRect(2)));

    // The window leaves the maximised state first, so that resize() takes effect.
    window->setWindowState(Qt::WindowNoState);
    window->resize(500, 900);
    // Lets the resize reach the view before the fitted page is measured again.
    QCoreApplication::processEvents();
    EXPECT_LE(view().pageRect(2).width(), shownWidth());
    EXPECT_LE(view().pageRect(2).height(), shownHeight());
    EXPECT_EQ(view().zoomMode(), PageView::ZoomMode::FitPage);
}

TEST_F(PreviewWindowTest, CtrlWheelZoomsAndKeepsThePointUnderTheMouse) {
    open(30);
    const QPointF at(200, 150);
    // Where the mouse is, as a fraction of the first page's width and height.
    const auto underMouse = [&] {
        const QRect page = view().pageRect(0);
        const QPointF content = at + QPointF(view().horizontalScrollBar()->value(),
                                             view().verticalScrollBar()->value());
        return QPointF((content.x() - page.x()) / page.width(),
                       (content.y() - page.y()) / page.height());
    };
    const QPointF before = underMouse();
    // A +120 delta with Ctrl is one notch of zoom in; the assertions below expect one notch to
    // multiply the zoom by 1.2.
    QWheelEvent in(at, view().viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view().viewport(), &in);
    EXPECT_NEAR(view().zoom(), 1.2, 1e-9);
    EXPECT_FALSE(action("actionZoom100").isChecked());
    EXPECT_EQ(status("zoomStatus"), "縮放 120 %");
    const QPointF after = underMouse();
    EXPECT_NEAR(after.x(), before.x(), 0.005);
    EXPECT_NEAR(after.y(), before.y(), 0.005);
}

TEST_F(PreviewWindowTest, PrintAndPrinterSetUpWaitForTheWholeLayout) {
    // The layout moves forward only when step() is called, so each state of an unfinished layout
    // can be checked in turn.
    PreviewTestPages& fake = open(std::make_unique<PreviewTestPages>(12, 5));
    const auto enabled = [this] {
        return std::pair(action("actionPrint").isEnabled(),
                         action("actionPrinterSetup").isEnabled());
    };
    // Before the first step there are no pages, and both print commands are disabled.
    EXPECT_EQ(enabled(), std::pair(false, false));
    EXPECT_EQ(status("pageStatus"), "第 0 頁，共 0 頁");
    fake.step();
    EXPECT_EQ(enabled(), std::pair(false, false));
    EXPECT_EQ(status("pageStatus"), "第 1 頁，共 5 頁");
    EXPECT_EQ(status("progressStatus"), "排版中 41 %");
    // Ctrl+P during the layout must not reach print, even though the shortcut exists.
    QTest::keyClick(&view(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(fake.printCalls, 0);
    fake.step();
    fake.step();
    // Two more steps complete the layout; only then do both commands become enabled, and the
    // labels show the final page count.
    EXPECT_EQ(enabled(), std::pair(true, true));
    EXPECT_EQ(status("pageStatus"), "第 1 頁，共 12 頁");
    EXPECT_EQ(status("progressStatus"), "排版完成 100 %");
}

struct PrintSystemAnswer {
    const char* name;
    shell::PrintSystemCheck check;
    // An empty string means the answer must reach the error path with nothing at all.
    QString error; // what the error box says; "" for nothing
};

// gtest calls this to print a parameter, so failures name the case instead of dumping bytes.
void PrintTo(const PrintSystemAnswer& answer, std::ostream* os) {
    *os << answer.name;
}

class PrintSystemTest : public PreviewWindowTest,
                        public ::testing::WithParamInterface<PrintSystemAnswer> {};

// A print to a printer asks the print system first; without an answer or a printer it says
// which of the two it is and prints nothing, and the operator can still print to a file.
TEST_P(PrintSystemTest, PrintingToAPrinterSaysWhyNotAndAFileStillWorks) {
    // The answer is set before open(), because the context's lambda reads the fixture field each
    // time it is asked.
    printSystem = GetParam().check;
    PreviewTestPages& fake = open(4);
    QTest::keyClick(&view(), Qt::Key_PageDown);
    QTest::keyClick(&view(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printSystemAsked, 1);
    EXPECT_EQ(fake.printCalls, 0);
    // A refused print leaves the view where it was, on the page reached by PageDown.
    EXPECT_EQ(view().currentPage(), 1);
    EXPECT_EQ(errors, GetParam().error.isEmpty() ? std::vector<QString>{}
                                                 : std::vector<QString>{GetParam().error});
    // Only the NotAnswering case goes on to check that printing to a file still works.
    if (GetParam().check.state != shell::PrintSystemState::NotAnswering)
        return;

    // Set-up offers a file instead of Qt's printer dialog, and the print goes there.
    QTemporaryDir dir;
    const QString file = dir.filePath("cards.pdf");
    // Replaces the file dialog; the chooser must be asked in save mode, and it returns the PDF
    // path in the temporary directory.
    window->setFileChooser([&](QFileDialog::AcceptMode mode, const QString&) {
        EXPECT_EQ(mode, QFileDialog::AcceptSave);
        return file;
    });
    window->printerSetup();
    EXPECT_EQ(window->statusBar()->currentMessage(), "將列印到檔案「cards.pdf」。");
    window->print();
    EXPECT_EQ(fake.printCalls, 1);
    // printSystemAsked was 1 after the refused Ctrl+P, so 2 shows that the file print queried once
    // more.
    EXPECT_EQ(printSystemAsked, 2) << "printing to the file asked the print system again";
    // A non-empty file shows that the pages were written to it.
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    EXPECT_EQ(window->statusBar()->currentMessage(), "已送往印表機。");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PrintSystemTest,
    ::testing::Values(
        PrintSystemAnswer{
            "NoPrinter",
            {shell::PrintSystemState::NoPrinter, {}},
            "沒有安裝印表機，無法送到印表機。要印出彩卷，可在「印表機設定」改為列印到 "
            "PDF 檔案。"},
        PrintSystemAnswer{"NotAnswering",
                          {shell::PrintSystemState::NotAnswering, "列印系統「localhost」沒有回應"},
                          "列印系統沒有回應，無法送到印表機：列印系統「localhost」沒有回應。"
                          "要印出彩卷，可在「印表機設定」改為列印到 PDF 檔案。"},
        PrintSystemAnswer{"WaitStopped", {shell::PrintSystemState::Cancelled, {}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewWindowTest, NineThousandPagesRenderOnlyThePagesInView) {
    // 9999 pages, so any rendering or layout work that grows with the page count would show in the
    // counters.
    PreviewTestPages& fake = open(9999);
    const auto [first, last] = view().visiblePages();
    EXPECT_EQ(first, 0);
    // On opening, exactly the visible pages were rendered, at most two of them.
    EXPECT_EQ(fake.renderCalls, last - first + 1);
    EXPECT_LE(fake.renderCalls, 2);

    QTest::keyClick(&view(), Qt::Key_End);
    settle();
    EXPECT_EQ(view().currentPage(), 9998);
    EXPECT_TRUE(fake.rendered.count(9998));
    // renderCalls is cumulative, so at most four means End rendered at most two more pages and
    // skipped everything between.
    EXPECT_LE(fake.renderCalls, 4);

    action("actionZoomFit").trigger();
    settle();
    QTest::keyClick(&view(), Qt::Key_Home);
    settle();
    // Still cumulative: fitting and going Home add only a few renders, not one per page passed.
    EXPECT_LE(fake.renderCalls, 10);
    EXPECT_EQ(view().currentPage(), 0);
}

TEST_F(PreviewWindowTest, PagingThroughManyPagesKeepsTheCacheWithinItsBound) {
    PreviewTestPages& fake = open(100);
    // The cache's byte limit; it must hold after every PageDown.
    const qint64 limit = view().cache().limitBytes();
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(&view(), Qt::Key_PageDown);
        settle();
        // ASSERT stops at the first overflow and names the page reached, step + 2 in 1-based
        // terms.
        ASSERT_LE(view().cache().bytes(), limit) << "after page " << step + 2;
    }
    // At least one render for each of the 40 new pages.
    EXPECT_GE(fake.renderCalls, 40);
    // Fewer than 40 entries means that older pages were evicted to stay within the limit.
    EXPECT_LT(view().cache().size(), 40);
    // Going back a page finds it still kept, and renders nothing.
    const int before = fake.renderCalls;
    // PageUp returns to the page shown one step before, which is still cached and needs no render.
    QTest::keyClick(&view(), Qt::Key_PageUp);
    settle();
    EXPECT_EQ(fake.renderCalls, before);
}

TEST_F(PreviewWindowTest, PagesAppearAsTheLayoutMakesThem) {
    PreviewTestPages& fake = open(std::make_unique<PreviewTestPages>(40, 3));
    // The layout runs on its own from here; the wait below polls for completion.
    fake.startLayout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.isComplete(); }));
    settle();
    EXPECT_EQ(view().pageCount(), 40);
    EXPECT_EQ(view().currentPage(), 0);
    EXPECT_EQ(status("pageStatus"), "第 1 頁，共 40 頁");
    // Pages laid out while the view showed the first screen were not rendered; only what is
    // visible was.
    EXPECT_LE(fake.rendered.size(), 2u);
}

TEST_F(PreviewWindowTest, ClosingDuringTheLayoutDestroysTheLayout) {
    // 5000 pages so that the layout is still running when Escape closes the window.
    PreviewTestPages& fake = open(std::make_unique<PreviewTestPages>(5000, 2));
    QSignalSpy closed(window.data(), &PreviewWindow::closed);
    fake.startLayout();
    // Waits until some pages exist, and then requires the layout to be unfinished, so the close
    // really happens mid-layout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.pageCount() >= 10; }));
    ASSERT_FALSE(fake.isComplete());
    QTest::keyClick(&view(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    // The window deleted itself through deleteLater; flushing the deferred deletes lets the
    // QPointers show that the window and the pages it owned are both gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(pages.isNull());
}

class PreviewWindowFileTest : public PreviewWindowTest {
  protected:
    // Writes a three-page PDF, A4, A5, A4, that the file tests load. The A5 page lets them check
    // pages of different sizes.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath("saved.pdf");
        test::writeTestPdf(
            pdf, {QPageSize(QPageSize::A4), QPageSize(QPageSize::A5), QPageSize(QPageSize::A4)});
    }
    QTemporaryDir dir;
    QString pdf;
};

TEST_F(PreviewWindowFileTest, LoadingAPdfReplacesThePages) {
    open(30);
    // Counts pagesReplaced; one load must emit it once.
    QSignalSpy replaced(window.data(), &PreviewWindow::pagesReplaced);
    QTest::keyClick(&view(), Qt::Key_End);
    window->loadFrom(pdf);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(window->pages().pageCount(), 3);
    EXPECT_EQ(view().pageCount(), 3);
    // A load starts at the first page, even though the view was on the last.
    EXPECT_EQ(view().currentPage(), 0);
    EXPECT_EQ(status("pageStatus"), "第 1 頁，共 3 頁");
    // A loaded file is complete, so printing is enabled without a layout.
    EXPECT_TRUE(action("actionPrint").isEnabled());
    // The A5 page is shown smaller, centred like the others.
    EXPECT_LT(view().pageRect(1).width(), view().pageRect(0).width());
    EXPECT_NEAR(view().pageRect(1).center().x(), view().pageRect(0).center().x(), 1);
    // The replaced pages are deleted later; flushing DeferredDelete lets the pointer check below
    // see it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pages.isNull()) << "the pages before are gone";
    QTest::keyClick(&view(), Qt::Key_PageDown);
    EXPECT_EQ(view().currentPage(), 1);
}

TEST_F(PreviewWindowFileTest, ALoadedPdfIsSavedBackUnchanged) {
    open(2);
    window->loadFrom(pdf);
    const QString copy = dir.filePath("copy.pdf");
    window->saveTo(copy);
    // Byte-for-byte equality: saving a loaded PDF writes the same bytes it read.
    EXPECT_EQ(test::readAll(copy), test::readAll(pdf));
}

TEST_F(PreviewWindowFileTest, AFileThatIsNoPdfLeavesThePreviewAsItWas) {
    PreviewTestPages& fake = open(30);
    QTest::keyClick(&view(), Qt::Key_PageDown);
    const QString text = dir.filePath("notes.pdf");
    test::writeAll(text, "just some notes\n");
    // loadFrom reports a bad file by throwing, not through the error path; the message carries the
    // native form of the path.
    try {
        window->loadFrom(text);
        FAIL() << "loaded a text file";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("無法載入「%1」：這不是 PDF 檔案，或檔案已損毀。")
                      .arg(QDir::toNativeSeparators(text)));
    }
    // After the failed load the window still shows the same pages object, and the view is still on
    // page index 1.
    EXPECT_EQ(&window->pages(), &fake);
    EXPECT_EQ(view().pageCount(), 30);
    EXPECT_EQ(view().currentPage(), 1);
}

TEST_F(PreviewWindowFileTest, TheFileCommandsShowWhyTheyFailed) {
    PreviewTestPages& fake = open(30);
    const QString text = dir.filePath("notes.txt");
    test::writeAll(text, "just some notes\n");
    struct Case {
        Qt::Key key;
        QFileDialog::AcceptMode mode;
        QString path;
        QString reason;
    };
    // Ctrl+O picks a text file, which is not a PDF. Ctrl+S picks a path in a directory that does
    // not exist, so the save cannot be written.
    const Case cases[] = {
        {Qt::Key_O, QFileDialog::AcceptOpen, text, "不是 PDF 檔案"},
        {Qt::Key_S, QFileDialog::AcceptSave, dir.filePath("missing/Bingo.pdf"), "無法儲存"},
    };
    for (const Case& c : cases) {
        // Captures c by reference; the chooser is replaced on each pass, so it always checks the
        // current case.
        window->setFileChooser([&](QFileDialog::AcceptMode mode, const QString& name) {
            EXPECT_EQ(mode, c.mode);
            // Save suggests the name Bingo.pdf; open suggests none.
            EXPECT_EQ(name, mode == QFileDialog::AcceptSave ? "Bingo.pdf" : "");
            return c.path;
        });
        errors.clear();
        QTest::keyClick(&view(), c.key, Qt::ControlModifier);
        // The command reports through the error path exactly once, and the message names the path
        // and the reason.
        ASSERT_EQ(errors.size(), 1u) << "one failure shown once";
        const QString shown = errors.front();
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(c.path))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.reason)) << shown.toStdString();
        EXPECT_EQ(&window->pages(), &fake);
    }
    // The failed save must not create the missing directory.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

TEST_F(PreviewWindowFileTest, TheLoadCommandShowsTheChosenPdf) {
    open(30);
    // The chooser ignores the mode and returns the test PDF, so Ctrl+O loads it.
    window->setFileChooser([&](QFileDialog::AcceptMode, const QString&) { return pdf; });
    QTest::keyClick(&view(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(view().pageCount(), 3);
    EXPECT_EQ(window->statusBar()->currentMessage(), "已載入「saved.pdf」。");
    // The pages are a file's now, not the job's, and the window says so for as long as it shows
    // them.
    EXPECT_EQ(window->windowTitle(), "Bingo — saved.pdf");
    EXPECT_EQ(status("progressStatus"), "顯示檔案「saved.pdf」");
    window->loadFrom(pdf);
    // Loading again while a file is shown keeps a single file name in the title.
    EXPECT_EQ(window->windowTitle(), "Bingo — saved.pdf") << "a second file does not stack names";
}

TEST_F(PreviewWindowFileTest, ASaveThatFailsLeavesNoFile) {
    open(2);
    window->loadFrom(pdf);
    const QString blocker = dir.filePath("blocker");
    test::writeAll(blocker, "a file where a directory should be");
    // One target lies in a directory that does not exist; the other lies under a regular file used
    // as a directory. Both must throw and leave nothing behind.
    for (const QString& target : {dir.filePath("missing/out.pdf"), QString(blocker + "/out.pdf")}) {
        EXPECT_THROW(window->saveTo(target), std::runtime_error) << target.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    // Only the two files made by the test remain, so the failed saves left no partial or temporary
    // file in the directory.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList({"blocker", "saved.pdf"}));
}

// Printing from the preview, through its print controller, onto a PDF file.
class PreviewPrintTest : public PreviewWindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A PDF printer with an output file, so print runs with no print system involved.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("printed.pdf"));
    }
    PrintController::Outcome print(PreviewTestPages& fake) {
        // Calls the print controller directly, skipping the window's print command and its
        // print-system check.
        return window->printController().print(fake, printer, "Bingo");
    }

    QTemporaryDir dir;
    QPrinter printer;
};

TEST_F(PreviewPrintTest, APrintThatFailsPartWayIsReportedOnceAndTheViewRendersAgain) {
    PreviewTestPages& fake = open(6);
    // The printing of these pages throws at page 3; the message expected below is the one this
    // error carries.
    fake.failPrintAt = 3;
    bool pausedWhilePrinting = false;
    // whilePrinting is called as each page prints; the test acts during page 1.
    fake.whilePrinting = [&](int page) {
        if (page != 1)
            return;
        // The operator pages on while printing: the view renders nothing meanwhile.
        const int renders = fake.renderCalls;
        // Paging while the print runs: the view's current page changes, but renderCalls must stay
        // the same until the print ends.
        view().goToPage(4);
        QCoreApplication::processEvents();
        pausedWhilePrinting = fake.renderCalls == renders;
    };
    EXPECT_EQ(print(fake), PrintController::Outcome::Failed);
    // Three pages had printed when the failure came.
    EXPECT_EQ(fake.printedPages, 3);
    EXPECT_TRUE(pausedWhilePrinting);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(),
              QStringLiteral("發生未預期的錯誤，指令已中止（the printer ran out of paper）。"));
    // The error callback records whether a modal widget was active; false means the progress
    // dialog closed before the error was shown.
    EXPECT_FALSE(shownOverADialog) << "the progress window is gone before the error shows";
    EXPECT_FALSE(window->printController().isPrinting());
    settle();
    // After the print, settle() lets the view render page 4, which it skipped during the print.
    EXPECT_TRUE(fake.rendered.count(4)) << "rendering resumes after the print";
}

TEST_F(PreviewPrintTest, ACancelledPrintStopsAtThePageAndShowsNoError) {
    PreviewTestPages& fake = open(6);
    fake.whilePrinting = [](int page) {
        // Finds the print's progress dialog as the active modal widget and cancels it during page
        // 1.
        if (page == 1)
            if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
                progress->cancel();
    };
    EXPECT_EQ(print(fake), PrintController::Outcome::Cancelled);
    // Pages 0 and 1 are printed; the cancel stops the print before page 2.
    EXPECT_EQ(fake.printedPages, 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PreviewPrintTest, ClosingDuringAPrintStopsItAndClosesAfterwards) {
    PreviewTestPages& fake = open(6);
    QSignalSpy closed(window.data(), &PreviewWindow::closed);
    bool stillOpen = false;
    bool refusedSecondPrint = false;
    fake.whilePrinting = [&](int page) {
        if (page != 1)
            return;
        // Closing during the print does not close at once; the window stays visible until the
        // print stops.
        window->close();
        stillOpen = window->isVisible();
        // A second print started while one runs must be refused at once, not queued.
        refusedSecondPrint = print(fake) == PrintController::Outcome::Refused;
    };
    EXPECT_EQ(print(fake), PrintController::Outcome::Cancelled);
    EXPECT_TRUE(stillOpen) << "a close during the print waits for it";
    EXPECT_TRUE(refusedSecondPrint);
    // Only the first print reached the pages; the refused one did not call print.
    EXPECT_EQ(fake.printCalls, 1);
    EXPECT_EQ(fake.printedPages, 2);
    // The close waits for the print and completes afterwards, so the test polls for the closed
    // signal.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(errors.empty());
}

TEST_F(PreviewWindowTest, AFailedLayoutSaysWhyKeepsItsPagesAndRefusesToPrint) {
    PreviewTestPages& fake = open(std::make_unique<PreviewTestPages>(40, 3));
    fake.startLayout();
    // Waits for some pages, then fails the layout with a message, at a point where some pages are
    // already laid out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.pageCount() >= 6; }));
    fake.failLayout("第 20 筆資料無法列印：「x」不是有效的整數");
    // The progress label shows the failure together with its reason.
    EXPECT_EQ(status("progressStatus"), "排版失敗：第 20 筆資料無法列印：「x」不是有效的整數");
    ASSERT_EQ(errors.size(), 1u) << "the failure is shown once";
    EXPECT_FALSE(action("actionPrint").isEnabled());
    const int pagesLaidOut = fake.pageCount();
    // Forces the action back on so that the window's own guard is tested, not just the disabled
    // state.
    action("actionPrint").setEnabled(true); // as a stale shortcut could
    action("actionPrint").trigger();
    EXPECT_EQ(fake.printCalls, 0);
    // The refusal goes to the status bar, gives the number of pages already laid out, and adds no
    // second error.
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QString("排版沒有完成，無法列印；已排好的 %1 頁仍可儲存。").arg(pagesLaidOut));
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
} // namespace bingo::preview
