#pragma once

#include "caller/Game.h"

namespace bingo::caller {

/// The chance that one card holds pattern once `calls` of the numbers 1 ... range have been
/// drawn at random. Every card holds 25 distinct numbers of the range, so the chance is the
/// same for each, and the expected number of winning cards is this times their count. Exact:
/// a shape (and the full card) needs its cells' numbers among the calls; k lines go by
/// inclusion and exclusion over the sets of lines.
[[nodiscard]] double holdChance(Pattern pattern, int range, int calls);

/// The first call count at which the cards are expected to hold the pattern at least once
/// between them (cards * holdChance >= 1); 0 when not even every number would do.
[[nodiscard]] int firstWinnerExpectedAt(Pattern pattern, int range, int cards);

} // namespace bingo::caller
