/*
 * Checks parseLaunch against a table of argument lists. Each case's arguments follow a program
 * name and are parsed; the result is either rejected as nullopt or compared field by field. The
 * cases cover --serve with or without a port or an IPv4 address, ports at and beyond the bounds,
 * malformed ports, a repeated or unknown flag, and more than one pdf.
 */
#include "caller/LaunchOptions.h"

#include <gtest/gtest.h>
#include <vector>

namespace bingo::caller {
namespace {

TEST(LaunchOptions, TakesServeWithOrWithoutAPortAndOneSavedPdf) {
    const struct {
        std::vector<const char*> args;
        bool valid;
        // Index of the pdf in argv, where the program name is 0: after "--serve=8081", "job.pdf"
        // is argument 2.
        std::optional<int> pdf;
        bool serve;
        std::optional<unsigned short> port;
        // Defaults to empty, so only the case that gives an address expects one.
        std::string address = {};
    } cases[] = {
        {{"--serve=127.0.0.1:9000"}, true, std::nullopt, true, 9000, "127.0.0.1"},
        {{"--serve=localhost:9000"}, false, {}, false, {}},
        {{"--serve=1.2.3:9000"}, false, {}, false, {}},
        {{"--serve=1.2.3.256:9000"}, false, {}, false, {}},
        {{}, true, std::nullopt, false, std::nullopt},
        {{"job.pdf"}, true, 1, false, std::nullopt},
        {{"--serve"}, true, std::nullopt, true, std::nullopt},
        {{"--serve=8081", "job.pdf"}, true, 2, true, 8081},
        {{"job.pdf", "--serve=65535"}, true, 1, true, 65535},
        {{"--serve=0"}, false, {}, false, {}},
        {{"--serve=65536"}, false, {}, false, {}},
        {{"--serve=80a"}, false, {}, false, {}},
        {{"--serve="}, false, {}, false, {}},
        {{"--serve", "--serve"}, false, {}, false, {}},
        {{"--port=1"}, false, {}, false, {}},
        {{"a.pdf", "b.pdf"}, false, {}, false, {}},
    };
    for (const auto& c : cases) {
        // The program name goes first, so that parseLaunch sees a real argv and the expected pdf
        // indices start at 1.
        std::vector<const char*> argv{"bingo-caller"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto options = parseLaunch(static_cast<int>(argv.size()), argv.data());
        // Stops at the first case whose validity differs, and reports that case's first argument.
        ASSERT_EQ(options.has_value(), c.valid) << (c.args.empty() ? "" : c.args.front());
        if (!options)
            continue;
        EXPECT_EQ(options->pdfArgument, c.pdf);
        EXPECT_EQ(options->serve, c.serve);
        EXPECT_EQ(options->port, c.port);
        EXPECT_EQ(options->address, c.address);
    }
}

} // namespace
} // namespace bingo::caller
