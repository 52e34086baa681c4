/*
 * Checks where the scratch directory comes from for several combinations of TEMP, XDG_CACHE_HOME
 * and HOME, all pointed inside a fresh temporary directory. Each EnvCase names the two variables'
 * values relative to that directory, the path expected and whether the directory should exist
 * afterwards. The test sets the variables for the duration of one run, then asks
 * makeScratchDirectory and scratchDirectory for the path and requires both to agree with the
 * expected one.
 */
#include "store/ScratchDirectory.h"

#include "support/ScopedEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace bingo::store {
namespace {

using test::ScopedEnv;

struct EnvCase {
    const char* name;
    std::optional<const char*> temp;     // relative to the scratch directory, "" for empty
    std::optional<const char*> xdgCache; // likewise; "relative" stays relative
    const char* expected;                // relative to the scratch directory
    bool created;
};

// Lets GoogleTest print a case by its name rather than as raw bytes in failure messages.
void PrintTo(const EnvCase& c, std::ostream* os) {
    *os << c.name;
}

class TempDirectory : public ::testing::TestWithParam<EnvCase> {
  protected:
    // Each test instance gets its own directory, which is removed when the fixture is destroyed.
    QTemporaryDir scratch_;
};

TEST_P(TempDirectory, ComesFromTempElseTheCacheDirectory) {
    const EnvCase& c = GetParam();
    ASSERT_TRUE(scratch_.isValid());
    const QString root = scratch_.path();
    // Turns a case value into the variable's value: nullopt leaves it unset, "" and "relative" are
    // passed as they are, anything else becomes absolute under the root, so "cache" becomes root +
    // "/cache".
    const auto inScratch = [&](std::optional<const char*> value) -> std::optional<QByteArray> {
        if (!value)
            return std::nullopt;
        const QByteArray text(*value);
        if (text.isEmpty() || text == "relative")
            return text;
        return QFile::encodeName(root + u'/' + QString::fromUtf8(text));
    };
    // Each ScopedEnv restores the previous value when the test ends, so cases do not leak into one
    // another.
    const ScopedEnv temp("TEMP", inScratch(c.temp));
    const ScopedEnv xdg("XDG_CACHE_HOME", inScratch(c.xdgCache));
    // HOME is always inside the scratch directory, so the home fallback "home/.cache/bingo" lands
    // there too.
    const ScopedEnv home("HOME", QFile::encodeName(root + QStringLiteral("/home")));

    const QString expected = root + u'/' + QString::fromUtf8(c.expected);
    const store::Environment environment = store::processEnvironment();
    const std::filesystem::path made = store::makeScratchDirectory(environment);
    EXPECT_EQ(made, store::scratchDirectory(environment));
    EXPECT_EQ(QFile::decodeName(made.c_str()), expected);
    // Whether the expected directory exists afterwards tells apart a path that was only computed
    // from one that was also made.
    EXPECT_EQ(QFileInfo(expected).isDir(), c.created);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, TempDirectory,
    ::testing::Values(
        // A missing TEMP directory is left for the job to report, not created.
        EnvCase{"TempIsUsedAsItIs", "temp dir", "cache", "temp dir", false},
        EnvCase{"EmptyTempFallsBackToXdgCache", "", "cache", "cache/bingo", true},
        EnvCase{"UnsetTempFallsBackToXdgCache", std::nullopt, "cache", "cache/bingo", true},
        EnvCase{"WithoutXdgCacheTheHomeCache", std::nullopt, std::nullopt, "home/.cache/bingo",
                true},
        EnvCase{"RelativeXdgCacheIsIgnored", "", "relative", "home/.cache/bingo", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bingo::store
