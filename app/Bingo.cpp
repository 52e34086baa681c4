// Program entry: the application object, the session, the main window fmBingo, the report
// qr1, the event loop until the main window closes.

#include "AppIcon.h"
#include "app/Session.h"
#include "app/TfmBingo.h"
#include "report/Fonts.h"
#include "report/TimeLocale.h"
#include "report/rpBingo.h"
#include "shell/Application.h"
#include "shell/InterfaceFont.h"
#include "shell/PrintSystem.h"
#include "shell/Translations.h"
#include "store/ScratchDirectory.h"

#include <QDateTime>

int main(int argc, char** argv) {
    using namespace bingo;
    shell::Application application(argc, argv);
    shell::installTranslations(application);
    shell::useInterfaceFont(application);
    report::registerFontSubstitutions();
    application.setWindowIcon(packaging::applicationIcon());
    // The preview is a window of its own; closing the main window ends the program even
    // while a preview is open.
    shell::Application::setQuitOnLastWindowClosed(false);

    const shell::ErrorReporter reportError = [&application](const QString& message) {
        application.reportError(message);
    };
    // Declared in this order so that each goes before what it reads: the report reads the
    // session's table, the window drives both.
    const store::Environment environment = store::processEnvironment();
    app::Session session(store::makeScratchDirectory(environment), &cards::RandomSource::fromClock);
    app::TfmBingo fmBingo(session, reportError);
    QObject::connect(&fmBingo, &app::TfmBingo::closed, &application, &shell::Application::quit);
    report::Tqr1 qr1(session.table(), {[] { return QDateTime::currentDateTime(); },
                                       report::timeLocale(),
                                       {reportError, [](QWidget* window) {
                                            return shell::askPrintSystem(window);
                                        }}});
    fmBingo.setReport(&qr1);

    fmBingo.show();
    return shell::Application::exec();
}
