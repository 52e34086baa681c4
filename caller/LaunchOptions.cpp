/*
 * Turns the caller's command line into LaunchOptions, refusing the whole line when any argument
 * cannot be read. parseLaunch walks argv once from index 1. The two serve forms set serve, port
 * and address, any other dash argument fails, and the first plain argument is kept by its argv
 * index as the PDF. isDottedQuad checks the address part of --serve=ADDRESS:PORT.
 */
#include "caller/LaunchOptions.h"

#include <charconv>
#include <string_view>

namespace bingo::caller {

namespace {

bool isDottedQuad(std::string_view text) {
    int parts = 0;
    while (parts < 4) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end == text.data() || value > 255)
            return false;
        ++parts;
        // Drops the digits just read so the dot check starts right after them.
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (parts < 4) {
            if (!text.starts_with('.'))
                return false;
            text.remove_prefix(1);
        }
    }
    return text.empty();
}

} // namespace

std::optional<LaunchOptions> parseLaunch(int argc, const char* const* argv) {
    LaunchOptions options;
    constexpr std::string_view Serve = "--serve";
    for (int k = 1; k < argc; ++k) {
        const std::string_view argument(argv[k]);
        // Once serve is set, a second serve argument of either form matches neither branch, so it
        // reaches the dash branch and fails the line.
        if (argument == Serve && !options.serve) {
            options.serve = true;
        } else if (argument.starts_with("--serve=") && !options.serve) {
            std::string_view digits = argument.substr(Serve.size() + 1);
            if (const auto colon = digits.rfind(':'); colon != std::string_view::npos) {
                options.address = std::string(digits.substr(0, colon));
                digits = digits.substr(colon + 1);
                if (!isDottedQuad(options.address))
                    return std::nullopt;
            }
            unsigned port = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), port);
            // The whole rest must be the port. "--serve=80x" fails because end stops before the x,
            // "--serve=0" and "--serve=70000" fail the range, and "--serve=" reads nothing.
            if (error != std::errc() || end != digits.data() + digits.size() || port < 1 ||
                port > 65535)
                return std::nullopt;
            options.serve = true;
            options.port = static_cast<unsigned short>(port);
        } else if (argument.starts_with("-") || options.pdfArgument) {
            return std::nullopt;
        } else {
            options.pdfArgument = k;
        }
    }
    return options;
}

} // namespace bingo::caller
