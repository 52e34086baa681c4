// The program's texts for the operator: every catalogue entry is Chinese with full-width
// punctuation, the error box shows them whole and fits the screen, and Qt's own dialog texts
// are Chinese once start-up has installed the translation.

#include "AppTestSupport.h"
#include "app/AppMessages.h"
#include "caller/CallerMessages.h"
#include "caller/Game.h"
#include "caller/GameMessages.h"
#include "caller/GameTexts.h"
#include "cards/CardMessages.h"
#include "preview/PreviewMessages.h"
#include "preview/PreviewTexts.h"
#include "report/ReportMessages.h"
#include "shell/ErrorBox.h"
#include "shell/InterfaceFont.h"
#include "shell/ShellMessages.h"
#include "shell/Translations.h"
#include "store/ReaderMessages.h"
#include "store/StoreMessages.h"
#include "web/WebMessages.h"

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTranslator>
#include <cerrno>
#include <cstring>
#include <cups/ipp.h>
#include <gtest/gtest.h>
#include <new>
#include <sqlite3.h>
#include <system_error>

namespace bingo::app::test {
namespace {

/// One catalogue entry called with sample arguments, and those arguments as they appear.
struct Entry {
    // Used by SCOPED_TRACE, so a failure names the catalogue function and, where one function
    // gives several entries, the variant in brackets.
    const char* name;
    // The finished text as the operator sees it, converted to QString where the function returns
    // std::string.
    QString text;
    // Parts allowed to stay ASCII: paths, reasons, key names, code names. The test replaces each
    // one wherever it occurs. One that does not appear verbatim replaces nothing, and its ASCII
    // then counts against the entry.
    QStringList arguments;
};

// For the store, reader and cards functions, which return std::string. fromStdString decodes it as
// UTF-8, so the Chinese survives.
QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

/// A game of two cards sharing their first row, after calls 1 to 5: both complete that row with
/// the last call, so the who-has-bingo list has names to list and to cut short.
caller::Game twoWinnersGame() {
    // Serials 7 and 8, with their numbers value-initialised by the empty braces and filled in the
    // loop below.
    cards::Card first{7, {}};
    cards::Card second{8, {}};
    // The first card holds 1 to NumbersPerCard in order. The second shares 1 to 5 and then uses k
    // + 21, e.g. 26 at k = 5, so the cards differ after their first five numbers.
    for (int k = 0; k < cards::NumbersPerCard; ++k) {
        first.numbers[static_cast<std::size_t>(k)] = k + 1;
        second.numbers[static_cast<std::size_t>(k)] = k < 5 ? k + 1 : k + 21;
    }
    caller::Game game({first, second}, 45);
    // Both cards hold 1 to 5 in their first five places, which the comment above treats as their
    // first row; the fifth call completes it for both at once.
    for (int n = 1; n <= 5; ++n)
        game.call(n);
    return game;
}

// Adds the caller, web, report and reader texts to `all`, and then the verdict, round and
// who-has-bingo texts. Each entry carries the parts of its text that may stay ASCII. Entries go
// into a local list and are appended in one step at the end.
void appendCallerEntries(std::vector<Entry>& all) {
    namespace caller = bingo::caller;
    namespace messages = bingo::caller::messages;
    namespace reader = bingo::store::messages::reader;
    using messages::Damage;
    // The space in "Some Folder" would itself match the two-English-words pattern, so every entry
    // that embeds this path must list it among its arguments.
    const std::filesystem::path file = "/tmp/Some Folder/game-20260101-120000-000-00.jsonl";
    // The URL's colons would count as half-width punctuation unless the whole URL is blanked as
    // one argument.
    const QString url = QStringLiteral("http://192.168.1.20:8080/");
    // Built once and reused, so the messages that embed the web text can list it whole as one
    // argument.
    const QString portTaken = bingo::web::messages::portTaken(8080);
    const std::filesystem::path dir = "/tmp/Some Folder";
    const QString record = QString::fromStdString(file.string());
    const QString folder = QString::fromStdString(dir.string());
    const QString pdf = QStringLiteral("/tmp/Some Folder/Bingo.pdf");
    // An English reason. Any entry that embeds it without listing it would trip the English check
    // on "Some reason here".
    const QString reason = QStringLiteral("Some reason here");
    // An error the caller puts in front of what did not happen.
    const QString error = QStringLiteral("無法寫入遊戲紀錄 /tmp/Some Folder/g.jsonl：磁碟已滿。");
    // The table path, passed as std::filesystem::path to the reader and as QString to statusLine,
    // with the same text either way.
    const std::filesystem::path table = "/tmp/Some Folder/tmpBingo.db";
    const QString tableText = QString::fromStdString(table.string());
    // Entries with an empty argument list must pass the checks on their whole text. E.g.
    // reader::missingField("S7") may carry the field name, since "S7" has only one letter in a row
    // and no other word beside it.
    std::vector<Entry> entries{
        {"caller::cannotWriteRecord", messages::cannotWriteRecord(file, reason), {record, reason}},
        {"caller::cannotReadRecord", messages::cannotReadRecord(file, reason), {record, reason}},
        {"caller::cannotCreateRecordDirectory",
         messages::cannotCreateRecordDirectory(dir, reason),
         {folder, reason}},
        {"caller::recordInUse", messages::recordInUse(file), {record}},
        {"caller::fileNotFound", messages::fileNotFound(pdf), {pdf}},
        {"caller::fileNotReadable", messages::fileNotReadable(pdf), {pdf}},
        {"caller::notACardPdf", messages::notACardPdf(pdf), {pdf}},
        {"caller::noCardsInPdf", messages::noCardsInPdf(pdf), {pdf}},
        {"caller::pdfCardsDiffer", messages::pdfCardsDiffer(pdf), {pdf}},
        // The command line's own syntax stays as typed.
        {"caller::usage",
         messages::usage(),
         {"bingo-caller [--serve[=[位址:]連接埠]]", "--serve：", "8080"}},
        {"caller::noCardToShow", messages::noCardToShow(), {"Ctrl+F"}},
        {"caller::roomScreenClosed", messages::roomScreenClosed(), {"F5"}},
        {"caller::sharing", messages::sharing(url), {url, "QR"}},
        {"caller::sharingStopped", messages::sharingStopped(), {}},
        {"caller::sharingNotStarted", messages::sharingNotStarted(portTaken), {portTaken}},
        {"caller::urlCopied", messages::urlCopied(url), {url}},
        {"caller::portNow", messages::portNow(8080), {"8080"}},
        {"caller::otherPortQuestion", messages::otherPortQuestion(portTaken), {portTaken}},
        {"web::portTaken", portTaken, {"8080"}},
        {"web::cannotListen",
         bingo::web::messages::cannotListen(80, QStringLiteral("Permission denied")),
         {"Permission denied", "80"}},
        {"web::serverFull", bingo::web::messages::serverFull(), {}},
        {"caller::unreadableRecordNotResumed",
         messages::unreadableRecordNotResumed(error),
         {error}},
        {"caller::recordDoesNotMatch", messages::recordDoesNotMatch(file), {record}},
        {"caller::recordNotResumed", messages::recordNotResumed(error, file), {error, record}},
        {"caller::resumed", messages::resumed(12), {"Ctrl+N"}},
        {"caller::newGameReady", messages::newGameReady(5994, 75), {"Enter"}},
        {"caller::numberOutOfRange", fromStd(messages::numberOutOfRange(100, 75)), {}},
        {"caller::alreadyCalled", fromStd(messages::alreadyCalled(42)), {}},
        {"caller::nothingToUndo", fromStd(messages::nothingToUndo()), {}},
        {"caller::allNumbersCalled", messages::allNumbersCalled(75), {}},
        {"caller::serialNotDigits", messages::serialNotDigits("12a b"), {"12a b"}},
        {"caller::typedCall", messages::typedCall("42"), {}},
        {"caller::called", messages::called(3, 42), {}},
        {"caller::drawn", messages::drawn(3, 42), {}},
        {"caller::undone", messages::undone(42), {}},
        {"caller::noCardWithSerial", messages::noCardWithSerial("0007"), {}},
        {"caller::checked", messages::checked("0007", 2, 1), {}},
        {"caller::callsSoFar", messages::callsSoFar(3), {}},
        {"caller::callNotMade", messages::callNotMade(error), {error}},
        {"caller::drawNotMade", messages::drawNotMade(error), {error}},
        {"caller::undoNotMade", messages::undoNotMade(error), {error}},
        {"caller::checkNotRecorded", messages::checkNotRecorded(error), {error}},
        {"caller::gameNotEnded", messages::gameNotEnded(error), {error}},
        {"caller::endGameQuestion", messages::endGameQuestion(12), {}},
        {"caller::newGameStarted", messages::newGameStarted(), {}},
        {"caller::tableHoldsAnotherJob", messages::tableHoldsAnotherJob(5994), {}},
        {"caller::statusLine", messages::statusLine(5994, tableText, file), {tableText, record}},
        {"caller::statusLine(no record)", messages::statusLine(5994, pdf, {}), {pdf}},
        {"report::cannotReadSavedPdf",
         report::messages::cannotReadSavedPdf(pdf, reason),
         {pdf, reason}},
        {"reader::cannotRead",
         fromStd(reader::cannotRead(table, "Some reason here")),
         {tableText, reason}},
        {"reader::fileMissing", fromStd(reader::fileMissing()), {}},
        {"reader::symbolicLink", fromStd(reader::symbolicLink()), {}},
        {"reader::notARegularFile", fromStd(reader::notARegularFile()), {}},
        {"reader::noTable", fromStd(reader::noTable("tbTmp")), {"tbTmp"}},
        {"reader::missingField", fromStd(reader::missingField("S7")), {}},
        {"reader::serialNotAnInteger", fromStd(reader::serialNotAnInteger(3)), {}},
        {"reader::numberOutOfRange", fromStd(reader::numberOutOfRange(3, 7, "S4")), {}},
        {"reader::numberRepeated", fromStd(reader::numberRepeated(3, 7, 42)), {}},
        {"reader::empty", fromStd(reader::empty()), {}},
        {"reader::locked", fromStd(reader::locked()), {}},
        {"reader::notADatabase", fromStd(reader::notADatabase()), {}},
        {"reader::damaged", fromStd(reader::damaged()), {}},
        {"reader::unfinishedWrite", fromStd(reader::unfinishedWrite()), {}},
        {"reader::cannotOpen", fromStd(reader::cannotOpen()), {}},
    };
    for (const Damage damage : {Damage::NotAnEvent, Damage::NotTheStart, Damage::AfterTheEnd,
                                Damage::UnsoundCall, Damage::UndoNotLast, Damage::UnknownEvent,
                                Damage::TooLong, Damage::UnsoundRound, Damage::UnsoundClaim})
        entries.push_back(
            {"caller::recordDamaged", messages::recordDamaged(file, 4, damage), {record}});

    // Sample numbers need no blanking: digits match neither the English nor the punctuation
    // pattern.
    entries.push_back({"caller::tornLineCut", messages::tornLineCut(57), {}});
    entries.push_back({"caller::notARegularRecordFile", messages::notARegularRecordFile(), {}});
    entries.push_back({"caller::recordChangedWhileResuming",
                       messages::recordChangedWhileResuming(file),
                       {record}});

    // The verdicts and the who-has-bingo list.
    for (const caller::Pattern pattern :
         {caller::Pattern::OneLine, caller::Pattern::TwoLines, caller::Pattern::FullCard})
        entries.push_back({"caller::patternLabel", caller::patternLabel(pattern), {}});
    // Covers every index from 0 to 11 with lineLabel.
    for (int line = 0; line < 12; ++line)
        entries.push_back({"caller::lineLabel", caller::lineLabel(line), {}});
    // A winning verdict: three lines, a full card and atCall 24. Fields not set here keep
    // Verdict's defaults.
    caller::Verdict winning;
    winning.serial = 7;
    winning.page = 2;
    winning.winning = true;
    winning.lines = {0, 5, 10};
    winning.fullCard = true;
    winning.atCall = 24;
    // A losing verdict on the same page. Unlike winning, it sets missing numbers and leaves
    // winning at its default.
    caller::Verdict losing;
    losing.serial = 8;
    losing.page = 2;
    losing.lines = {11};
    losing.missing = {3, 17, 42};
    entries.push_back({"caller::cardLabel", caller::cardLabel(winning), {}});
    // The third argument is what tells the next entry apart: 24 equals winning.atCall, while 30 is
    // later, the case the entry names a sleeper.
    entries.push_back({"caller::verdictText(winning)",
                       caller::verdictText(winning, caller::Pattern::OneLine, 24),
                       {}});
    entries.push_back({"caller::verdictText(sleeper)",
                       caller::verdictText(winning, caller::Pattern::OneLine, 30),
                       {}});
    entries.push_back({"caller::verdictText(losing)",
                       caller::verdictText(losing, caller::Pattern::TwoLines, 30),
                       {}});
    // Also covers every pattern from standardPatterns, beyond the three fixed ones above.
    for (const caller::Pattern& pattern : caller::standardPatterns())
        entries.push_back({"caller::patternLabel", caller::patternLabel(pattern), {}});
    // Shared by the round label, round status, winners panel and roundBegun entries, so they all
    // describe the same round.
    const caller::RoundSettings round{caller::Pattern::lines(3), QStringLiteral("電鍋"), 2};
    entries.push_back({"caller::roundLabel", caller::roundLabel(2, round), {}});
    entries.push_back({"caller::roundStatus", caller::roundStatus(2, round, 2), {}});
    // Only "20:31" is listed as an argument, so any other colon from the timestamp left in the
    // panel text would fail the punctuation check.
    const caller::Winner winner{1, 6,  7,  QStringLiteral("0007"),
                                2, 12, 14, QStringLiteral("2026-12-12T20:31:00.000+08:00")};
    entries.push_back({"caller::winnersPanelText",
                       caller::winnersPanelText({round, round}, {winner}),
                       {"20:31"}});
    entries.push_back({"caller::winnerConfirmed",
                       messages::winnerConfirmed(QStringLiteral("0007"), 1, true),
                       {"Ctrl+R"}});
    entries.push_back(
        {"caller::claimRejected", messages::claimRejected(QStringLiteral("0007"), 1), {}});
    entries.push_back({"caller::noWinnerToConfirm", messages::noWinnerToConfirm(), {}});
    entries.push_back(
        {"caller::roundBegun", messages::roundBegun(caller::roundLabel(2, round)), {}});
    entries.push_back({"caller::undoQuestion", messages::undoQuestion(37), {}});
    // Both cards complete their row at the last call, so winnersText has two serials to list.
    const caller::Game game = twoWinnersGame();
    entries.push_back({"caller::winnersText", caller::winnersText(game), {}});
    // The second argument, 1, gives the shortened list the entry name describes.
    entries.push_back({"caller::winnersText(cut short)", caller::winnersText(game, 1), {}});
    caller::Game quiet = twoWinnersGame();
    // One more call after the winning one gives the variant the entry name calls none new.
    quiet.call(45);
    entries.push_back({"caller::winnersText(none new)", caller::winnersText(quiet), {}});
    // A fresh Game on the same cards with no calls at all.
    entries.push_back(
        {"caller::winnersText(no calls)", caller::winnersText(caller::Game(game.cards(), 45)), {}});
    all.insert(all.end(), entries.begin(), entries.end());
}

// Collects every message the test checks: the store, report, preview, shell and app texts listed
// here; the system and SQLite reasons; the print system's reasons with their English detail; and
// last the caller's entries.
std::vector<Entry> catalogue() {
    namespace store = bingo::store::messages;
    namespace report = bingo::report::messages;
    namespace preview = bingo::preview::messages;
    namespace shellmsg = bingo::shell::messages;
    using store::Action;
    // The same spaced folder as in the caller entries, so each entry embedding this path must list
    // it.
    const std::filesystem::path file = "/tmp/Some Folder/tmpBingo.db";
    const std::filesystem::path dir = "/tmp/Some Folder";
    const QString path = QStringLiteral("/tmp/Some Folder/Bingo.pdf");
    const QString folder = QStringLiteral("/tmp/Some Folder");
    const QString reason = QStringLiteral("Some reason here");
    // The arguments every cannot and cannotStoreCard entry shares: the table's path and the
    // English reason. cannotStoreCard's serial 17 needs no blanking.
    const QStringList f{QString::fromStdString(file.string()), reason};
    // Component entries list "tbTmp: " with its half-width colon and space, the one place such a
    // colon is allowed. The "already exists" case uses SQLITE_ERROR, which has no phrase of its
    // own, so it reaches sqliteReason's name-clash branch.
    std::vector<Entry> all{
        {"store::cannot(Create)", fromStd(store::cannot(Action::Create, file, "Some reason here")),
         f},
        {"store::cannot(Open)", fromStd(store::cannot(Action::Open, file, "Some reason here")), f},
        {"store::cannot(Empty)", fromStd(store::cannot(Action::Empty, file, "Some reason here")),
         f},
        {"store::cannot(Read)", fromStd(store::cannot(Action::Read, file, "Some reason here")), f},
        {"store::cannot(CountRecords)",
         fromStd(store::cannot(Action::CountRecords, file, "Some reason here")), f},
        {"store::cannot(WriteTo)",
         fromStd(store::cannot(Action::WriteTo, file, "Some reason here")), f},
        {"store::cannot(SaveCards)",
         fromStd(store::cannot(Action::SaveCards, file, "Some reason here")), f},
        {"store::cannotStoreCard", fromStd(store::cannotStoreCard(17, file, "Some reason here")),
         f},
        {"store::missingField", fromStd(store::missingField("tbTmp", "S7")), {"tbTmp: ", "S7"}},
        {"store::notAPlainTableName", fromStd(store::notAPlainTableName("a/b c")), {"a/b c"}},
        {"store::noDirectorySet", fromStd(store::noDirectorySet()), {}},
        {"store::notOpen", fromStd(store::notOpen()), {}},
        {"store::directoryMissing", fromStd(store::directoryMissing(dir)), {folder}},
        {"store::notADirectory", fromStd(store::notADirectory(dir)), {folder}},
        {"store::directoryUnreachable",
         fromStd(store::directoryUnreachable(dir, EACCES)),
         {folder}},
        {"store::directoryNotWritable", fromStd(store::directoryNotWritable(dir, EROFS)), {folder}},
        {"store::directoryNotWritable(0)", fromStd(store::directoryNotWritable(dir, 0)), {folder}},
        {"store::directoryTakesNoFiles",
         fromStd(store::directoryTakesNoFiles(dir)),
         {folder, "TEMP"}},
        {"store::symbolicLink", fromStd(store::symbolicLink()), {}},
        {"store::notARegularFile", fromStd(store::notARegularFile()), {}},
        {"store::fileMissing", fromStd(store::fileMissing()), {}},
        {"store::fileReadOnly", fromStd(store::fileReadOnly()), {}},
        {"store::fileNotReadWritable", fromStd(store::fileNotReadWritable(EACCES)), {}},
        {"store::locked", fromStd(store::locked()), {}},
        {"store::notADatabase", fromStd(store::notADatabase()), {}},
        {"store::closedWhileReading", fromStd(store::closedWhileReading()), {}},
        {"store::transactionEnded", fromStd(store::transactionEnded()), {}},
        {"store::storedCardsDiffer", fromStd(store::storedCardsDiffer()), {}},
        {"store::fieldCannotHoldNumbers",
         fromStd(store::fieldCannotHoldNumbers("tbTmp", "S5", "TEXT")),
         {"tbTmp: ", "S5", "TEXT"}},
        {"store::requiredExtraField",
         fromStd(store::requiredExtraField("tbTmp", "note")),
         {"tbTmp: ", "note"}},
        {"store::sqliteReason(already exists)",
         fromStd(store::sqliteReason(SQLITE_ERROR, 0, "view tmpBingo already exists")),
         {"SQLite", "view tmpBingo already exists"}},
        {"store::sqliteReason(other)",
         fromStd(store::sqliteReason(SQLITE_CONSTRAINT, 0, "constraint failed")),
         {"SQLite", "constraint failed"}},
        {"cards::rangeTooSmall", fromStd(cards::messages::rangeTooSmall(25, 3)), {}},
        {"cards::negativeSheets", fromStd(cards::messages::negativeSheets(-2)), {}},
        {"report::tableNoLongerHoldsJob", report::tableNoLongerHoldsJob(), {}},
        {"report::notAnInteger", report::notAnInteger("abc def"), {"abc def"}},
        {"report::recordCannotBePrinted", report::recordCannotBePrinted(3, reason), {reason}},
        {"report::missingField", report::missingField("QRDBText4", "S4"), {"QRDBText4: ", "S4"}},
        {"report::missingPrintHandler",
         report::missingPrintHandler("QRLabel1", "onPrintSerial"),
         {"QRLabel1", "onPrintSerial"}},
        {"report::cannotSavePages", report::cannotSavePages(path, reason), {path, reason}},
        {"report::noPagesToSave", report::noPagesToSave(), {"PDF"}},
        {"report::pdfNotStarted", report::pdfNotStarted(), {"PDF"}},
        {"report::pdfPageRefused", report::pdfPageRefused(2), {"PDF"}},
        {"report::pdfNotFinished", report::pdfNotFinished(), {"PDF"}},
        {"report::pagesNotInReport", report::pagesNotInReport("5-7", 4), {}},
        {"report::cannotPreparePrint", report::cannotPreparePrint(path, reason), {path, reason}},
        {"report::layoutUnusable", report::layoutUnusable(reason), {reason}},
        {"report::placeComponent", report::placeComponent("Big Label"), {"Big Label"}},
        {"report::placeFontOf", report::placeFontOf(report::placeBand()), {}},
        {"report::layoutMissingKey",
         report::layoutMissingKey(report::placeReport(), "paper"),
         {"paper"}},
        {"report::layoutNotANumber",
         report::layoutNotANumber(report::placePaper(), "width"),
         {"width"}},
        {"report::layoutNegative",
         report::layoutNegative(report::placeMargins(), "left"),
         {"left"}},
        {"report::layoutNotPositive",
         report::layoutNotPositive(report::placeComponentNumber(2), "pointSize"),
         {"pointSize"}},
        {"report::layoutNotText", report::layoutNotText(report::placeReport(), "title"), {"title"}},
        {"report::layoutNotBoolean",
         report::layoutNotBoolean(report::placeReport(), "wordWrap"),
         {"wordWrap", "true", "false"}},
        {"report::layoutNotColour",
         report::layoutNotColour(report::placeBand(), "color"),
         {"color"}},
        {"report::layoutUnknownKind",
         report::layoutUnknownKind(report::placeBand(), "round box"),
         {"round box"}},
        {"report::layoutUnknownAlignment",
         report::layoutUnknownAlignment(report::placeBand(), "far left"),
         {"far left"}},
        {"report::layoutOnlyDateTime",
         report::layoutOnlyDateTime(report::placeBand()),
         {"dateTime"}},
        {"report::layoutNotJson",
         report::layoutNotJson("unterminated object", 12),
         {"JSON", "unterminated object"}},
        {"report::layoutUnitsNotMm", report::layoutUnitsNotMm(), {"units", "mm"}},
        {"report::layoutBadOrientation", report::layoutBadOrientation(), {"portrait", "landscape"}},
        {"report::layoutNoColumn", report::layoutNoColumn(), {}},
        {"report::layoutOnlyDetailBand", report::layoutOnlyDetailBand(), {}},
        {"report::layoutBandWithoutSize", report::layoutBandWithoutSize(), {}},
        {"report::layoutDuplicateComponent",
         report::layoutDuplicateComponent("Big Label"),
         {"Big Label"}},
        {"report::layoutResourceMissing",
         report::layoutResourceMissing(":/report/qr1.json"),
         {":/report/qr1.json"}},
        {"preview::cannotLoad", preview::cannotLoad(path, reason), {path, reason}},
        {"preview::noPagesIn", preview::noPagesIn(path), {path}},
        {"preview::cannotSave", preview::cannotSave(path, reason), {path, reason}},
        {"preview::cannotPreparePrint", preview::cannotPreparePrint(path, reason), {path, reason}},
        {"preview::noPrintFolder", preview::noPrintFolder(reason), {reason}},
        {"shell::currentPageOutside", shellmsg::currentPageOutside(5, 4), {}},
        {"shell::rangeOutside", shellmsg::rangeOutside("5-7", 4), {}},
        {"shell::nothingToPrint", shellmsg::nothingToPrint(), {}},
        {"shell::noPrinterChosen", shellmsg::noPrinterChosen(), {}},
        {"shell::cannotReachPrintSystem",
         shellmsg::cannotReachPrintSystem("/run/cups/cups.sock", reason),
         {"/run/cups/cups.sock", reason}},
        {"shell::queueRefusedJob",
         shellmsg::queueRefusedJob("Office Printer", "Printer not accepting jobs"),
         {"Office Printer", "Printer not accepting jobs"}},
        {"shell::cannotSendJob",
         shellmsg::cannotSendJob("Office Printer", "Broken pipe"),
         {"Office Printer", "Broken pipe"}},
        {"shell::queueDidNotTakeJob",
         shellmsg::queueDidNotTakeJob("Office Printer", "Broken pipe"),
         {"Office Printer", "Broken pipe"}},
        {"shell::cannotReadPrintFile", shellmsg::cannotReadPrintFile(path, reason), {path, reason}},
        {"shell::emptyPrintFile", shellmsg::emptyPrintFile(path), {path, "PDF"}},
        {"shell::loadedPdfToFileOnlyWhole", shellmsg::loadedPdfToFileOnlyWhole(), {"PDF"}},
        {"shell::cannotWritePrintFile",
         shellmsg::cannotWritePrintFile(path, reason),
         {path, reason}},
        {"shell::fileNotFound", shellmsg::fileNotFound(), {}},
        {"preview::notAPdf", preview::notAPdf(), {"PDF"}},
        {"preview::passwordProtected", preview::passwordProtected(), {}},
        {"preview::unsupportedEncryption", preview::unsupportedEncryption(), {}},
        {"preview::unreadablePdf", preview::unreadablePdf(), {"PDF"}},
        {"shell::folderMissing", shellmsg::folderMissing(folder), {folder}},
        {"shell::notAFolder", shellmsg::notAFolder(folder), {folder}},
        {"shell::folderNotWritable", shellmsg::folderNotWritable(folder, EROFS), {folder}},
        {"shell::isAFolder", shellmsg::isAFolder(), {}},
        {"shell::fileNotReadable", shellmsg::fileNotReadable(EACCES), {}},
        {"shell::fileNotWritable", shellmsg::fileNotWritable(EACCES), {}},
        {"shell::diskFull", shellmsg::diskFull(), {}},
        {"shell::unexpectedError", shellmsg::unexpectedError(), {}},
        {"shell::printSystemSilent",
         shellmsg::printSystemSilent("localhost:631", 5),
         {"localhost:631"}},
        {"shell::printSystemNotAnswering",
         shellmsg::printSystemNotAnswering(reason),
         {reason, "PDF"}},
        {"shell::noPrinterInstalled", shellmsg::noPrinterInstalled(), {"PDF"}},
        {"shell::askingPrintSystem", shellmsg::askingPrintSystem(), {}},
        {"shell::stopWaiting", shellmsg::stopWaiting(), {}},
        {"shell::failureOf(bad_alloc)", shellmsg::failureOf(std::bad_alloc()), {"std::bad_alloc"}},
        {"preview::notARegularFile", preview::notARegularFile(), {"PDF"}},
        {"preview::printSystemDownChooseFile",
         bingo::preview::texts::printSystemDownChooseFile(),
         {"PDF"}},
        {"preview::tooLargeForAPdf", preview::tooLargeForAPdf(8LL << 30, 1LL << 30), {"MB", "PDF"}},
        {"report::notARegularFile", report::notARegularFile(), {}},
        {"store::pathTooLong", fromStd(store::pathTooLong(4084, 512)), {"TEMP"}},
        {"app::buttonPictureUnreadable",
         messages::buttonPictureUnreadable(":/glyphs/print.xpm"),
         {":/glyphs/print.xpm"}},
    };
    // The reasons given for the system's errors and SQLite's result codes.
    for (const int error : {EACCES, EPERM, EROFS, ENOENT, ENOSPC, EDQUOT, ENOTDIR, EISDIR,
                            ENAMETOOLONG, ELOOP, EIO, EBUSY, ENOMEM, EMFILE, EEXIST}) {
        // Both the store's and the shell's systemReason are checked with nothing blanked. A listed
        // errno without its own phrase would bring the system's English text and fail, so in
        // effect each needs a phrase.
        all.push_back({"store::systemReason", fromStd(store::systemReason(error)), {}});
        all.push_back({"shell::systemReason", shellmsg::systemReason(error), {}});
    }
    // No errno is given, and SQLite's text "x y z" has single letters the English pattern ignores,
    // so each code's phrase itself must be Chinese. SQLITE_IOERR_WRITE shows that an extended code
    // reaches its primary code's phrase.
    for (const int code : {SQLITE_FULL, SQLITE_BUSY, SQLITE_LOCKED, SQLITE_NOTADB, SQLITE_CORRUPT,
                           SQLITE_NOMEM, SQLITE_READONLY, SQLITE_PERM, SQLITE_TOOBIG, SQLITE_IOERR,
                           SQLITE_IOERR_WRITE, SQLITE_CANTOPEN})
        all.push_back({"store::sqliteReason", fromStd(store::sqliteReason(code, 0, "x y z")), {}});
    // The print system's refusals: its English text only ever follows as a detail.
    for (const int status :
         {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, IPP_STATUS_ERROR_NOT_FOUND,
          IPP_STATUS_ERROR_FORBIDDEN, IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED,
          IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, IPP_STATUS_ERROR_INTERNAL})
        all.push_back({"shell::printSystemReason",
                       shellmsg::printSystemReason(status, "Destination x is not accepting jobs."),
                       {"Destination x is not accepting jobs"}});
    appendCallerEntries(all);
    return all;
}

// Three checks per entry: some CJK ideograph anywhere, and, once the arguments are blanked, no
// English phrase and no half-width punctuation.
TEST(MessageCatalogue, EveryEntryIsChineseWithFullWidthPunctuation) {
    // U+4E00 to U+9FFF is the main block of CJK ideographs; full-width punctuation alone does not
    // match.
    const QRegularExpression cjk(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"));
    // Two ASCII words in a row are an English phrase; "PDF 檔案" and "SQLite 回報" are not.
    const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}[ ,;:'-]+[A-Za-z]{2,}"));
    // A half-width full stop counts only at the very end, so the dots in a file name like
    // tmpBingo.db pass. The other listed marks count anywhere.
    const QRegularExpression halfWidth(QStringLiteral("[,;:()!?\"]|\\.$"));
    for (const Entry& entry : catalogue()) {
        SCOPED_TRACE(entry.name);
        QString rest = entry.text;
        // Each argument becomes "#", which is neither a letter nor listed punctuation. So an
        // allowed part can neither fail a check nor join a neighbouring word into a phrase.
        for (const QString& argument : entry.arguments)
            rest.replace(argument, QStringLiteral("#"));
        // Checked on the unblanked text, so an entry made only of its arguments still fails.
        EXPECT_TRUE(entry.text.contains(cjk)) << entry.text.toStdString();
        EXPECT_FALSE(rest.contains(english)) << rest.toStdString();
        EXPECT_FALSE(rest.contains(halfWidth)) << rest.toStdString();
    }
}

TEST(MessageCatalogue, ThePrintSystemsOwnTextIsADetailWithoutItsFullStop) {
    // The print system's English keeps its words but loses its final stop, and follows the Chinese
    // reason in full-width brackets.
    EXPECT_EQ(shell::messages::printSystemReason(IPP_STATUS_ERROR_NOT_FOUND,
                                                 "No such file or directory."),
              QStringLiteral("列印系統找不到這個印表機（可能已被移除）（列印系統：No such file or "
                             "directory）"));
    // An empty detail adds no brackets and leaves only the reason.
    EXPECT_EQ(shell::messages::printSystemReason(IPP_STATUS_ERROR_INTERNAL, ""),
              QStringLiteral("列印系統回報錯誤"));
}

// Both forms, std::string from the store and QString from the report, keep the "component: "
// prefix with its ASCII colon and the field in single quotes.
TEST(MessageCatalogue, MissingFieldKeepsTheComponentAndTheFieldName) {
    EXPECT_EQ(store::messages::missingField("tbTmp", "S7"), "tbTmp: 資料表中找不到欄位 'S7'");
    EXPECT_EQ(report::messages::missingField("QRDBText4", "S4"),
              QStringLiteral("QRDBText4: 資料表中找不到欄位 'S4'"));
}

// The percent signs would be placeholders for QString::arg. The expected texts show the path
// inserted as it is, with %2 and %3 left in place.
TEST(MessageCatalogue, APathHoldingPlaceholdersStaysAsItIs) {
    const std::filesystem::path file = "/tmp/%2 and %3/game.jsonl";
    EXPECT_EQ(caller::messages::recordDamaged(file, 4, caller::messages::Damage::NotAnEvent),
              QStringLiteral("遊戲紀錄 /tmp/%2 and %3/game.jsonl 已損壞：第 4 行不是完整的事件。"));
    // The parts are separated by full-width spaces, and both paths keep their percent signs.
    EXPECT_EQ(caller::messages::statusLine(12, QStringLiteral("/tmp/%2%3/tmpBingo.db"), file),
              QStringLiteral("12 張彩卷　來源：/tmp/%2%3/tmpBingo.db　紀錄：/tmp/%2 and "
                             "%3/game.jsonl"));
}

TEST(MessageCatalogue, AnErrnoWithoutAPhraseIsASystemErrorWithTheSystemsTextAsDetail) {
    // Built from std::generic_category so the expectation follows this platform's own wording for
    // EXDEV.
    const std::string expected = "系統錯誤（" + std::generic_category().message(EXDEV) + "）";
    EXPECT_EQ(store::messages::systemReason(EXDEV), expected);
    // The shell's function gives the same text as the store's, as a QString.
    EXPECT_EQ(shell::messages::systemReason(EXDEV), QString::fromStdString(expected));
    // The system call behind an I/O error says more than SQLite's code.
    EXPECT_EQ(store::messages::sqliteReason(SQLITE_IOERR_WRITE, ENOSPC, "disk I/O error"),
              "磁碟已滿");
}

struct ChineseStop {
    const char* message;
    const char* shown;
};

void PrintTo(const ChineseStop& c, std::ostream* os) {
    *os << '"' << c.message << '"';
}

class ChineseErrorBoxText : public ::testing::TestWithParam<ChineseStop> {};

TEST_P(ChineseErrorBoxText, EndsWithAChineseFullStop) {
    EXPECT_EQ(shell::errorBoxText(QString::fromUtf8(GetParam().message)),
              QString::fromUtf8(GetParam().shown));
}

// A message already ending in 。 or ？ is left alone. A closing 」, a full-width bracket or an ASCII
// quote still gets 。, unlike the ASCII ")" case in ApplicationTest.
INSTANTIATE_TEST_SUITE_P(
    Messages, ChineseErrorBoxText,
    ::testing::Values(ChineseStop{"找不到資料表", "找不到資料表。"},
                      ChineseStop{"已儲存。", "已儲存。"}, ChineseStop{"真的嗎？", "真的嗎？"},
                      ChineseStop{"無法寫入（沒有權限）", "無法寫入（沒有權限）。"},
                      ChineseStop{"無法開啟「/tmp/a.db」", "無法開啟「/tmp/a.db」。"},
                      ChineseStop{"tbTmp: 資料表中找不到欄位 'S7'",
                                  "tbTmp: 資料表中找不到欄位 'S7'。"}));

TEST(ErrorBox, ShortensALongPathInTheMiddleAndKeepsItsEnd) {
    // 5029 x's make one unbroken run that shortenedRuns has to cut, with "/tmp/" in front.
    const QString longDir = QStringLiteral("/tmp/") + QString(5029, u'x');
    const QString message =
        QStringLiteral("無法建立卡片資料表「%1/tmpBingo.db」：路徑太長").arg(longDir);
    const QString shown = shell::shortenedRuns(message);
    // The start and the end of the path both survive, with "…" between them.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("無法建立卡片資料表「/tmp/xxx")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("xxx/tmpBingo.db」：路徑太長")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("…")));
    // The path between the brackets comes out exactly MaxUnbrokenRun characters long, ellipsis
    // included, and the words around it are unchanged.
    EXPECT_EQ(shown.size(),
              QStringLiteral("無法建立卡片資料表「」：路徑太長").size() + shell::MaxUnbrokenRun);

    // Short runs, blanks and quotes stay as they are.
    const QString ordinary =
        QStringLiteral("無法開啟卡片資料表「/tmp/a b/tmpBingo.db」：檔案是唯讀的");
    EXPECT_EQ(shell::shortenedRuns(ordinary), ordinary);
}

TEST(ErrorBox, WithAVeryLongPathFitsTheScreen) {
    // The path appears twice in this message, so both copies must shrink for the box to fit.
    const QString longDir = QStringLiteral("/tmp/") + QString(5029, u'd');
    const auto box = shell::createErrorBox(
        "bingo",
        QStringLiteral("無法建立卡片資料表「%1/tmpBingo.db」：資料夾「%1」不存在").arg(longDir));
    // adjustSize lays the box out at its preferred size without showing it, so its size can be
    // compared with the offscreen screen's.
    box->adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(box->width(), screen.width());
    EXPECT_LE(box->height(), screen.height());
    // The end of the message survives the shortening, and createErrorBox adds the Chinese stop.
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("」不存在。")));
}

class Translation : public ::testing::Test {
  protected:
    // Runs after each test so one test's installed translation cannot upset another's English
    // expectation; only the application's direct children are searched.
    void TearDown() override {
        // Deleting a translator takes it out of the application again.
        qDeleteAll(application().findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
    }
};

TEST_F(Translation, QtsOwnDialogTextsAreChineseOnceInstalled) {
    // First makes sure no translation is active yet; otherwise the check after installing would
    // prove nothing.
    ASSERT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), "Save As");
    // The one-argument call must find Qt's translation in its default place for the test to go on.
    ASSERT_TRUE(shell::installTranslations(application()));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("另存新檔"));
}

TEST_F(Translation, AFolderWithoutItLeavesQtsTextsEnglish) {
    // A folder that does not exist makes installTranslations return false, and Qt's texts stay
    // English.
    EXPECT_FALSE(shell::installTranslations(application(), QStringLiteral("/nonexistent")));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), "Save As");
}

TEST(InterfaceFont, DialogsGetACjkSansAndAWidgetsOwnFaceStays) {
    // Saved so the application font can be restored at the end and later tests see the default.
    const QFont before = QApplication::font();
    shell::useInterfaceFont(application());
    QLabel dialogText(QStringLiteral("檔案名稱"));
    // QFontInfo reports the family actually resolved, not the one requested, so this checks that
    // the CJK sans face is really present.
    EXPECT_EQ(QFontInfo(dialogText.font()).family(), "Noto Sans CJK TC");
    QLabel formText(QStringLiteral("列印號數"));
    QFont ming(QStringLiteral("新細明體"), 16);
    formText.setFont(ming);
    // A font set on the widget itself is kept and not replaced by the interface font.
    EXPECT_NE(QFontInfo(formText.font()).family(), "Noto Sans CJK TC");
    QApplication::setFont(before);
}

} // namespace
} // namespace bingo::app::test
