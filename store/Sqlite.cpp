/*
 * Wraps SQLite's C API so that every failing call throws SqliteError, carrying the extended result
 * code, the connection's message and the errno behind it. Database owns the connection and hands
 * out Statement objects through prepare. Statement binds, steps and reads text columns.
 * Transaction opens with BEGIN IMMEDIATE and rolls back in its destructor unless commit() ran, so
 * an exception leaves the file unchanged.
 */
#include "store/Sqlite.h"

namespace bingo::store::detail {

namespace {

/// Throws the connection's last error; `code` is the result that reported it.
[[noreturn]] void throwError(sqlite3* db, int code) {
    // A null connection has no message of its own, so only the code's generic text and no errno
    // can be reported.
    if (db == nullptr)
        throw SqliteError(code, sqlite3_errstr(code));
    throw SqliteError(code, sqlite3_errmsg(db), sqlite3_system_errno(db));
}

} // namespace

Database::Database(const std::filesystem::path& file, int flags, const std::string& vfs) {
    sqlite3* raw = nullptr;
    // SQLITE_OPEN_EXRESCODE makes results extended, e.g. SQLITE_IOERR_WRITE instead of plain
    // SQLITE_IOERR; SqliteError::primaryCode masks them back to the low byte.
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE,
                                   vfs.empty() ? nullptr : vfs.c_str());
    // The handle is owned before rc is checked, so the connection SQLite returns even from a
    // failed open is closed by Closer when the throw unwinds.
    db_.reset(raw);
    if (rc != SQLITE_OK)
        throwError(raw, rc);
}

void Database::setBusyTimeout(std::chrono::milliseconds timeout) {
    const int rc = sqlite3_busy_timeout(handle(), static_cast<int>(timeout.count()));
    if (rc != SQLITE_OK)
        throwError(handle(), rc);
}

bool Database::isReadOnly() const noexcept {
    return sqlite3_db_readonly(handle(), "main") == 1;
}

bool Database::inAutocommit() const noexcept {
    return sqlite3_get_autocommit(handle()) != 0;
}

void Database::exec(const std::string& sql) {
    const int rc = sqlite3_exec(handle(), sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throwError(handle(), rc);
}

Statement Database::prepare(std::string_view sql, bool persistent) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(handle(), sql.data(), static_cast<int>(sql.size()),
                                      persistent ? SQLITE_PREPARE_PERSISTENT : 0, &raw, nullptr);
    // Wrapping comes before the check so any statement handed back with an error is still
    // finalized. SQL holding only blanks or comments gives a null handle and no error.
    Statement statement(raw);
    if (rc != SQLITE_OK)
        throwError(handle(), rc);
    return statement;
}

void Statement::bind(int position, int value) {
    const int rc = sqlite3_bind_int(handle(), position, value);
    if (rc != SQLITE_OK)
        throwError(sqlite3_db_handle(handle()), rc);
}

void Statement::bind(int position, std::int64_t value) {
    const int rc = sqlite3_bind_int64(handle(), position, value);
    if (rc != SQLITE_OK)
        throwError(sqlite3_db_handle(handle()), rc);
}

void Statement::bind(int position, std::string_view text) {
    const int rc = sqlite3_bind_text(handle(), position, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        throwError(sqlite3_db_handle(handle()), rc);
}

bool Statement::step() {
    const int rc = sqlite3_step(handle());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message and errno are taken before reset(), so the error thrown describes this step; the
    // reset then leaves the statement ready to run again.
    sqlite3* db = sqlite3_db_handle(handle());
    SqliteError error(rc, sqlite3_errmsg(db), sqlite3_system_errno(db));
    reset();
    throw error;
}

std::string_view Statement::columnText(int column) const noexcept {
    // text before bytes: sqlite3_column_bytes then reports the length of that text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle(), column));
    if (text == nullptr)
        return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(handle(), column))};
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    // SQLite may already have ended the transaction after some errors; then no ROLLBACK is sent.
    // Its result is ignored because a destructor must not throw.
    if (!done_ && !db_.inAutocommit())
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    // done_ is set only after COMMIT succeeds, so a failed commit still rolls back in the
    // destructor.
    db_.exec("COMMIT");
    done_ = true;
}

std::string quoted(std::string_view identifier) {
    std::string sql = "\"";
    // Each inner quote is doubled; e.g. a"b becomes "a""b", so the name cannot end the quoted
    // identifier early.
    for (const char c : identifier) {
        if (c == '"')
            sql += '"';
        sql += c;
    }
    sql += '"';
    return sql;
}

} // namespace bingo::store::detail
