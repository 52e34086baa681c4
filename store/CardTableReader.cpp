/*
 * Loads a card table file for viewing through a read-only SQLite connection, after lstat has shown
 * the path to be a regular file and not a link. load() lists the table's columns, builds one
 * SELECT of S0 to S25 under their stored names in rowid order, then checks every value while
 * turning rows into Cards. recentJobs() reads the jobs table beside it, newest first. Both turn
 * SQLite failures into StoreError through cannotRead on the file.
 */
#include "store/CardTableReader.h"

#include "store/ReaderMessages.h"
#include "store/Sqlite.h"
#include "store/StoreError.h"
#include "store/StoreMessages.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <sys/stat.h>

namespace bingo::store {

namespace {

using detail::Database;
using detail::SqliteError;
using detail::Statement;

// Compares names ignoring ASCII case only, and lengths must match, so "s5" equals "S5" but "S5"
// does not equal "S50".
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Field name for index i: 0 gives "S0", 25 gives "S25".
std::string fieldText(int i) {
    return "S" + std::to_string(i);
}

} // namespace

CardTableReader::CardTableReader(std::filesystem::path file, std::string table)
    : file_(std::move(file)), table_(std::move(table)) {}

std::vector<cards::Card> CardTableReader::load() const {
    const auto fail = [&](const std::string& reason) -> StoreError {
        return StoreError(messages::reader::cannotRead(file_, reason));
    };

    // lstat, not stat, so a link at the path itself is seen and refused rather than followed; a
    // missing file fails here before SQLite is asked.
    struct stat st {};
    if (::lstat(file_.c_str(), &st) != 0)
        throw fail(messages::reader::fileMissing());
    if (S_ISLNK(st.st_mode))
        throw fail(messages::reader::symbolicLink());
    if (!S_ISREG(st.st_mode))
        throw fail(messages::reader::notARegularFile());

    // The directory resolved, because SQLite told not to follow links refuses one anywhere.
    std::error_code ignored;
    const std::filesystem::path dir = std::filesystem::canonical(file_.parent_path(), ignored);
    // When canonical fails, the error is dropped and dir comes back empty, so the path is opened
    // as given.
    const std::filesystem::path opened = dir.empty() ? file_ : dir / file_.filename();

    try {
        Database db(opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, "");
        db.setBusyTimeout(busyTimeout_);

        // Bound as a parameter, the name needs no quoting; a table that does not exist yields no
        // rows, which is how it is detected.
        Statement columns = db.prepare("SELECT name FROM pragma_table_info(?1)");
        columns.bind(1, table_);
        std::vector<std::string> names;
        while (columns.step())
            names.emplace_back(columns.columnText(0));
        if (names.empty())
            throw fail(messages::reader::noTable(table_));

        // Columns are selected in S0 .. S25 order under the names the table stores, so column k+1
        // of each row is Sk whatever the table's own order; extra columns are left out and the
        // first missing field throws.
        std::string sql = "SELECT ";
        for (int i = 0; i < 1 + cards::NumbersPerCard; ++i) {
            const std::string field = fieldText(i);
            const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
                return sameName(n, field);
            });
            if (found == names.end())
                throw fail(messages::reader::missingField(field));
            if (i > 0)
                sql += ", ";
            sql += detail::quoted(*found);
        }
        sql += " FROM " + detail::quoted(table_) + " ORDER BY rowid";

