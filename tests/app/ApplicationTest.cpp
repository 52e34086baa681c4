/*
 * Tests shell::Application and the shell's error box. It checks how a window title is derived from
 * a program path, when errorBoxText adds a full stop, and how createErrorBox sets up the box. It
 * also checks how an exception escaping an event handler is reported. Exceptions are thrown inside
 * a Receiver that gets a user event through QCoreApplication::sendEvent. An ErrorRecorder captures
 * the resulting boxes for comparison, and a second event shows that dispatch goes on afterwards.
 */
#include "AppTestSupport.h"
#include "shell/Command.h"
#include "shell/ErrorBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace bingo::app::test {
namespace {

struct TitleCase {
    const char* path;
    const char* title;
};

// gtest prints each case by its path, so a failing title names the input.
void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << '"' << c.path << '"';
}

class ApplicationTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, IsTheBaseNameWithTheLettersAfterTheFirstInLowerCase) {
    EXPECT_EQ(shell::Application::titleFor(QString::fromUtf8(GetParam().path)),
              QString::fromUtf8(GetParam().title));
}

// E.g. "C:/Program Files/BINGO.EXE" loses its directory and suffix, leaving BINGO, which becomes
// Bingo. "/opt/MyBingo.tar.gz" shows that the base name stops at the first dot, and "賓果BINGO" that
// only letters with a lower case change.
INSTANTIATE_TEST_SUITE_P(Programs, ApplicationTitle,
                         ::testing::Values(TitleCase{"/usr/bin/bingo", "bingo"},
                                           TitleCase{"C:/Program Files/BINGO.EXE", "Bingo"},
                                           TitleCase{"/opt/MyBingo.tar.gz", "Mybingo"},
                                           TitleCase{"relative/Bingo", "Bingo"},
                                           TitleCase{"/x/賓果BINGO", "賓果bingo"}));

TEST(ApplicationTitle, OfThisProgramComesFromItsFile) {
    // The test executable is called app_tests, so its title is already lower case.
    EXPECT_EQ(application().title(), "app_tests");
}

struct TextCase {
    const char* message;
    const char* shown;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"' << c.message << '"';
}

class ErrorBoxText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxText, GetsAFullStopWhenTheLastCharacterSortsAfterTheFullStop) {
    EXPECT_EQ(shell::errorBoxText(QString::fromUtf8(GetParam().message)),
              QString::fromUtf8(GetParam().shown));
}

// The rule compares code points. "?" (0x3F), "/" and digits sort after "." (0x2E) and get one,
// while "!", ")" and "-" sort before it and do not. "." itself is not doubled, an empty text stays
// empty, and Chinese text gets "。" instead.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxText,
    ::testing::Values(TextCase{"Disk full", "Disk full."}, TextCase{"Done.", "Done."},
                      TextCase{"Why?", "Why?."}, // "?" sorts after "."
                      TextCase{"Stop!", "Stop!"}, TextCase{"(see above)", "(see above)"},
                      TextCase{"a-", "a-"}, TextCase{"path /tmp/", "path /tmp/."},
                      TextCase{"error 42", "error 42."}, TextCase{"", ""},
                      TextCase{"找不到資料表", "找不到資料表。"}));

TEST(ErrorBox, HasTheErrorIconOneOkButtonTheTitleAndTheText) {
    const auto box = shell::createErrorBox("bingo", "Disk full");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box->windowTitle(), "bingo");
    EXPECT_EQ(box->text(), "Disk full.");
    // Plain-text format means angle brackets or markup in a message are shown literally and not
    // rendered.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

/// Runs a handler when it receives an event, as a control's event handler would.
class Receiver : public QObject {
  public:
    std::function<void()> handler;
    int handled = 0;

  protected:
    // Only QEvent::User runs the handler; every other event keeps QObject's default handling.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        // An exception thrown here leaves event(), so `return true` is never reached. The test
        // expects the application to catch it, show one box and let sendEvent return false.
        handler();
        return true;
    }
};

struct Thrown {
    const char* name;
    std::function<void()> thrower;
    std::vector<QString> texts;
};

void PrintTo(const Thrown& c, std::ostream* os) {
    *os << c.name;
}

class EscapingException : public ::testing::TestWithParam<Thrown> {};

TEST_P(EscapingException, IsShownOnceAndTheProgramCarriesOn) {
    ErrorRecorder recorder;
    Receiver receiver;
    receiver.handler = GetParam().thrower;
    QEvent event(QEvent::User);
    // False because the handler threw before returning true; the box, if any, came from the
    // application's handling of that exception.
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));

    std::vector<QString> texts;
    for (const ShownBox& box : recorder.boxes()) {
        texts.push_back(box.text);
        EXPECT_EQ(box.title, application().title());
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
    EXPECT_EQ(texts, GetParam().texts);

    // A second, harmless event checks that the application still dispatches after the failure,
    // counting two handled events, and that no extra box was recorded.
    receiver.handler = [] {};
    EXPECT_TRUE(QCoreApplication::sendEvent(&receiver, &event));
    EXPECT_EQ(receiver.handled, 2);
    EXPECT_EQ(recorder.boxes().size(), GetParam().texts.size());
}

// The cases show the rules. English-only text is wrapped as a detail after the generic sentence,
// while Chinese text is shown as it is with the Chinese stop. SilentAbort shows nothing, and a
// non-std exception gets the generic sentence alone. The last argument names each instantiation
// after its case, e.g. Kinds/EscapingException.IsShownOnceAndTheProgramCarriesOn/SilentAbort.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EscapingException,
    ::testing::Values(
        // A text that is not ours (a library's English, a fault) is never shown alone.
        Thrown{"EnglishRuntimeError",
               [] { throw std::runtime_error("Disk full"); },
               {QString::fromUtf8("發生未預期的錯誤，指令已中止（Disk full）。")}},
        Thrown{"Utf8Message",
               [] { throw std::runtime_error("找不到 /tmp/bingo"); },
               {QString::fromUtf8("找不到 /tmp/bingo。")}},
        Thrown{"SilentAbort", [] { throw shell::SilentAbort(); }, {}},
        Thrown{"NotAStdException", [] { throw 42; }, {"發生未預期的錯誤，指令已中止。"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bingo::app::test
