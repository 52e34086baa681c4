#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace bingo::caller {

/// A command of window, in menu when one is given: the window owns it, so that its keys work
/// wherever the focus is in the window, with the menu bar hidden too.
inline QAction* addWindowCommand(QWidget& window, QMenu* menu, const QString& text,
                                 const QKeySequence& keys = {}) {
    auto* action = new QAction(text, &window);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    if (menu != nullptr)
        menu->addAction(action);
    return action;
}

} // namespace bingo::caller
