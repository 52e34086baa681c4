/*
 * Runs the application with a message-box title taken from the program file, and shows any
 * exception that escapes event delivery in an error box. notify() catches it and passes a message
 * to reportError(), which builds the box and hands it to the presenter, running it modally unless
 * tests replace it.
 */
#include "shell/Application.h"

#include "shell/Command.h"
#include "shell/ErrorBox.h"
#include "shell/ShellMessages.h"

#include <QFileInfo>
#include <QMessageBox>
#include <exception>

namespace bingo::shell {

namespace {

void execErrorBox(QMessageBox& box) {
    box.exec();
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), presenter_(execErrorBox) {
    QString program = applicationFilePath();
    // argv[0] is the fallback when Qt cannot give the program's path.
    if (program.isEmpty() && argc > 0)
        program = QString::fromLocal8Bit(argv[0]);
    title_ = titleFor(program);
}

Application::~Application() = default;

QString Application::titleFor(const QString& programPath) {
    const QString name = QFileInfo(programPath).fileName();
    // With no dot indexOf() gives -1, and left(-1) keeps the whole name.
    const QString base = name.left(name.indexOf(u'.'));
    if (base.isEmpty())
        return base;
    // "BINGO.EXE" gives base "BINGO", then "B" + "ingo".
    return base.front() + base.mid(1).toLower();
}

void Application::setErrorPresenter(ErrorPresenter presenter) {
    presenter_ = presenter ? std::move(presenter) : ErrorPresenter(execErrorBox);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        reportError(messages::failureText(QString::fromUtf8(error.what())));
    } catch (...) {
        reportError(messages::unexpectedError());
    }
    // Reached after any caught exception, a SilentAbort too (which shows nothing): the event
    // counts as not handled.
    return false;
}

void Application::reportError(const QString& message) {
    const std::unique_ptr<QMessageBox> box = createErrorBox(title_, message);
    presenter_(*box);
}

} // namespace bingo::shell
