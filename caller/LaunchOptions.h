#pragma once

#include <optional>
#include <string>

namespace bingo::caller {

/// What the caller was started with: `bingo-caller [--serve[=[ADDRESS:]PORT]] [saved PDF]`.
struct LaunchOptions {
    /// The index in argv of the saved PDF to play, when one was given.
    std::optional<int> pdfArgument;
    /// Share the phone board at once (--serve), on this port when one was given.
    bool serve = false;
    std::optional<unsigned short> port;
    /// Only on this IPv4 address (dotted), when one was given: every address of the machine
    /// otherwise.
    std::string address;
};

/// The options of argv; nullopt for anything else (an unknown option, a bad port, two PDFs).
[[nodiscard]] std::optional<LaunchOptions> parseLaunch(int argc, const char* const* argv);

} // namespace bingo::caller
