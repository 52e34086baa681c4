// Program entry: the cards of the last job (or of a saved PDF), the game on them, the window.

#include "caller/CallerMessages.h"
#include "caller/CallerSettings.h"
#include "caller/CallerWindow.h"
#include "caller/CardSource.h"
#include "caller/GameTexts.h"
#include "caller/LaunchOptions.h"
#include "caller/SingleInstance.h"
#include "report/Fonts.h"
#include "shell/Application.h"
#include "shell/ErrorBox.h"
#include "shell/InterfaceFont.h"
#include "shell/Translations.h"
#include "store/ScratchDirectory.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <cstdlib>

namespace {

/// The box for no table: the reason, and a way to open a saved PDF instead; the PDF chosen, or
/// empty to quit.
QString askForPdf(const QString& title, const QString& why) {
    QMessageBox box(QMessageBox::Warning, title,
                    bingo::caller::messages::noTableOpenPdfQuestion(why));
    QPushButton* open =
        box.addButton(bingo::caller::texts::openPdfCommand(), QMessageBox::AcceptRole);
    box.addButton(bingo::caller::texts::quitCommand(), QMessageBox::RejectRole);
    box.setDefaultButton(open);
    box.exec();
    if (box.clickedButton() != open)
        return {};
    return QFileDialog::getOpenFileName(nullptr, bingo::caller::texts::openPdfTitle(), {},
                                        bingo::caller::texts::pdfFilter());
}

int showFatal(const QString& title, const QString& message) {
    const std::unique_ptr<QMessageBox> box = bingo::shell::createErrorBox(title, message);
    box->exec();
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    bingo::shell::Application application(argc, argv);
    bingo::shell::installTranslations(application);
    bingo::shell::useInterfaceFont(application);
    bingo::report::registerFontSubstitutions();
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/bingo-caller-48.png"));
    icon.addFile(QStringLiteral(":/icons/bingo-caller-256.png"));
    application.setWindowIcon(icon);
    const QString title = application.title();

    const std::optional<bingo::caller::LaunchOptions> options =
        bingo::caller::parseLaunch(argc, argv);
    if (!options)
        return showFatal(title, bingo::caller::messages::usage());
    // The saved PDF as text, for the first instance; its own bytes open it.
    const QStringList arguments =
        options->pdfArgument
            ? QStringList{bingo::shell::Application::arguments().at(*options->pdfArgument)}
            : QStringList{};

    // A second launch brings the running game to the front instead of starting another.
    bingo::caller::SingleInstance instance(
        bingo::caller::SingleInstance::keyFor(qEnvironmentVariable("DISPLAY")));
    const QString asked =
        arguments.isEmpty() ? QString() : QFileInfo(arguments.front()).absoluteFilePath();
    if (instance.handOver(asked))
        return 0;
    instance.listen();

    const bingo::store::Environment environment = bingo::store::processEnvironment();
    std::filesystem::path scratch;
    bingo::caller::CardSet cards;
    try {
        if (arguments.isEmpty()) {
            scratch = bingo::store::makeScratchDirectory(environment);
            cards = bingo::caller::loadTableCards(scratch);
        } else {
            // The argument's own bytes: its decoded text loses a name that is not UTF-8.
            cards = bingo::caller::loadPdfCards(std::filesystem::path(argv[*options->pdfArgument]));
        }
    } catch (const std::exception& error) {
        if (!arguments.isEmpty())
            return showFatal(title, QString::fromUtf8(error.what()));
        // No table to play: a saved PDF will do, rather than nothing at all.
        const QString path = askForPdf(title, QString::fromUtf8(error.what()));
        if (path.isEmpty())
            return 1;
        try {
            cards = bingo::caller::loadPdfCards(QFile::encodeName(path).toStdString());
        } catch (const std::exception& pdfError) {
            return showFatal(title, QString::fromUtf8(pdfError.what()));
        }
    }

    const std::filesystem::path records = bingo::store::recordDirectory(environment);
    const auto makeSession = [&records](bingo::caller::CardSet set) {
        return std::make_unique<bingo::caller::GameSession>(
            std::move(set), records, bingo::caller::GameSession::systemPicker(),
            bingo::caller::GameRecord::systemClock());
    };
    std::unique_ptr<bingo::caller::CallerWindow> window;
    try {
        auto session = makeSession(std::move(cards));
        // An unfinished game of these cards goes on where it stopped.
        const bingo::caller::GameSession::Resumption opening = session->resumeUnfinished();
        window = std::make_unique<bingo::caller::CallerWindow>(std::move(session), scratch, title,
                                                               opening);
        window->setSessionMaker(makeSession);
    } catch (const std::exception& error) {
        return showFatal(title, QString::fromUtf8(error.what()));
    }
    // The window comes back where the operator left it, at that size.
    bingo::caller::CallerSettings settings;
    window->restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&settings, &window] {
        settings.setValue(QStringLiteral("window/geometry"), window->saveGeometry());
    });
    QObject::connect(&instance, &bingo::caller::SingleInstance::launched, window.get(),
                     &bingo::caller::CallerWindow::anotherLaunch);
    window->show();
    if (options->serve)
        window->startSharing(options->port, QString::fromStdString(options->address));
    return bingo::shell::Application::exec();
}
