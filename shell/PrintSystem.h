#pragma once

#include <QString>
#include <atomic>
#include <chrono>

class QWidget;

namespace bingo::shell {

/// How the print system (the CUPS server CUPS_SERVER names, else the system's) answered.
enum class PrintSystemState {
    Ready,        ///< it answers and has at least one queue
    NoPrinter,    ///< it answers and has no queue
    NotAnswering, ///< down, unreachable, or connected and silent
    Cancelled,    ///< the operator stopped waiting
};

struct PrintSystemCheck {
    PrintSystemState state = PrintSystemState::NotAnswering;
    QString reason; ///< for NotAnswering: why, in Chinese, the system's own words as a detail
};

/// How long a connection to the print system may take, and how long it may take to answer a
/// request once connected. libcups waits for minutes by default; a window waiting on it that
/// long looks dead.
inline constexpr std::chrono::milliseconds PrintSystemConnectTimeout{3000};
inline constexpr std::chrono::milliseconds PrintSystemAnswerTimeout{5000};

/// Asks the print system for its queues, giving up after the timeouts above, or (once
/// connected) within a quarter of a second of cancelled being set. Blocks: run it off the window's
/// thread (askPrintSystem() does). Touches none of Qt's printing, which would wait on a silent
/// server with libcups's own timeouts.
[[nodiscard]] PrintSystemCheck checkPrintSystem(const std::atomic<bool>& cancelled);

/// checkPrintSystem() on a thread of its own while the window stays answering; after a moment
/// a small window says what it waits for and offers to stop waiting (Cancelled).
[[nodiscard]] PrintSystemCheck askPrintSystem(QWidget* parent);

} // namespace bingo::shell
