#pragma once

#include <filesystem>
#include <functional>

namespace bingo::store {

/// Looks up an environment variable by name: nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;

/// The process's own environment (std::getenv).
[[nodiscard]] Environment processEnvironment();

/// The card table's directory: "TEMP" when it is set and not empty, taken as it is; else
/// $XDG_CACHE_HOME/bingo, or ~/.cache/bingo. Looks at nothing on disk.
[[nodiscard]] std::filesystem::path scratchDirectory(const Environment& environment);

/// scratchDirectory(environment), created first when it is the default one and missing. A
/// "TEMP" directory is never created (a missing one makes the job fail); a failure to create
/// the default one shows when the job writes there.
std::filesystem::path makeScratchDirectory(const Environment& environment);

/// Where the caller keeps its game records: $XDG_DATA_HOME/bingo/games, else
/// ~/.local/share/bingo/games.
[[nodiscard]] std::filesystem::path recordDirectory(const Environment& environment);

/// The user's home directory: $HOME, else the password database's entry, else "/".
[[nodiscard]] std::filesystem::path homeDirectory(const Environment& environment);

} // namespace bingo::store
