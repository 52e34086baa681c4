/*
 * Gives tests the running application and a way to capture its error boxes. ErrorRecorder swaps in
 * a presenter that stores each box's title, text, icon and buttons, and its destructor puts
 * failOnErrorBox back.
 */
#include "AppTestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace bingo::app::test {

shell::Application& application() {
    return *static_cast<shell::Application*>(QCoreApplication::instance());
}

ErrorRecorder::ErrorRecorder() {
    application().setErrorPresenter([this](QMessageBox& box) {
        boxes_.push_back({box.windowTitle(), box.text(), box.icon(), box.standardButtons()});
    });
}

ErrorRecorder::~ErrorRecorder() {
    application().setErrorPresenter(failOnErrorBox);
}

void failOnErrorBox(QMessageBox& box) {
    ADD_FAILURE() << "unexpected error box: " << box.text().toStdString();
}

} // namespace bingo::app::test