        std::vector<cards::Card> result;
        // One statement, one read transaction: it ends when the statement is finished below.
        Statement rows = db.prepare(sql);
        while (rows.step()) {
            // One-based, for the messages: the third row reports as record 3.
            const auto record = result.size() + 1;
            cards::Card& card = result.emplace_back();
            sqlite3_stmt* stmt = rows.handle();
            // The serial must be stored as an integer and survive a round trip through 32 bits:
            // 3000000000 changes when cast, so it is refused.
            if (sqlite3_column_type(stmt, 0) != SQLITE_INTEGER ||
                sqlite3_column_int64(stmt, 0) !=
                    static_cast<std::int32_t>(sqlite3_column_int64(stmt, 0)))
                throw fail(messages::reader::serialNotAnInteger(record));
            card.serial = static_cast<std::int32_t>(sqlite3_column_int64(stmt, 0));
            // Marks each number met in this card, so the second occurrence of one throws
            // numberRepeated; a fresh set per card lets numbers repeat across cards.
            std::bitset<100> seen;
            for (int k = 0; k < cards::NumbersPerCard; ++k) {
                const sqlite3_int64 value = sqlite3_column_int64(stmt, k + 1);
                if (sqlite3_column_type(stmt, k + 1) != SQLITE_INTEGER || value < 1 ||
                    value > cards::MaxRange)
                    throw fail(
                        messages::reader::numberOutOfRange(record, card.serial, fieldText(k + 1)));
                if (seen.test(static_cast<std::size_t>(value)))
                    throw fail(messages::reader::numberRepeated(record, card.serial, value));
                seen.set(static_cast<std::size_t>(value));
                card.numbers[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(value);
            }
        }
        // A table with no rows is refused, so a returned vector holds at least one card.
        if (result.empty())
            throw fail(messages::reader::empty());
        return result;
    } catch (const SqliteError& error) {
        // Codes the operator can act on get their own reason; BUSY or LOCKED after the busy
        // timeout becomes the locked message.
        switch (error.primaryCode()) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw fail(messages::reader::locked());
        case SQLITE_NOTADB:
            throw fail(messages::reader::notADatabase());
        case SQLITE_CORRUPT:
            throw fail(messages::reader::damaged());
        // READONLY on this read-only connection is presented as a write left unfinished.
        case SQLITE_READONLY:
            throw fail(messages::reader::unfinishedWrite());
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            throw fail(messages::reader::cannotOpen());
        default:
            // SQLite's own text is English; the shared reasons say it in Chinese where they can.
            throw fail(
                messages::sqliteReason(error.sqliteCode(), error.systemErrno(), error.what()));
        }
    }
}

// Unlike load(), a missing file, a link and any other non-regular file all give the same
// notARegularFile reason.
std::vector<CardTableReader::PrintedJob> CardTableReader::recentJobs() const {
    struct stat st {};
    if (::lstat(file_.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw StoreError(messages::reader::cannotRead(file_, messages::reader::notARegularFile()));
    std::error_code ignored;
    const std::filesystem::path dir = std::filesystem::canonical(file_.parent_path(), ignored);
    const std::filesystem::path opened = dir.empty() ? file_ : dir / file_.filename();
    std::vector<PrintedJob> jobs;
    try {
        Database db(opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, "");
        db.setBusyTimeout(busyTimeout_);
        // The name is matched exactly in sqlite_master; a file without the jobs table gives an
        // empty list, not an error.
        Statement exists =
            db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
        exists.bind(1, JobsTableName);
        if (!exists.step())
            return jobs;
        Statement rows =
            db.prepare("SELECT printed_at, seed, range, sheets, digest FROM " +
                       detail::quoted(std::string(JobsTableName)) + " ORDER BY id DESC");
        while (rows.step()) {
            sqlite3_stmt* row = rows.handle();
            // Each row is rebuilt into stamp text and parsed by JobStamp::parse, so a row whose
            // values do not make a valid stamp is skipped rather than thrown.
            const std::string text =
                "bingo-job/1 seed=" + std::to_string(sqlite3_column_int64(row, 1)) +
                " range=" + std::to_string(sqlite3_column_int64(row, 2)) +
                " sheets=" + std::to_string(sqlite3_column_int64(row, 3)) +
                " digest=" + std::string(rows.columnText(4));
            if (const std::optional<cards::JobStamp> stamp = cards::JobStamp::parse(text))
                jobs.push_back({*stamp, std::string(rows.columnText(0))});
        }
    } catch (const SqliteError& error) {
        // Every SQLite failure here goes through the shared sqliteReason, without load()'s
        // per-code messages.
        throw StoreError(messages::reader::cannotRead(
            file_, messages::sqliteReason(error.sqliteCode(), error.systemErrno(), error.what())));
    }
    return jobs;
}

} // namespace bingo::store
