#pragma once

#include <QSettings>

namespace bingo::caller {

/// Where the caller remembers the operator's choices across runs: the window's place, the
/// last folder, the room's screen.
class CallerSettings : public QSettings {
  public:
    CallerSettings() : QSettings(QStringLiteral("bingo"), QStringLiteral("bingo-caller")) {}
};

} // namespace bingo::caller
