/*
 * Builds the card table's texts for the operator from fixed Chinese phrases and the caller's
 * arguments. cannot and cannotStoreCard build a whole sentence around the table's bracketed path
 * and a reason. The other functions give the reasons that follow the full-width colon.
 * sqliteReason turns an extended SQLite code, and the errno behind it, into a short phrase, adding
 * SQLite's English only as a bracketed detail. Errno texts come from the shell's shared
 * systemReasonText, so the store and the shell word them the same.
 */
#include "store/StoreMessages.h"

#include "shell/ReasonMessages.h"

#include <cerrno>
#include <sqlite3.h>
#include <system_error>

namespace bingo::store::messages {

namespace {

// Corner brackets mark off a path even when it holds spaces, e.g. 「/tmp/Some Folder/tmpBingo.db」.
std::string quoted(const std::filesystem::path& path) {
    return "「" + path.string() + "」";
}

/// SQLite's own English text, as a detail after our reason.
std::string detail(const std::string& sqliteText) {
    // Empty SQLite text adds nothing, so no empty brackets appear.
    return sqliteText.empty() ? std::string() : "（SQLite：" + sqliteText + "）";
}

// Called only from sqliteReason's SQLITE_CONSTRAINT case with the unmasked code, so the extended
// value still tells NOT NULL, CHECK and UNIQUE or PRIMARY KEY apart. Any other constraint kind
// gets the general phrase.
std::string constraintReason(int code, const std::string& sqliteText) {
    switch (code) {
    case SQLITE_CONSTRAINT_NOTNULL:
        return "資料表要求某個欄位不可空白，卡片沒有這個欄位" + detail(sqliteText);
    case SQLITE_CONSTRAINT_CHECK:
        return "資料表的檢查條件不接受這張卡片的號碼" + detail(sqliteText);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return "資料表要求不可重複的欄位已有相同的值" + detail(sqliteText);
    default:
        return "資料表的限制條件不接受這筆資料" + detail(sqliteText);
    }
}

/// "（reason）" after a sentence, nothing without a known errno.
std::string because(int systemError) {
    // Zero means no errno was recorded, so the sentence ends without a bracketed reason.
    return systemError == 0 ? std::string() : "（" + systemReason(systemError) + "）";
}

} // namespace

std::string cannot(Action action, const std::filesystem::path& file, const std::string& reason) {
    const std::string table = "卡片資料表" + quoted(file);
    switch (action) {
    case Action::Create:
        return "無法建立" + table + "：" + reason;
    case Action::Open:
        return "無法開啟" + table + "：" + reason;
    case Action::Empty:
        return "無法清空" + table + "：" + reason;
    case Action::Read:
        return "無法讀取" + table + "：" + reason;
    case Action::CountRecords:
        return "無法清點" + table + "：" + reason;
    case Action::WriteTo:
        return "無法寫入" + table + "：" + reason;
    case Action::SaveCards:
        return "無法將卡片存入" + table + "：" + reason;
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer, so every
    // path returns a sentence.
    return "無法使用" + table + "：" + reason;
}

std::string cannotStoreCard(int serial, const std::filesystem::path& file,
                            const std::string& reason) {
    return "無法將第 " + std::to_string(serial) + " 號卡片存入卡片資料表" + quoted(file) + "：" +
           reason;
}

std::string missingField(const std::string& component, const std::string& field) {
    return component + ": 資料表中找不到欄位 '" + field + "'";
}

std::string notAPlainTableName(const std::string& name) {
    return "卡片資料表的名稱「" + name + "」不是單純的檔名";
}

std::string noDirectorySet() {
    return "尚未指定它所在的資料夾";
}

std::string notOpen() {
    return "資料表尚未開啟";
}

std::string directoryMissing(const std::filesystem::path& directory) {
    return "資料夾" + quoted(directory) + "不存在";
}

std::string notADirectory(const std::filesystem::path& path) {
    return quoted(path) + "不是資料夾";
}

std::string directoryUnreachable(const std::filesystem::path& directory, int systemError) {
    return "無法進入資料夾" + quoted(directory) + because(systemError);
}

std::string directoryNotWritable(const std::filesystem::path& directory, int systemError) {
    return "資料夾" + quoted(directory) + "無法寫入" + because(systemError);
}

std::string directoryTakesNoFiles(const std::filesystem::path& directory) {
    return "資料夾" + quoted(directory) +
           "屬於系統的虛擬檔案系統，無法在其中建立檔案；請將 TEMP 設為一般的資料夾";
}

std::string symbolicLink() {
    return "這是符號連結，卡片資料表一律不經由連結開啟；請刪除這個連結";
}

std::string notARegularFile() {
    return "這不是一般檔案";
}

std::string fileMissing() {
    return "檔案不存在";
}

std::string fileReadOnly() {
    return "檔案是唯讀的";
}

std::string fileNotReadWritable(int systemError) {
    return "檔案無法讀寫" + because(systemError);
}

std::string locked() {
    return "檔案正由其他程式使用中；請關閉該程式或等它完成，再試一次";
}

std::string notADatabase() {
    return "這個檔案不是資料庫，程式沒有更動它：請將它移走或刪除，程式會在原處建立新的卡片資料表";
}

std::string closedWhileReading() {
    return "資料表在讀取途中被關閉";
}

std::string transactionEnded() {
    return "這次工作的交易提前結束（資料表已關閉，或先前的錯誤已將它復原）；請重新列印";
}

std::string systemReason(int systemError) {
    return shell::systemReasonText(systemError);
}

std::string sqliteReason(int code, int systemError, const std::string& sqliteText) {
    // Switching on the low byte files each extended code under its primary code, e.g.
    // SQLITE_IOERR_WRITE (778) lands in the SQLITE_IOERR case.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return "磁碟已滿";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "正由其他程式使用中";
    case SQLITE_NOTADB:
        return "這個檔案不是資料庫";
    case SQLITE_CORRUPT:
        return "檔案已損毀";
    case SQLITE_NOMEM:
        return "記憶體不足";
    case SQLITE_READONLY:
        return "檔案是唯讀的";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "沒有權限";
    case SQLITE_TOOBIG:
        return "資料太大";
    case SQLITE_CONSTRAINT:
        // The full code is passed on, not the masked one, so constraintReason can still tell the
        // constraint kinds apart.
        return constraintReason(code, sqliteText);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // For I/O and open failures the errno says more than SQLite's code; e.g.
        // SQLITE_IOERR_WRITE with ENOSPC gives the disk-full phrase. Without an errno, the phrase
        // depends only on the primary code.
        if (systemError != 0)
            return systemReason(systemError);
        return (code & 0xff) == SQLITE_IOERR ? "讀寫檔案時發生錯誤" : "無法開啟檔案";
    default:
        break;
    }
    // Codes with no phrase of their own still use a recorded errno before falling back on SQLite's
    // text.
    if (systemError != 0)
        return systemReason(systemError);
    // A clash with a view, index or trigger of the same name is told apart from other generic
    // failures only by SQLite's English wording.
    if (sqliteText.find("already exists") != std::string::npos)
        return "資料庫中已有同名的檢視表、索引或觸發程序，不是卡片資料表" + detail(sqliteText);
    return "資料庫發生錯誤" + detail(sqliteText);
}

std::string pathTooLong(std::size_t length, std::size_t limit) {
    // Both numbers are byte counts, e.g. pathTooLong(4084, 512) prints both before pointing the
    // operator to a shorter TEMP.
    return "路徑太長（連同日誌檔名共 " + std::to_string(length) + " 個位元組，最多 " +
           std::to_string(limit) + " 個）；請將 TEMP 設為較短的資料夾";
}

std::string storedCardsDiffer() {
    return "資料表存進去的內容與抽出的彩卷不同（資料表上有觸發程序，或欄位會改寫數值），這次的彩卷"
           "沒有"
           "保留；請將檔案移走或刪除，程式會在原處建立新的卡片資料表";
}

std::string fieldCannotHoldNumbers(const std::string& component, const std::string& field,
                                   const std::string& declaredType) {
    return component + ": 欄位 '" + field + "' 的型態是 " + declaredType +
           "，存入的號碼會變成文字或小數，叫號程式無法核對；請將檔案移走或刪除，程式會在原處建立新"
           "的"
           "卡片資料表";
}

std::string requiredExtraField(const std::string& component, const std::string& field) {
    return component + ": 資料表多了一個必須填寫的欄位 '" + field +
           "'，彩卷無法存入；請將檔案移走或刪除，程式會在原處建立新的卡片資料表";
}

} // namespace bingo::store::messages
