/*
 * Works out where the program keeps its files, reading variables only through the Environment
 * lookup it is given. The card table's scratch directory is TEMP, taken exactly as given;
 * otherwise it is the XDG cache or home cache directory plus "bingo". Game records go under the
 * XDG data directory or ~/.local/share. The home directory falls back from HOME to the password
 * database to "/". Only makeScratchDirectory touches the disk, and it creates only the default
 * directory.
 */
#include "store/ScratchDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace bingo::store {

namespace {

// An empty value counts as unset, so "TEMP=" falls through to the cache directory instead of
// giving an empty path.
bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// A relative XDG directory is invalid by the XDG rules and is ignored.
bool isAbsolute(const char* value) {
    return value != nullptr && *value == '/';
}

} // namespace

Environment processEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

std::filesystem::path homeDirectory(const Environment& environment) {
    if (const char* home = environment("HOME"); isSet(home))
        return home;
    // getpwuid returns null when the user id has no entry; that case, or one with no directory,
    // ends at "/".
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return "/";
}

std::filesystem::path scratchDirectory(const Environment& environment) {
    if (const char* temp = environment("TEMP"); isSet(temp))
        return temp;
    const char* xdgCache = environment("XDG_CACHE_HOME");
    const std::filesystem::path cache = isAbsolute(xdgCache)
                                            ? std::filesystem::path(xdgCache)
                                            : homeDirectory(environment) / ".cache";
    return cache / "bingo";
}

std::filesystem::path makeScratchDirectory(const Environment& environment) {
    const std::filesystem::path directory = scratchDirectory(environment);
    // TEMP is looked up again here instead of comparing paths, so a TEMP that names the default
    // cache directory is still left uncreated.
    if (!isSet(environment("TEMP"))) {
        std::error_code ignored;
        // The error is dropped on purpose: a directory that could not be made shows up as a
        // failure when the job writes there.
        std::filesystem::create_directories(directory, ignored);
    }
    return directory;
}

std::filesystem::path recordDirectory(const Environment& environment) {
    if (const char* data = environment("XDG_DATA_HOME"); isAbsolute(data))
        return std::filesystem::path(data) / "bingo" / "games";
    return homeDirectory(environment) / ".local" / "share" / "bingo" / "games";
}

} // namespace bingo::store
