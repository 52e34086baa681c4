#pragma once

#include "caller/Game.h"
#include "caller/Rounds.h"

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace bingo::caller {

/// The pattern as the window names it: "一條線", "兩條線", "全滿".
[[nodiscard]] QString patternLabel(Pattern pattern);
/// A line as the operator says it: "第 1 列" (row), "第 1 行" (column), "左上到右下斜線", ...
[[nodiscard]] QString lineLabel(int line);
/// "序號 0007（第 2 頁）"
[[nodiscard]] QString cardLabel(const Verdict& verdict);
/// The verdict on one card in words: winning or not, its lines, the call that completed the
/// pattern (and, when that was before the last of callCount calls, how many calls before: a
/// "sleeper"), or what its nearest way to win still needs.
[[nodiscard]] QString verdictText(const Verdict& verdict, Pattern pattern, int callCount);
/// "第 2 輪：三條線「電鍋」1 名": a round as the window names it (number from 1).
[[nodiscard]] QString roundLabel(int number, const RoundSettings& round);
/// The current round, its winners so far against its quota, and whether the quota is met.
[[nodiscard]] QString roundStatus(int number, const RoundSettings& round, int winners);
/// Every round's confirmed winners, for the winners panel: serial, page, the call at which the
/// card completed, and the time it was confirmed.
[[nodiscard]] QString winnersPanelText(const std::vector<RoundSettings>& rounds,
                                       const std::vector<Winner>& winners);
/// The cards that completed the pattern with the last call, for the who-has-bingo list:
/// count, then serials with pages (at most limit of them).
[[nodiscard]] QString winnersText(const Game& game, int limit = 60);

/// The control window's own words.
namespace texts {
[[nodiscard]] QString startNewGame();
[[nodiscard]] QString cancel();
/// The button that takes the last call back, in the box that asks first.
[[nodiscard]] QString takeBack();
[[nodiscard]] QString ok();
/// The pattern box's last item, which opens the grid to draw a pattern of one's own.
[[nodiscard]] QString customShapeItem();
[[nodiscard]] QString customShapeTitle();
[[nodiscard]] QString customShapeHint();
// The rounds and their winners.
[[nodiscard]] QString confirmWinner();
[[nodiscard]] QString rejectClaim();
[[nodiscard]] QString setUpRound();
[[nodiscard]] QString nextRound();
[[nodiscard]] QString roundDialogTitle(int number);
[[nodiscard]] QString prizeLabel();
[[nodiscard]] QString wantedLabel();
/// The quota box's text for 0: as many winners as there are.
[[nodiscard]] QString noQuota();
[[nodiscard]] QString winnersPanelTitle();
// The menus, their commands and the buttons beside the call box.
[[nodiscard]] QString gameMenu();
[[nodiscard]] QString viewMenu();
[[nodiscard]] QString helpMenu();
[[nodiscard]] QString openPdfCommand();
[[nodiscard]] QString recentJobsMenu();
[[nodiscard]] QString noRecentJobs();
[[nodiscard]] QString openPdfTitle();
/// The file dialog's filter for saved PDFs.
[[nodiscard]] QString pdfFilter();
/// The button that goes ahead with another source.
[[nodiscard]] QString switchSource();
[[nodiscard]] QString drawCommand();
[[nodiscard]] QString undoCommand();
[[nodiscard]] QString checkCommand();
[[nodiscard]] QString newGameCommand();
[[nodiscard]] QString quitCommand();
[[nodiscard]] QString boardAloneCommand();
[[nodiscard]] QString keysCommand();
[[nodiscard]] QString aboutCommand();
[[nodiscard]] QString drawButton();
[[nodiscard]] QString undoButton();
// The results of a game.
[[nodiscard]] QString resultsTitle();
/// The job the game was played on: its source, time of printing, sheets, range and digest.
[[nodiscard]] QString resultsJob(const QString& source, const QDateTime& printedAt, int sheets,
                                 int range, const QString& digest);
[[nodiscard]] QString resultsRoundsHeading();
[[nodiscard]] QString resultsRejectedHeading();
[[nodiscard]] QString resultsCallsHeading();
[[nodiscard]] QStringList resultsRoundColumns();
[[nodiscard]] QStringList resultsWinnerColumns();
[[nodiscard]] QStringList resultsRejectedColumns();
[[nodiscard]] QStringList resultsCallColumns();
[[nodiscard]] QString resultsNotWritten(const QString& path, const QString& reason);
[[nodiscard]] QString exportResultsCommand();
[[nodiscard]] QString exportResultsTitle();
[[nodiscard]] QString resultsFilter();
[[nodiscard]] QString resultsSaved(const QString& path);
/// What to expect of the round: the call around which its first winner is due, and the
/// expected winners at a few call counts (calls, expected winners).
[[nodiscard]] QString expectation(int firstWinnerAt,
                                  const std::vector<std::pair<int, double>>& expected);
// The room's screen.
[[nodiscard]] QString audienceTitle();
[[nodiscard]] QString audienceCommand();
/// The round's winners as the room sees them: "得獎：0001、0178".
[[nodiscard]] QString audienceWinners(const std::vector<QString>& printed);
[[nodiscard]] QString winnerBanner(const QString& printed);
/// The last calls in order, spaced for the room.
[[nodiscard]] QString ribbon(const std::vector<int>& calls);
[[nodiscard]] QString takeBackBanner(int number);
/// "12 張聽牌": cards one number from the round's pattern.
[[nodiscard]] QString oneAwayCount(int cards);
/// Above a checked card shown to the room.
[[nodiscard]] QString shownCardCaption(const QString& printed);
/// Why the screen saver is held off, as the desktop may list it.
[[nodiscard]] QString screenSaverReason();
[[nodiscard]] QString showCardCommand();
[[nodiscard]] QString showCardButton();
[[nodiscard]] QString roomScreenMenu();
/// A screen in the room screen menu: its number from 1, name and size.
[[nodiscard]] QString screenItem(int number, const QString& name, QSize size);
[[nodiscard]] QString oneAwayCommand();
// The phone board.
/// Beside the join code: what a guest does with it.
[[nodiscard]] QString joinCaption();
[[nodiscard]] QString phoneBoardCommand();
[[nodiscard]] QString copyPhoneUrlCommand();
[[nodiscard]] QString phonePortCommand();
[[nodiscard]] QString portTitle();
[[nodiscard]] QString portLabel();
/// F1: every key of the window, a line each.
[[nodiscard]] QString keysHelp();
[[nodiscard]] QString about();
/// "賓果對獎 — source": the window's title.
/// The window's title: the source, and the job's time of printing, sheets and range as far
/// as they are known (printedAt invalid, sheets 0: not known).
[[nodiscard]] QString windowTitle(const QString& source, const QDateTime& printedAt, int sheets,
                                  int range, bool rangeKnown);
[[nodiscard]] QString callPlaceholder();
[[nodiscard]] QString callLabel();
[[nodiscard]] QString patternLabel();
[[nodiscard]] QString rangeLabel();
[[nodiscard]] QString serialLabel();
} // namespace texts

} // namespace bingo::caller
