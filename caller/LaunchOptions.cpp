#include "caller/LaunchOptions.h"

#include <charconv>
#include <string_view>

namespace bingo::caller {

std::optional<LaunchOptions> parseLaunch(int argc, const char* const* argv) {
    LaunchOptions options;
    constexpr std::string_view Serve = "--serve";
    for (int k = 1; k < argc; ++k) {
        const std::string_view argument(argv[k]);
        if (argument == Serve && !options.serve) {
            options.serve = true;
        } else if (argument.starts_with("--serve=") && !options.serve) {
            const std::string_view digits = argument.substr(Serve.size() + 1);
            unsigned port = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), port);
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
