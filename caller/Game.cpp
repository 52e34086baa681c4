/*
 * Tracks a bingo game incrementally, so a call or an undo touches only the cards holding that
 * number. The constructor checks every card against the range and builds, for each number, the
 * list of (card, cell) places holding it; per card it then keeps called cells, called cells of the
 * pattern's shape, called cells per line, complete lines and a one-away flag, with running totals
 * of winners and one-away cards. call and undo update these counts in step; setPattern recounts
 * the shape cells and the totals. Patterns are k of the 12 lines, the full card or a 25-bit shape,
 * named and parsed as text; verdict recomputes one card from call positions.
 */
#include "caller/Game.h"

#include "caller/GameMessages.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <charconv>
#include <limits>

namespace bingo::caller {

namespace {

using cards::NumbersPerCard;

// The 12 lines of a 5 x 5 card, cells numbered row by row (cell = row * 5 + column): five rows,
// five columns, then the diagonal from cell 0 to 24 and the one from 4 to 20.
constexpr std::array<std::array<int, 5>, LineCount> Lines = {{
    {0, 1, 2, 3, 4},
    {5, 6, 7, 8, 9},
    {10, 11, 12, 13, 14},
    {15, 16, 17, 18, 19},
    {20, 21, 22, 23, 24},
    {0, 5, 10, 15, 20},
    {1, 6, 11, 16, 21},
    {2, 7, 12, 17, 22},
    {3, 8, 13, 18, 23},
    {4, 9, 14, 19, 24},
    {0, 6, 12, 18, 24},
    {4, 8, 12, 16, 20},
}};

// The lines through each cell: its row, its column, and the diagonals it lies on.
struct CellLines {
    // Four slots are enough: the centre cell 12 lies on its row, its column and both diagonals.
    std::array<std::uint8_t, 4> line{};
    std::uint8_t count = 0;
};

constexpr std::array<CellLines, NumbersPerCard> makeCellLines() {
    std::array<CellLines, NumbersPerCard> cells{};
    for (int line = 0; line < LineCount; ++line)
        for (const int cell : Lines[static_cast<std::size_t>(line)]) {
            CellLines& c = cells[static_cast<std::size_t>(cell)];
            c.line[c.count++] = static_cast<std::uint8_t>(line);
        }
    return cells;
}

constexpr std::array<CellLines, NumbersPerCard> CellLineTable = makeCellLines();

constexpr std::uint32_t cellBit(int cell) {
    return std::uint32_t{1} << cell;
}

// The low 25 bits, one per cell; a shape may use no bit above them.
constexpr std::uint32_t AllCells = (std::uint32_t{1} << NumbersPerCard) - 1;

constexpr std::uint32_t cellsOf(std::initializer_list<int> cells) {
    std::uint32_t bits = 0;
    for (const int cell : cells)
        bits |= cellBit(cell);
    return bits;
}

constexpr std::uint32_t lineBits(int line) {
    std::uint32_t bits = 0;
    for (const int cell : Lines[static_cast<std::size_t>(line)])
        bits |= cellBit(cell);
    return bits;
}

// The border: the first and last rows and the first and last columns.
constexpr std::uint32_t FrameCells = lineBits(0) | lineBits(4) | lineBits(5) | lineBits(9);

struct NamedShape {
    std::uint32_t cells;
    std::string_view name;
};

// The Pattern constants below take these by index, and patternName and parsePattern match them by
// cells or by name.
constexpr NamedShape NamedShapes[] = {
    {cellsOf({0, 4, 20, 24}), "four corners"},
    {lineBits(10) | lineBits(11), "x"},
    {FrameCells, "frame"},
    {lineBits(2) | lineBits(7), "plus"},
};

constexpr std::string_view ShapePrefix = "shape ";

/// The smallest set of uncalled cells that completes `needed` of the lines, given each line's
/// uncalled cells: every choice of `needed` lines is tried (at most 924, for 6 of 12).
std::bitset<NumbersPerCard>
cheapestLines(const std::array<std::bitset<NumbersPerCard>, LineCount>& uncalled, int needed) {
    // Branch and bound over choices of needed lines in ascending order: a branch stops once its
    // union already holds as many cells as the best found, so ties keep the first choice. fewest
    // starts above 25 so the first full choice is taken. Example: for two lines, row 1 lacking
    // cell 3 and column 4 lacking cells 3 and 18 give {3, 18}.
    std::bitset<NumbersPerCard> best;
    std::size_t fewest = NumbersPerCard + 1;
    const auto pick = [&](auto&& self, int from, int depth,
                          std::bitset<NumbersPerCard> cells) -> void {
        if (cells.count() >= fewest)
            return;
        if (depth == needed) {
            fewest = cells.count();
            best = cells;
            return;
        }
        for (int line = from; line <= LineCount - (needed - depth); ++line) {
            self(self, line + 1, depth + 1, cells | uncalled[static_cast<std::size_t>(line)]);
        }
    };
    pick(pick, 0, 0, {});
    return best;
}

} // namespace

// Built as kind, line count and cells; a line pattern has no cells and a shape no line count.
const Pattern Pattern::OneLine{Kind::Lines, 1, 0};
const Pattern Pattern::TwoLines{Kind::Lines, 2, 0};
const Pattern Pattern::FullCard{Kind::FullCard, 0, 0};
const Pattern Pattern::FourCorners{Kind::Shape, 0, NamedShapes[0].cells};
const Pattern Pattern::Cross{Kind::Shape, 0, NamedShapes[1].cells};
const Pattern Pattern::Frame{Kind::Shape, 0, NamedShapes[2].cells};
const Pattern Pattern::Plus{Kind::Shape, 0, NamedShapes[3].cells};

Pattern Pattern::lines(int k) {
    // Any k from 1 to MaxLines is accepted; anything else throws before a pattern exists.
    if (k < 1 || k > MaxLines)
        throw std::invalid_argument(messages::linesOutsideLimits(k));
    return {Kind::Lines, k, 0};
}

Pattern Pattern::shape(std::uint32_t cells) {
    // A shape needs at least one cell and no bit outside the 25 cells.
    if (cells == 0 || (cells & ~AllCells) != 0)
        throw std::invalid_argument(messages::shapeOutsideCard());
    return {Kind::Shape, 0, cells};
}

const std::vector<Pattern>& standardPatterns() {
    // Built once: every line count from 1 to MaxLines, then the full card and the four named
    // shapes in NamedShapes order.
    static const std::vector<Pattern> patterns = [] {
        std::vector<Pattern> list;
        for (int k = 1; k <= Pattern::MaxLines; ++k)
            list.push_back(Pattern::lines(k));
        list.insert(list.end(), {Pattern::FullCard, Pattern::FourCorners, Pattern::Cross,
                                 Pattern::Frame, Pattern::Plus});
        return list;
    }();
    return patterns;
}

std::string patternName(Pattern pattern) {
    switch (pattern.kind()) {
    case Pattern::Kind::Lines:
        if (pattern.lineCount() == 1)
            return "line";
        if (pattern.lineCount() == 2)
            return "two lines";
        return std::to_string(pattern.lineCount()) + " lines";
    case Pattern::Kind::FullCard:
        return "full card";
    case Pattern::Kind::Shape:
        break;
    }
    for (const NamedShape& named : NamedShapes)
        if (named.cells == pattern.cells())
            return std::string(named.name);
    // A shape without a name is written as "shape " and one digit per cell from cell 0: cells 0
    // and 24 alone give "shape 1" followed by 23 zeros and a final 1.
    std::string name(ShapePrefix);
    for (int cell = 0; cell < NumbersPerCard; ++cell)
        name += (pattern.cells() & cellBit(cell)) != 0 ? '1' : '0';
    return name;
}

// The inverse of patternName. "N lines" is read only for N from 3 to MaxLines, since one and two
// lines have their own names; a shape string must be exactly 31 characters of 0 and 1 with at
// least one 1, so Pattern::shape's checks always pass here.
std::optional<Pattern> parsePattern(std::string_view name) noexcept {
    if (name == "line")
        return Pattern::OneLine;
    if (name == "two lines")
        return Pattern::TwoLines;
    if (name == "full card")
        return Pattern::FullCard;
    for (const NamedShape& named : NamedShapes)
        if (named.name == name)
            return Pattern::shape(named.cells);
    if (name.ends_with(" lines")) {
        int k = 0;
        const auto digits = name.substr(0, name.size() - 6);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
        if (error == std::errc() && end == digits.data() + digits.size() && k >= 3 &&
            k <= Pattern::MaxLines)
            return Pattern::lines(k);
        return std::nullopt;
    }
    if (name.starts_with(ShapePrefix) && name.size() == ShapePrefix.size() + NumbersPerCard) {
        std::uint32_t cells = 0;
        for (int cell = 0; cell < NumbersPerCard; ++cell) {
            const char c = name[ShapePrefix.size() + static_cast<std::size_t>(cell)];
            if (c != '0' && c != '1')
                return std::nullopt;
            cells |= c == '1' ? cellBit(cell) : 0;
        }
        if (cells != 0)
            return Pattern::shape(cells);
    }
    return std::nullopt;
}

std::string lineName(int line) {
    if (line < 5)
        return "row " + std::to_string(line + 1);
    if (line < 10)
        return "column " + std::to_string(line - 4);
    return "diagonal " + std::to_string(line - 9);
}

const std::array<int, 5>& lineCells(int line) {
    // at throws for a line outside 0 ... 11 instead of reading past the table.
    return Lines.at(static_cast<std::size_t>(line));
}

Game::Game(std::vector<cards::Card> cards, int range, Pattern pattern)
    : cards_(std::move(cards)), range_(range), pattern_(pattern) {
    if (!cards::isJobRange(range_))
        throw std::invalid_argument(messages::rangeOutsideLimits(range_));
    // A place packs the card index above 5 bits of cell, in 32 bits, so the card count must fit in
    // the remaining 27 bits.
    if (cards_.size() > (std::numeric_limits<std::uint32_t>::max() >> 5))
        throw std::invalid_argument(messages::tooManyCards());
    std::array<std::uint32_t, 101> counts{};
    for (const cards::Card& card : cards_) {
        std::bitset<100> seen;
        for (const std::int32_t n : card.numbers) {
            // Each card needs its numbers within 1 ... range and no number twice; the first that
            // fails rejects the whole game.
            if (n < 1 || n > range_ || seen.test(static_cast<std::size_t>(n)))
                throw std::invalid_argument(
                    messages::cardDoesNotFit(printedSerial(card.serial), range_));
            seen.set(static_cast<std::size_t>(n));
            ++counts[static_cast<std::size_t>(n)];
        }
    }
    // Prefix sums: the places of number n run from offsets_[n] up to offsets_[n + 1]. If number 1
    // is on 3 cards and number 2 on 2, number 1 takes places 0 to 2 and number 2 places 3 and 4.
    for (int n = 1; n <= 100; ++n)
        offsets_[static_cast<std::size_t>(n)] =
            offsets_[static_cast<std::size_t>(n - 1)] + counts[static_cast<std::size_t>(n - 1)];
    places_.resize(cards_.size() * NumbersPerCard);
    // Cards are filled in index order, so each number's places come in ascending card order, which
    // call relies on for the order of completed cards.
    std::array<std::uint32_t, 101> next = offsets_;
    for (std::size_t c = 0; c < cards_.size(); ++c)
        for (int k = 0; k < NumbersPerCard; ++k) {
            const auto n = static_cast<std::size_t>(cards_[c].numbers[static_cast<std::size_t>(k)]);
            // Card 7, cell 12 packs to 7 * 32 + 12 = 236; call and undo unpack with >> 5 and & 31.
            places_[next[n]++] = static_cast<std::uint32_t>(c << 5) | static_cast<std::uint32_t>(k);
        }
    lineCounts_.assign(cards_.size() * LineCount, 0);
    completeLines_.assign(cards_.size(), 0);
    calledCells_.assign(cards_.size(), 0);
    shapeCells_.assign(cards_.size(), 0);
    oneAway_.assign(cards_.size(), 0);
    // Before any call every count is zero, so this sets the flags and oneAwayCount_ for the empty
    // board.
    for (std::size_t c = 0; c < cards_.size(); ++c)
        updateOneAway(c);

    // Only serials that print as exactly four digits are keyed; cardsPrinting cannot find others.
    // Pairs sort by key, then card index, so equal serials stay in card order.
    byPrinted_.reserve(cards_.size());
    for (std::size_t c = 0; c < cards_.size(); ++c) {
        const std::string text = printedSerial(cards_[c].serial);
        int key = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
        // A negative serial prints a minus sign; no four digits name it.
        if (error == std::errc() && end == text.data() + text.size() && text.size() == 4 &&
            key >= 0)
            byPrinted_.emplace_back(static_cast<std::uint16_t>(key), static_cast<int>(c));
    }
    std::sort(byPrinted_.begin(), byPrinted_.end());
}

void Game::setPattern(Pattern pattern) {
    // countShapeCells recounts shape cells, winners and one-away flags for the new pattern from
    // the calls made so far.
    pattern_ = pattern;
    countShapeCells();
    // The cards listed as completing with each call completed the pattern before this one.
    for (std::vector<int>& completed : completedAt_)
        completed.clear();
}

bool Game::isOneAway(std::size_t card) const noexcept {
    // A card already holding the pattern is a winner, not one away.
    if (holds(static_cast<int>(card)))
        return false;
    switch (pattern_.kind()) {
    case Pattern::Kind::FullCard:
        // Full card: 24 of the 25 cells called.
        return calledCells_[card] == NumbersPerCard - 1;
    case Pattern::Kind::Shape:
        // Shape: all but one of the shape's cells called.
        return shapeCells_[card] + 1 == std::popcount(pattern_.cells());
    case Pattern::Kind::Lines:
        break;
    }
    // One uncalled cell completes every line through it that lacks only that cell: at most 4
    // (its row, its column, two diagonals through the centre), and only lines lacking one cell.
    const std::uint8_t* counts = &lineCounts_[card * LineCount];
    int lackingOne = 0;
    for (int line = 0; line < LineCount; ++line)
        lackingOne += counts[line] == 4 ? 1 : 0;
    const int needed = pattern_.lineCount() - completeLines_[card];
    // needed is at least 1 here, since the card does not hold the pattern. One cell can finish at
    // most 4 lines, and only lines lacking one cell, so more than that cannot be reached in one
    // call.
    if (lackingOne == 0 || needed > std::min(lackingOne, 4))
        return false;
    // A single missing line is reached by calling the last cell of any line that lacks one.
    if (needed <= 1)
        return true;
    const cards::Card& c = cards_[card];
    // Otherwise some one uncalled cell must finish enough lines at once: for two lines, row 1 and
    // column 4 both lacking only cell 3 make the card one away; lacking different cells does not.
    for (int k = 0; k < NumbersPerCard; ++k) {
        if (isCalled(c.numbers[static_cast<std::size_t>(k)]))
            continue;
        int completing = 0;
        const CellLines& lines = CellLineTable[static_cast<std::size_t>(k)];
        for (std::uint8_t l = 0; l < lines.count; ++l)
            completing += counts[lines.line[l]] == 4 ? 1 : 0;
        if (completeLines_[card] + completing >= pattern_.lineCount())
            return true;
    }
    return false;
}

void Game::updateOneAway(std::size_t card) noexcept {
    const std::uint8_t now = isOneAway(card) ? 1 : 0;
    // The flag moves by -1, 0 or 1, keeping oneAwayCount_ equal to the number of flags set.
    oneAwayCount_ += now - oneAway_[card];
    oneAway_[card] = now;
}

void Game::countShapeCells() {
    std::fill(shapeCells_.begin(), shapeCells_.end(), std::uint8_t{0});
    winners_ = 0;
    for (std::size_t c = 0; c < cards_.size(); ++c) {
        // For line and full-card patterns shape cells stay zero; call and undo never count them
        // either, since those patterns have no cells.
        if (pattern_.kind() == Pattern::Kind::Shape)
            for (int k = 0; k < NumbersPerCard; ++k)
                if ((pattern_.cells() & cellBit(k)) != 0 &&
                    isCalled(cards_[c].numbers[static_cast<std::size_t>(k)]))
                    ++shapeCells_[c];
        winners_ += holds(static_cast<int>(c)) ? 1 : 0;
        updateOneAway(c);
    }
}

bool Game::isCalled(int number) const noexcept {
    // Numbers outside 1 ... MaxRange read as not called instead of indexing past callPosition_.
    return number >= 1 && number <= cards::MaxRange &&
           callPosition_[static_cast<std::size_t>(number)] != 0;
}

void Game::checkCall(int number) const {
    // Checked before anything changes, so a refused call leaves the game as it was; out of range
    // is reported before already called.
    if (number < 1 || number > range_)
        throw CallRefused(CallRefused::Reason::OutOfRange, number,
                          messages::numberOutOfRange(number, range_));
    if (isCalled(number))
        throw CallRefused(CallRefused::Reason::AlreadyCalled, number,
                          messages::alreadyCalled(number));
}

bool Game::holds(int card) const noexcept {
    const auto c = static_cast<std::size_t>(card);
    switch (pattern_.kind()) {
    case Pattern::Kind::Lines:
        return completeLines_[c] >= pattern_.lineCount();
    case Pattern::Kind::FullCard:
        return calledCells_[c] == NumbersPerCard;
    case Pattern::Kind::Shape:
        break;
    }
    return shapeCells_[c] == std::popcount(pattern_.cells());
}

const std::vector<int>& Game::call(int number) {
    checkCall(number);
    // One list per call, made before the counts change; the returned reference lasts only until
    // completedAt_ next grows or shrinks.
    std::vector<int>& completed = completedAt_.emplace_back();
    calls_.push_back(number);
    const auto n = static_cast<std::size_t>(number);
    // Positions start at 1, so 0 in callPosition_ means not called.
    callPosition_[n] = static_cast<int>(calls_.size());
    for (std::uint32_t i = offsets_[n]; i < offsets_[n + 1]; ++i) {
        const std::uint32_t card = places_[i] >> 5;
        const CellLines& cell = CellLineTable[places_[i] & 31u];
        // Holding before and after this place is compared, so only cards completing the pattern
        // with this call are listed and counted as winners.
        const bool before = holds(static_cast<int>(card));
        ++calledCells_[card];
        if ((pattern_.cells() & cellBit(static_cast<int>(places_[i] & 31u))) != 0)
            ++shapeCells_[card];
        std::uint8_t* counts = &lineCounts_[std::size_t{card} * LineCount];
        for (std::uint8_t l = 0; l < cell.count; ++l)
            if (++counts[cell.line[l]] == 5)
                ++completeLines_[card];
        if (!before && holds(static_cast<int>(card))) {
            completed.push_back(static_cast<int>(card));
            ++winners_;
        }
        updateOneAway(card);
    }
    // The places of one number are in card order, so completed is too.
    return completed;
}

int Game::undo() {
    // With no calls there is nothing to take back; this throws and changes nothing.
    if (calls_.empty())
        throw CallRefused(CallRefused::Reason::NothingToUndo, 0, messages::nothingToUndo());
    const int number = calls_.back();
    const auto n = static_cast<std::size_t>(number);
    for (std::uint32_t i = offsets_[n]; i < offsets_[n + 1]; ++i) {
        const std::uint32_t card = places_[i] >> 5;
        const CellLines& cell = CellLineTable[places_[i] & 31u];
        const bool before = holds(static_cast<int>(card));
        --calledCells_[card];
        if ((pattern_.cells() & cellBit(static_cast<int>(places_[i] & 31u))) != 0)
            --shapeCells_[card];
        std::uint8_t* counts = &lineCounts_[std::size_t{card} * LineCount];
        for (std::uint8_t l = 0; l < cell.count; ++l)
            if (counts[cell.line[l]]-- == 5)
                --completeLines_[card];
        if (before && !holds(static_cast<int>(card)))
            --winners_;
    }
    // Cleared only after the counts are undone and before the one-away flags are redone, since
    // isOneAway asks isCalled about the uncalled cells.
    callPosition_[n] = 0;
    for (std::uint32_t i = offsets_[n]; i < offsets_[n + 1]; ++i)
        updateOneAway(places_[i] >> 5);
    calls_.pop_back();
    completedAt_.pop_back();
    return number;
}

const std::vector<int>& Game::justCompleted() const {
    static const std::vector<int> none;
    // An empty list before the first call; after a pattern change, also empty until the next call.
    return completedAt_.empty() ? none : completedAt_.back();
}

// Ascending, since numbers are tried from 1 up.
std::vector<int> Game::uncalled() const {
    std::vector<int> numbers;
    for (int n = 1; n <= range_; ++n)
        if (!isCalled(n))
            numbers.push_back(n);
    return numbers;
}

std::vector<int> Game::cardsPrinting(std::string_view text) const {
    // Anything but one to four digits finds nothing. "7" and "0007" both give key 7, so either
    // finds the card printed as 0007.
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    int key = 0;
    std::from_chars(text.data(), text.data() + text.size(), key);
    std::vector<int> found;
    const auto first =
        std::lower_bound(byPrinted_.begin(), byPrinted_.end(),
                         std::pair<std::uint16_t, int>(static_cast<std::uint16_t>(key), 0));
    // lower_bound lands on the first pair with this key; every card sharing the serial follows it,
    // in card order.
    for (auto it = first; it != byPrinted_.end() && it->first == key; ++it)
        found.push_back(it->second);
    return found;
}

std::array<bool, NumbersPerCard> Game::calledCells(int index) const {
    const cards::Card& c = card(index);
    std::array<bool, NumbersPerCard> called{};
    for (std::size_t k = 0; k < called.size(); ++k)
        called[k] = isCalled(c.numbers[k]);
    return called;
}

Verdict Game::verdict(int index) const {
    const cards::Card& c = card(index);
    Verdict v;
    v.index = index;
    v.serial = c.serial;
    v.page = cards::pageOfCard(index);

    // Recomputed from call positions here instead of the running counts, so the verdict can tell
    // at which call each line completed.
    std::array<int, NumbersPerCard> at{}; // call position of each cell, 0: not called
    int latest = 0;
    bool all = true;
    for (int k = 0; k < NumbersPerCard; ++k) {
        at[static_cast<std::size_t>(k)] =
            callPosition_[static_cast<std::size_t>(c.numbers[static_cast<std::size_t>(k)])];
        all = all && at[static_cast<std::size_t>(k)] != 0;
        latest = std::max(latest, at[static_cast<std::size_t>(k)]);
    }
    std::array<int, LineCount> missingIn{};
    std::vector<int> completedWhen;
    for (int line = 0; line < LineCount; ++line) {
        int when = 0;
        for (const int cell : Lines[static_cast<std::size_t>(line)]) {
            if (at[static_cast<std::size_t>(cell)] == 0)
                ++missingIn[static_cast<std::size_t>(line)];
            // A line completes at the latest call among its cells.
            when = std::max(when, at[static_cast<std::size_t>(cell)]);
        }
        if (missingIn[static_cast<std::size_t>(line)] == 0) {
            v.lines.push_back(line);
            completedWhen.push_back(when);
        }
    }
    // Sorted, so the L-th complete line is at index L - 1: lines complete at calls 12 and 30 give
    // two lines at call 30.
    std::sort(completedWhen.begin(), completedWhen.end());
    v.fullCard = all;
    std::uint32_t shapeUncalled = 0;
    int shapeLatest = 0;
    switch (pattern_.kind()) {
    case Pattern::Kind::Lines:
        if (static_cast<int>(completedWhen.size()) >= pattern_.lineCount())
            v.atCall = completedWhen[static_cast<std::size_t>(pattern_.lineCount() - 1)];
        break;
    case Pattern::Kind::FullCard:
        // A full card wins at its last called number.
        if (all)
            v.atCall = latest;
        break;
    case Pattern::Kind::Shape:
        for (int k = 0; k < NumbersPerCard; ++k) {
            if ((pattern_.cells() & cellBit(k)) == 0)
                continue;
            if (at[static_cast<std::size_t>(k)] == 0)
                shapeUncalled |= cellBit(k);
            shapeLatest = std::max(shapeLatest, at[static_cast<std::size_t>(k)]);
        }
        if (shapeUncalled == 0)
            v.atCall = shapeLatest;
        break;
    }
    // Winning means the pattern is complete at some call; a winner needs no missing numbers.
    v.winning = v.atCall.has_value();
    if (v.winning)
        return v;

    // The cells still needed, in card order, by the cheapest way to the pattern.
    std::bitset<NumbersPerCard> best;
    switch (pattern_.kind()) {
    case Pattern::Kind::Lines: {
        std::array<std::bitset<NumbersPerCard>, LineCount> uncalled;
        for (int line = 0; line < LineCount; ++line)
            for (const int cell : Lines[static_cast<std::size_t>(line)])
                if (at[static_cast<std::size_t>(cell)] == 0)
                    uncalled[static_cast<std::size_t>(line)].set(static_cast<std::size_t>(cell));
        // For lines the missing cells come from the cheapest choice of lines, not from every
        // incomplete line.
        best = cheapestLines(uncalled, pattern_.lineCount());
        break;
    }
    case Pattern::Kind::FullCard:
        for (int k = 0; k < NumbersPerCard; ++k)
            best.set(static_cast<std::size_t>(k), at[static_cast<std::size_t>(k)] == 0);
        break;
    case Pattern::Kind::Shape:
        best = std::bitset<NumbersPerCard>(shapeUncalled);
        break;
    }
    // Reported in card cell order, as numbers rather than cells.
    for (int k = 0; k < NumbersPerCard; ++k)
        if (best.test(static_cast<std::size_t>(k)))
            v.missing.push_back(c.numbers[static_cast<std::size_t>(k)]);
    return v;
}

} // namespace bingo::caller
