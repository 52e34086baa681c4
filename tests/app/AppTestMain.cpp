/*
 * Runs the app tests under a real shell::Application, offscreen unless QT_QPA_PLATFORM is already
 * set, with error boxes failing any test.
 */
#include "AppTestSupport.h"
#include "report/Fonts.h"
#include "shell/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bingo::shell::Application app(argc, argv);
    bingo::report::registerFontSubstitutions();
    app.setErrorPresenter(bingo::app::test::failOnErrorBox);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
