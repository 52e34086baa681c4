#pragma once

#include <QDateTime>
#include <QString>
#include <filesystem>

/// Every message the caller shows the operator, in Traditional Chinese: errors, refusals,
/// confirmations and status lines. Each function returns the whole sentence; the variable parts
/// come in as arguments. The verdicts on a card are in GameTexts.
namespace bingo::caller::messages {

// The game record.

/// "無法寫入遊戲紀錄 file：reason。"
[[nodiscard]] QString cannotWriteRecord(const std::filesystem::path& file, const QString& reason);
/// "無法讀取遊戲紀錄 file：reason。"
[[nodiscard]] QString cannotReadRecord(const std::filesystem::path& file, const QString& reason);
[[nodiscard]] QString cannotCreateRecordDirectory(const std::filesystem::path& directory,
                                                  const QString& reason);
[[nodiscard]] QString recordInUse(const std::filesystem::path& file);

/// What is wrong with a line of a damaged record.
enum class Damage {
    NotAnEvent,
    NotTheStart,
    AfterTheEnd,
    UnsoundCall,
    UndoNotLast,
    UnknownEvent,
    TooLong,
    UnsoundRound,
    UnsoundClaim,
};
/// "遊戲紀錄 file 已損壞：第 line 行不是完整的事件。"
[[nodiscard]] QString recordDamaged(const std::filesystem::path& file, qsizetype line,
                                    Damage damage);

// Where the cards come from.

[[nodiscard]] QString fileNotFound(const QString& path);
[[nodiscard]] QString fileNotReadable(const QString& path);
[[nodiscard]] QString notACardPdf(const QString& path);
[[nodiscard]] QString noCardsInPdf(const QString& path);
[[nodiscard]] QString pdfCardsDiffer(const QString& path);
/// The command line the program takes.
[[nodiscard]] QString usage();

// Resuming an unfinished game; error is the sentence that says why it failed.

[[nodiscard]] QString unreadableRecordNotResumed(const QString& error);
[[nodiscard]] QString recordDoesNotMatch(const std::filesystem::path& file);
[[nodiscard]] QString recordNotResumed(const QString& error, const std::filesystem::path& file);
[[nodiscard]] QString resumed(int calls);
/// Said after resumed(): the last line, half written when the program stopped, was cut off.
[[nodiscard]] QString tornLineCut(qint64 bytes);
/// Not a regular file (a FIFO, a device, a directory) where a record was expected.
[[nodiscard]] QString notARegularRecordFile();
/// The record changed between reading it and resuming it.
[[nodiscard]] QString recordChangedWhileResuming(const std::filesystem::path& file);

// Calls and checks.

[[nodiscard]] QString newGameReady(int cards, int range);
[[nodiscard]] QString allNumbersCalled(int range);
[[nodiscard]] QString serialNotDigits(const QString& typed);
/// "叫號：12": what is being typed, on the board in full screen.
[[nodiscard]] QString typedCall(const QString& typed);
[[nodiscard]] QString called(int count, int number);
[[nodiscard]] QString drawn(int count, int number);
[[nodiscard]] QString undone(int number);
[[nodiscard]] QString noCardWithSerial(const QString& printed);
[[nodiscard]] QString checked(const QString& printed, qsizetype cards, int winning);
/// "已叫 3 個號碼", under the last call on the board.
[[nodiscard]] QString callsSoFar(int count);

// An error, then what did not happen because of it.

[[nodiscard]] QString callNotMade(const QString& error);
[[nodiscard]] QString drawNotMade(const QString& error);
[[nodiscard]] QString undoNotMade(const QString& error);
[[nodiscard]] QString checkNotRecorded(const QString& error);
[[nodiscard]] QString gameNotEnded(const QString& error);

// The game as a whole.

/// "已確認 0007 為第 1 輪的得獎者。", with the quota's being met when it is.
[[nodiscard]] QString winnerConfirmed(const QString& printed, int round, bool roundFilled);
[[nodiscard]] QString claimRejected(const QString& printed, int round);
/// Ctrl+Y with no winning card in the last check that is not confirmed yet.
[[nodiscard]] QString noWinnerToConfirm();
/// Ctrl+L with no card checked, or with the room's screen closed.
[[nodiscard]] QString noCardToShow();
[[nodiscard]] QString roomScreenClosed();
// The phone board.
[[nodiscard]] QString sharing(const QString& url);
[[nodiscard]] QString sharingStopped();
[[nodiscard]] QString sharingNotStarted(const QString& why);
[[nodiscard]] QString urlCopied(const QString& url);
/// The port the phone board uses, before the question of another.
[[nodiscard]] QString portNow(quint16 port);
/// Why the port cannot be used, and the question of another.
[[nodiscard]] QString otherPortQuestion(const QString& why);
/// roundLabel(): "第 2 輪：三條線「電鍋」1 名"
[[nodiscard]] QString roundBegun(const QString& roundLabel);
[[nodiscard]] QString roundSet(const QString& roundLabel);
/// A claim turned down before any number was called.
[[nodiscard]] QString noCallsToClaimOn();
/// A remembered job whose rebuilt cards differ from its digest.
[[nodiscard]] QString recentJobDiffers(const QString& source);
/// "換成 source 的彩卷？": asked before another source replaces the game on screen.
[[nodiscard]] QString switchQuestion(const QString& source, int calls);
/// How a remembered job is named as a source: the table's file and the job's time.
[[nodiscard]] QString recentJobSource(const QString& table, const QDateTime& printedAt);
/// A remembered job in the menu: its time of printing, sheets and range.
[[nodiscard]] QString recentJobItem(const QDateTime& printedAt, int sheets, int range);
/// The box shown when there is no table to open: what to do instead.
[[nodiscard]] QString noTableOpenPdfQuestion(const QString& why);
/// A second launch asked for another source while a game runs here.
[[nodiscard]] QString otherSourceNotOpened(const QString& source);
/// A card confirmed as a winner that does not hold the round's pattern, or already won it.
[[nodiscard]] QString notAWinner(const QString& printed);
[[nodiscard]] QString alreadyAWinner(const QString& printed);
/// "收回 37？": asked before the last call is taken back.
[[nodiscard]] QString undoQuestion(int number);
[[nodiscard]] QString endGameQuestion(int calls);
[[nodiscard]] QString newGameStarted();
[[nodiscard]] QString tableHoldsAnotherJob(int cards);
/// The status bar: cards, where they came from, and the record file (empty: not made yet).
[[nodiscard]] QString statusLine(int cards, const QString& source,
                                 const std::filesystem::path& record);

} // namespace bingo::caller::messages
