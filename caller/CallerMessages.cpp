/*
 * Builds each sentence the operator sees by filling Qt placeholders with the variable parts. Paths
 * are turned into text by one helper. Kinds of damage in a record become phrases that finish the
 * sentence "第 N 行…". Several functions take an error sentence that is already complete, put it
 * first, and add what did not happen because of it. No function changes any state: each one
 * returns a new QString.
 */
#include "caller/CallerMessages.h"

#include "shell/ShellMessages.h"

#include <cerrno>
#include <cstring>

namespace bingo::caller::messages {

namespace {

// QString::fromStdString reads the bytes of the path's string() as UTF-8.
QString pathText(const std::filesystem::path& file) {
    return QString::fromStdString(file.string());
}

// Each phrase follows "第 N 行" in recordDamaged, which is why some of them begin with 的.
QString damageText(Damage damage) {
    switch (damage) {
    case Damage::NotAnEvent:
        return QStringLiteral("不是完整的事件");
    case Damage::NotTheStart:
        return QStringLiteral("不是這一局的開始");
    case Damage::AfterTheEnd:
        return QStringLiteral("在這一局結束之後");
    case Damage::UnsoundCall:
        return QStringLiteral("的叫號不合理");
    case Damage::UndoNotLast:
        return QStringLiteral("收回的不是最後叫的號碼");
    case Damage::UnknownEvent:
        return QStringLiteral("是不認得的事件");
    case Damage::TooLong:
        return QStringLiteral("長得不像遊戲事件（超過 64 KB）");
    case Damage::UnsoundRound:
        return QStringLiteral("的輪次設定不合理");
    case Damage::UnsoundClaim:
        return QStringLiteral("的中獎或駁回紀錄不合理");
    }
    // Reached only by a value outside the enumerators, because every enumerator returns inside the
    // switch.
    return QStringLiteral("無法辨識");
}

} // namespace

QString cannotWriteRecord(const std::filesystem::path& file, const QString& reason) {
    // The two-argument arg fills both placeholders in one pass, so a "%2" inside the path is never
    // replaced by the reason.
    return QStringLiteral("無法寫入遊戲紀錄 %1：%2。").arg(pathText(file), reason);
}

QString cannotReadRecord(const std::filesystem::path& file, const QString& reason) {
    return QStringLiteral("無法讀取遊戲紀錄 %1：%2。").arg(pathText(file), reason);
}

QString cannotCreateRecordDirectory(const std::filesystem::path& directory, const QString& reason) {
    return QStringLiteral("無法建立遊戲紀錄的資料夾 %1：%2。").arg(pathText(directory), reason);
}

QString recordInUse(const std::filesystem::path& file) {
    return QStringLiteral("遊戲紀錄 %1 正由另一個賓果對獎視窗使用中。").arg(pathText(file));
}

QString recordDamaged(const std::filesystem::path& file, qsizetype line, Damage damage) {
    // One pass over the placeholders: a path may hold "%2" of its own.
    return QStringLiteral("遊戲紀錄 %1 已損壞：第 %2 行%3。")
        .arg(pathText(file), QString::number(line), damageText(damage));
}

QString fileNotFound(const QString& path) {
    return QStringLiteral("找不到檔案 %1。").arg(path);
}

QString fileNotReadable(const QString& path) {
    return QStringLiteral("無法讀取 %1：它不是可以讀取的檔案。").arg(path);
}

QString notACardPdf(const QString& path) {
    return QStringLiteral("%1 不是「賓果彩卷列印」存下的彩卷 PDF，或沒有記下重建彩卷所需的資料，"
                          "無法對獎。")
        .arg(path);
}

QString noCardsInPdf(const QString& path) {
    return QStringLiteral("%1 記下的這批彩卷沒有任何一張。").arg(path);
}

QString pdfCardsDiffer(const QString& path) {
    return QStringLiteral("%1 記下的資料重建出來的彩卷與當初印的不符（檔案可能被改過），"
                          "無法對獎。")
        .arg(path);
}

// Two lines: the synopsis, then what --serve does and which port it uses by default.
QString usage() {
    return QStringLiteral(
        "用法：bingo-caller [--serve[=[位址:]連接埠]] [存下的彩卷 PDF]\n"
        "--serve：一開始就在手機上顯示號碼盤（預設用上次的連接埠，第一次是 8080）。");
}

// error is joined with no separator. It has to end with its own punctuation, as cannotReadRecord's
// sentences do with "。".
QString unreadableRecordNotResumed(const QString& error) {
    return error + QStringLiteral("無法接續那一局；舊紀錄保留不動，這次開始新的一局。");
}

QString recordDoesNotMatch(const std::filesystem::path& file) {
    return QStringLiteral("遊戲紀錄 %1 與這批彩卷不符，無法接續；舊紀錄保留不動，"
                          "這次開始新的一局。")
        .arg(pathText(file));
}

QString recordNotResumed(const QString& error, const std::filesystem::path& file) {
    // The error sentence comes first, then the notice with the path filled in.
    return error +
           QStringLiteral("無法接續遊戲紀錄 %1 的那一局；舊紀錄保留不動，這次開始新的一局。")
               .arg(pathText(file));
}

QString resumed(int calls) {
    return QStringLiteral("接續上次未結束的一局：已叫 %1 個號碼。按 Ctrl+N 結束它並開始新的一局。")
        .arg(calls);
}

QString tornLineCut(qint64 bytes) {
    return QStringLiteral("紀錄的最後一行只寫了一半（%1 個位元組，上次程式在寫入時中斷），"
                          "那個動作沒有生效，已從紀錄刪去這一行。")
        .arg(bytes);
}

QString notARegularRecordFile() {
    return QStringLiteral("它不是一般的檔案");
}

QString recordChangedWhileResuming(const std::filesystem::path& file) {
    return QStringLiteral("遊戲紀錄 %1 在讀取之後又被改動過。").arg(pathText(file));
}

// Chained arg fills the lowest placeholder first. For 30 cards and range 75 this gives "30 張彩卷，號碼
// 1 到 75".
QString newGameReady(int cards, int range) {
    return QStringLiteral("新的一局：%1 張彩卷，號碼 1 到 %2。輸入號碼後按 Enter 叫號。")
        .arg(cards)
        .arg(range);
}

QString allNumbersCalled(int range) {
    return QStringLiteral("1 到 %1 的號碼都已經叫過了。").arg(range);
}

QString serialNotDigits(const QString& typed) {
    return QStringLiteral("序號「%1」不是 1 到 4 位數字。").arg(typed);
}

QString typedCall(const QString& typed) {
    return QStringLiteral("叫號：%1").arg(typed);
}

QString called(int count, int number) {
    return QStringLiteral("第 %1 個號碼：%2").arg(count).arg(number);
}

QString drawn(int count, int number) {
    return QStringLiteral("抽出第 %1 個號碼：%2").arg(count).arg(number);
}

QString undone(int number) {
    return QStringLiteral("已收回號碼 %1。").arg(number);
}

QString noCardWithSerial(const QString& printed) {
    return QStringLiteral("沒有彩卷印著序號 %1。").arg(printed);
}

// Takes qsizetype for cards, so a count from a container can be passed without a cast.
QString checked(const QString& printed, qsizetype cards, int winning) {
    return QStringLiteral("序號 %1：%2 張彩卷，%3 張中獎。").arg(printed).arg(cards).arg(winning);
}

QString callsSoFar(int count) {
    return QStringLiteral("已叫 %1 個號碼").arg(count);
}

// Like the other functions from here to gameNotEnded, this puts error first and adds what was not
// done.
QString callNotMade(const QString& error) {
    return error + QStringLiteral("這個號碼沒有叫出，也沒有記錄。");
}

QString drawNotMade(const QString& error) {
    return error + QStringLiteral("沒有抽出號碼，也沒有記錄。");
}

QString undoNotMade(const QString& error) {
    return error + QStringLiteral("號碼沒有收回。");
}

QString checkNotRecorded(const QString& error) {
    return error + QStringLiteral("這次對獎的結果沒有記錄。");
}

QString gameNotEnded(const QString& error) {
    return error + QStringLiteral("這一局沒有結束。");
}

QString winnerConfirmed(const QString& printed, int round, bool roundFilled) {
    // The hint to go on to the next round with Ctrl+R is added only when the round's quota has
    // been met.
    QString text = QStringLiteral("已確認 %1 為第 %2 輪的得獎者。").arg(printed).arg(round);
    if (roundFilled)
        text += QStringLiteral("這一輪的名額已滿，可以按 Ctrl+R 進行下一輪。");
    return text;
}

QString claimRejected(const QString& printed, int round) {
    return QStringLiteral("已駁回 %1 在第 %2 輪的中獎申報。").arg(printed).arg(round);
}

QString noWinnerToConfirm() {
    return QStringLiteral("剛才核對的彩卷沒有待確認的中獎卡。");
}

QString noCardToShow() {
    return QStringLiteral("還沒有核對任何彩卷：先用 Ctrl+F 核對序號，再給全場看。");
}

QString roomScreenClosed() {
    return QStringLiteral("觀眾畫面沒有開啟：先按 F5 開啟，再給全場看。");
}

QString sharing(const QString& url) {
    return QStringLiteral("手機看板已開始分享：%1（用同一個網路的手機掃描觀眾畫面上的 QR 碼）。")
        .arg(url);
}

QString sharingStopped() {
    return QStringLiteral("手機看板已停止分享。");
}

QString sharingNotStarted(const QString& why) {
    return QStringLiteral("手機看板沒有開始分享：%1").arg(why);
}

QString urlCopied(const QString& url) {
    return QStringLiteral("已複製手機看板網址：%1").arg(url);
}

QString portNow(quint16 port) {
    return QStringLiteral("手機看板現在用連接埠 %1。").arg(port);
}

// A line break separates the reason from the question.
QString otherPortQuestion(const QString& why) {
    return why + QStringLiteral("\n要改用哪一個連接埠？");
}

QString roundBegun(const QString& roundLabel) {
    return QStringLiteral("開始%1，繼續叫號。").arg(roundLabel);
}

QString roundSet(const QString& roundLabel) {
    return QStringLiteral("這一輪改為%1。").arg(roundLabel);
}

QString noCallsToClaimOn() {
    return QStringLiteral("還沒有叫任何號碼，沒有中獎申報可以駁回。");
}

QString recentJobDiffers(const QString& source) {
    return QStringLiteral("%1 記下的資料重建出來的彩卷與當初印的不符，無法對獎。").arg(source);
}

QString switchQuestion(const QString& source, int calls) {
    return QStringLiteral("換成 %1 的彩卷？目前這一局（已叫 %2 "
                          "個號碼）留在紀錄裡，之後開啟同一批彩卷時可以接續。")
        .arg(source)
        .arg(calls);
}

// Shows the full date and time with seconds, so two jobs printed within the same minute still get
// different names.
QString recentJobSource(const QString& table, const QDateTime& printedAt) {
    return QStringLiteral("%1 中 %2 列印的工作")
        .arg(table, printedAt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

// A shorter time for a menu entry: month and day without leading zeros and without the year.
QString recentJobItem(const QDateTime& printedAt, int sheets, int range) {
    return QStringLiteral("%1 列印，%2 張，號碼 1 到 %3")
        .arg(printedAt.toString(QStringLiteral("M/d HH:mm")))
        .arg(sheets)
        .arg(range);
}

// A blank line separates the reason from the suggestion to open a saved PDF.
QString noTableOpenPdfQuestion(const QString& why) {
    return why + QStringLiteral("\n\n可以改為開啟先前儲存的彩卷 PDF 來對獎。");
}

QString otherSourceNotOpened(const QString& source) {
    return QStringLiteral("賓果對獎已經在執行：這一局繼續進行，沒有開啟 "
                          "%1；要換成它，可以用「開啟彩卷 PDF」。")
        .arg(source);
}

QString notAWinner(const QString& printed) {
    return QStringLiteral("序號 %1 的彩卷沒有達成這一輪的圖形，不能確認中獎。").arg(printed);
}

QString alreadyAWinner(const QString& printed) {
    return QStringLiteral("序號 %1 的彩卷已經是這一輪的得獎者。").arg(printed);
}

QString undoQuestion(int number) {
    return QStringLiteral("收回 %1？").arg(number);
}

QString endGameQuestion(int calls) {
    return QStringLiteral("結束這一局（已叫 %1 個號碼），開始新的一局？").arg(calls);
}

QString newGameStarted() {
    return QStringLiteral("新的一局開始了。");
}

QString tableHoldsAnotherJob(int cards) {
    return QStringLiteral("卡片資料表現在存的是另一批彩卷；這一局仍用開啟時讀到的 %1 張彩卷。")
        .arg(cards);
}

// The count goes through QString::number so all three parts can be filled in one multi-argument
// arg. An empty record path means no record file exists yet, and a note that it is created at the
// first call is shown instead.
QString statusLine(int cards, const QString& source, const std::filesystem::path& record) {
    return QStringLiteral("%1 張彩卷　來源：%2　紀錄：%3")
        .arg(QString::number(cards), source,
             record.empty() ? QStringLiteral("（第一個叫號時建立）") : pathText(record));
}

} // namespace bingo::caller::messages
