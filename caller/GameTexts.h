#pragma once

#include "caller/Game.h"

#include <QString>
#include <vector>

namespace bingo::caller {

/// The pattern as the window names it: "一條線", "兩條線", "全滿".
[[nodiscard]] QString patternLabel(Pattern pattern);
/// A line as the operator says it: "第 1 列" (row), "第 1 行" (column), "左上到右下斜線", ...
[[nodiscard]] QString lineLabel(int line);
/// "序號 0007（第 2 頁）"
[[nodiscard]] QString cardLabel(const Verdict& verdict);
/// The verdict on one card in words: winning or not, its lines, the call that completed the
/// pattern, or what its nearest way to win still needs.
[[nodiscard]] QString verdictText(const Verdict& verdict, Pattern pattern);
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
/// "賓果對獎 — source": the window's title.
[[nodiscard]] QString windowTitle(const QString& source);
[[nodiscard]] QString callPlaceholder();
[[nodiscard]] QString callLabel();
[[nodiscard]] QString patternLabel();
[[nodiscard]] QString rangeLabel();
[[nodiscard]] QString serialLabel();
} // namespace texts

} // namespace bingo::caller
