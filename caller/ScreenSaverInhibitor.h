#pragma once

#include <QDBusConnection>
#include <QString>
#include <optional>

namespace bingo::caller {

/// Keeps the desktop's screen saver (and the projector's blanking with it) away for as long as
/// it lives, through the freedesktop ScreenSaver interface on the session bus. Where no bus or
/// no such service is found it does nothing: the game goes on either way.
class ScreenSaverInhibitor {
  public:
    static constexpr const char* Service = "org.freedesktop.ScreenSaver";
    static constexpr const char* Path = "/org/freedesktop/ScreenSaver";
    /// How long the bus may take to answer before the screen saver is left alone.
    static constexpr int AnswerMs = 1500;

    ScreenSaverInhibitor(const QString& application, const QString& reason,
                         QDBusConnection bus = QDBusConnection::sessionBus());
    ~ScreenSaverInhibitor();
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    /// True while the screen saver is held off.
    [[nodiscard]] bool isActive() const noexcept { return cookie_.has_value(); }

  private:
    QDBusConnection bus_;
    std::optional<quint32> cookie_;
};

} // namespace bingo::caller
