/*
 * Tests the bingo caller's Game. A table of calls and undos on one card numbered 1 to 25 checks
 * each verdict's win, completed lines, winning call and missing numbers. Other tests check refused
 * calls and cards, and compare the game's kept counts and winning calls with an independent
 * recount over generated jobs. The rest round-trip pattern names, compare expected winners with a
 * simulation and look cards up by printed serial. The helpers job and holdsFromScratch supply the
 * generated cards and the recount that several tests share.
 */
#include "caller/Game.h"

#include "caller/Expectation.h"
#include "cards/CardGenerator.h"
#include "report/PrintTexts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace bingo::caller {
namespace {

// Marker in a case's call list: the loop in OnTheCountingCard sends it to undo instead of call.
constexpr int Undo = -1;

/// One card holding 1 .. 25 in order: number k + 1 sits in cell k.
cards::Card countingCard(std::int32_t serial = 1) {
    cards::Card card;
    card.serial = serial;
    // Filling from 1 puts 1..5 in row 1, 2, 7, 12, 17, 22 in column 2, 1, 7, 13, 19, 25 in
    // diagonal 1 and 5, 9, 13, 17, 21 in diagonal 2, which the cases below rely on.
    std::iota(card.numbers.begin(), card.numbers.end(), 1);
    return card;
}

// Lists the names of the verdict's completed lines in the verdict's order, then adds "full card"
// last when the whole card is called, so one list compares both.
std::vector<std::string> lineNames(const Verdict& v) {
    std::vector<std::string> names;
    for (const int line : v.lines)
        names.push_back(lineName(line));
    if (v.fullCard)
        names.emplace_back("full card");
    return names;
}

// One scenario on the counting card: a pattern, its calls in order, and the verdict expected after
// them.
struct VerdictCase {
    const char* name;
    Pattern pattern;
    std::vector<int> calls; // Undo takes back the last call
    bool winning;
    // Every completed line, listed in line order rather than completion order: in
    // first_line_counts row 2 completes first, yet row 1 comes first.
    std::vector<std::string> lines;
    // Counts the calls still standing, stray ones included: last_row wins on its sixth call though
    // 60 is not on the card. In undo_then_complete_later the undone call no longer counts, so the
    // win is at call 6, not 7.
    std::optional<int> atCall;
    // When not winning, the numbers still needed for the nearest completion. For lines, the line
    // lacking fewest is chosen; when every line lacks five, as in nothing_called, row 1's numbers
    // are given.
    std::vector<int> missing;
};

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, OnTheCountingCard) {
    const VerdictCase& c = GetParam();
    Game game({countingCard()}, 75, c.pattern);
    for (const int n : c.calls) {
        if (n == Undo)
            game.undo();
        else
            game.call(n);
    }
    const Verdict v = game.verdict(0);
    EXPECT_EQ(v.winning, c.winning);
    EXPECT_EQ(lineNames(v), c.lines);
    EXPECT_EQ(v.atCall, c.atCall);
    EXPECT_EQ(v.missing, c.missing);
    // With a single card, the winner count is 1 exactly when that card wins.
    EXPECT_EQ(game.winnerCount(), c.winning ? 1 : 0);
}

// In five_lines_with_a_diagonal, row 1 completes at call 5 and columns 1 to 3 at 9, 13 and 17.
// Calling 9 then completes diagonal 2 at call 18, the fifth line. Column 4 follows at call 21 and
// still appears among the lines. In own_shape the mask covers cells 0, 6 and 12, that is 1, 7 and
// 13.
const VerdictCase VerdictCases[] = {
    {"row", Pattern::OneLine, {1, 2, 3, 4, 5}, true, {"row 1"}, 5, {}},
    {"last_row", Pattern::OneLine, {21, 22, 23, 24, 60, 25}, true, {"row 5"}, 6, {}},
    {"column", Pattern::OneLine, {2, 40, 7, 12, 17, 22}, true, {"column 2"}, 6, {}},
    {"diagonal_from_top_left", Pattern::OneLine, {1, 7, 13, 19, 25}, true, {"diagonal 1"}, 5, {}},
    {"diagonal_from_top_right", Pattern::OneLine, {5, 9, 13, 17, 21}, true, {"diagonal 2"}, 5, {}},
    {"first_line_counts",
     Pattern::OneLine,
     {6, 7, 8, 9, 10, 1, 2, 3, 4, 5},
     true,
     {"row 1", "row 2"},
     5,
     {}},
    {"nearest_line_missing", Pattern::OneLine, {1, 2, 3, 30, 7}, false, {}, std::nullopt, {4, 5}},
    {"nothing_called", Pattern::OneLine, {}, false, {}, std::nullopt, {1, 2, 3, 4, 5}},
    {"one_line_of_two",
     Pattern::TwoLines,
     {1, 2, 3, 4, 5},
     false,
     {"row 1"},
     std::nullopt,
     {6, 11, 16, 21}},
    {"two_lines",
     Pattern::TwoLines,
     {1, 2, 3, 4, 5, 6, 11, 16, 21},
     true,
     {"row 1", "column 1"},
     9,
     {}},
    {"two_lines_sharing_nothing",
     Pattern::TwoLines,
     {21, 22, 23, 24, 25, 1, 2, 3, 4, 5},
     true,
     {"row 1", "row 5"},
     10,
     {}},
    {"full_card",
     Pattern::FullCard,
     {25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
      12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  70, 1},
     true,
     {"row 1", "row 2", "row 3", "row 4", "row 5", "column 1", "column 2", "column 3", "column 4",
      "column 5", "diagonal 1", "diagonal 2", "full card"},
     26,
     {}},
    {"full_card_missing_one",
     Pattern::FullCard,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
     false,
     {"row 1", "row 2", "row 3", "row 4", "column 1", "column 2", "column 3", "column 4",
      "diagonal 2"},
     std::nullopt,
     {25}},
    {"undo_breaks_the_line", Pattern::OneLine, {1, 2, 3, 4, 5, Undo}, false, {}, std::nullopt, {5}},
    {"undo_then_complete_later",
     Pattern::OneLine,
     {1, 2, 3, 4, 5, Undo, 50, 5},
     true,
     {"row 1"},
     6,
     {}},
    {"undo_of_a_stray_call", Pattern::OneLine, {1, 2, 3, 4, 60, Undo, 5}, true, {"row 1"}, 5, {}},
    {"three_lines",
     Pattern::lines(3),
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 21},
     true,
     {"row 1", "row 2", "column 1"},
     13,
     {}},
    {"three_lines_missing_the_third",
     Pattern::lines(3),
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     false,
     {"row 1", "row 2"},
     std::nullopt,
     {11, 16, 21}},
    {"five_lines_with_a_diagonal",
     Pattern::lines(5),
     {1, 2, 3, 4, 5, 6, 11, 16, 21, 7, 12, 17, 22, 8, 13, 18, 23, 9, 14, 19, 24},
     true,
     {"row 1", "column 1", "column 2", "column 3", "column 4", "diagonal 2"},
     18,
     {}},
    {"twelve_lines_need_every_number",
     Pattern::lines(12),
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
     false,
     {"row 1", "row 2", "row 3", "row 4", "column 1", "column 2", "column 3", "column 4",
      "diagonal 2"},
     std::nullopt,
     {25}},
    {"four_corners", Pattern::FourCorners, {1, 5, 21, 40, 25}, true, {}, 5, {}},
    {"four_corners_missing", Pattern::FourCorners, {1, 5, 13}, false, {}, std::nullopt, {21, 25}},
    {"x",
     Pattern::Cross,
     {1, 7, 13, 19, 25, 5, 9, 17, 21},
     true,
     {"diagonal 1", "diagonal 2"},
     9,
     {}},
    {"frame_missing",
     Pattern::Frame,
     {1, 2, 3, 4, 5, 13},
     false,
     {"row 1"},
     std::nullopt,
     {6, 10, 11, 15, 16, 20, 21, 22, 23, 24, 25}},
    {"plus", Pattern::Plus, {11, 12, 13, 14, 15, 3, 8, 18, 23}, true, {"row 3", "column 3"}, 9, {}},
    {"own_shape", Pattern::shape(1u << 0 | 1u << 6 | 1u << 12), {13, 7, 1}, true, {}, 3, {}},
    {"own_shape_undone",
     Pattern::shape(1u << 0 | 1u << 6 | 1u << 12),
     {13, 7, 1, Undo},
     false,
     {},
     std::nullopt,
     {1}},
};

// Each instance is named after its case's name field rather than its index.
INSTANTIATE_TEST_SUITE_P(Game, VerdictTest, ::testing::ValuesIn(VerdictCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Game, RefusesOutOfRangeAndRepeatedCallsChangingNothing) {
    Game game({countingCard()}, 75);
    game.call(3);
    // 0, 76 and -4 lie outside 1..75 and 3 repeats the earlier call. Each must throw CallRefused
    // with its own reason and a message that includes the number.
    for (const int n : {0, 76, -4, 3}) {
        try {
            game.call(n);
            FAIL() << n << " was called";
        } catch (const CallRefused& refused) {
            EXPECT_EQ(refused.reason(), n == 3 ? CallRefused::Reason::AlreadyCalled
                                               : CallRefused::Reason::OutOfRange);
            EXPECT_STREQ(refused.what(),
                         n == 3 ? "號碼 3 已經叫過了。"
                                : ("號碼 " + std::to_string(n) + " 不在 1 到 75 之間。").c_str());
        }
    }
    // None of the refused calls was recorded.
    EXPECT_EQ(game.calls(), std::vector<int>{3});
    game.undo();
    // Once the only call is undone, nothing is left to take back, so a second undo is refused as
    // well.
    EXPECT_THROW(game.undo(), CallRefused);
}

TEST(Game, RefusesCardsThatDoNotFitTheRange) {
    cards::Card card = countingCard();
    // The card holds 25, which lies outside a range of 24.
    EXPECT_THROW(Game({card}, 24), std::invalid_argument);
    // Cell 3 now repeats the 2 already in cell 1.
    card.numbers[3] = 2;
    EXPECT_THROW(Game({card}, 75), std::invalid_argument);
    // 80 lies outside 1..75.
    card.numbers[3] = 80;
    EXPECT_THROW(Game({card}, 75), std::invalid_argument);
}

// Generates a job's cards from the given seed, range and sheet count. The serial tests below show
// six cards per sheet, so 10 sheets give 60 cards.
std::vector<cards::Card> job(std::uint32_t seed, int range, int sheets) {
    cards::CardList sink;
    cards::NoProgress progress;
    cards::RandomSource random(seed);
    cards::CardGenerator(random, sink, progress).generate(range, sheets);
    return sink.cards;
}

// Decides whether the card holds the pattern without any of Game's kept counts. It marks the
// called numbers, counts fully called lines and called cells, and checks every cell in the
// pattern's mask. A Lines pattern needs at least lineCount lines, FullCard all 25 cells, and Shape
// every masked cell.
bool holdsFromScratch(const cards::Card& card, const std::vector<int>& calls, Pattern pattern) {
    // Indexed by number, so every number must stay below 100; the widest range used here is 99.
    std::array<bool, 100> called{};
    for (const int n : calls)
        called[static_cast<std::size_t>(n)] = true;
    int lines = 0;
    int cells = 0;
    for (int line = 0; line < LineCount; ++line) {
        bool all = true;
        for (const int cell : lineCells(line))
            all = all &&
                  called[static_cast<std::size_t>(card.numbers[static_cast<std::size_t>(cell)])];
        lines += all ? 1 : 0;
    }
    bool shape = true;
    for (int k = 0; k < 25; ++k) {
        const bool isCalled =
            called[static_cast<std::size_t>(card.numbers[static_cast<std::size_t>(k)])];
        cells += isCalled ? 1 : 0;
        if ((pattern.cells() >> k & 1u) != 0)
            shape = shape && isCalled;
    }
    switch (pattern.kind()) {
    case Pattern::Kind::Lines:
        return lines >= pattern.lineCount();
    case Pattern::Kind::FullCard:
        return cells == 25;
    case Pattern::Kind::Shape:
        return shape;
    }
    return false;
}

/// Every pattern the window offers, and one of the operator's own.
std::vector<Pattern> everyPattern() {
    std::vector<Pattern> patterns = standardPatterns();
    // Cells 0, 7, 13, 19 and 24, which make no single row, column or diagonal.
    patterns.push_back(Pattern::shape(1u << 0 | 1u << 7 | 1u << 13 | 1u << 19 | 1u << 24));
    return patterns;
}

// The counts kept per line must agree with a recount from the calls after every call and
// every undo, for every pattern.
TEST(Game, IncrementalCountsAgreeWithARecountOverRandomCallsAndUndos) {
    const std::vector<cards::Card> cards = job(20261211, 40, 60);
    std::mt19937 random(7);
    for (const Pattern pattern : everyPattern()) {
        Game game(cards, 40, pattern);
        std::vector<std::vector<int>> prefixes{{}};
        for (int step = 0; step < 140; ++step) {
            const std::vector<int> left = game.uncalled();
            // Calls a random uncalled number three times in four. Otherwise, or once every number
            // is called, it undoes. With no calls standing it always calls, since an undo would be
            // refused.
            if (!left.empty() && (game.callCount() == 0 || random() % 4 != 0)) {
                game.call(left[random() % left.size()]);
            } else {
                game.undo();
            }
            const std::vector<int>& calls = game.calls();
            // The calls without the last one. A card that holds now but not under these completed
            // on the latest standing call, and justCompleted must list exactly those cards in card
            // order. After an undo the comparison is with the new last call, not the undone one.
            std::vector<int> before(calls.begin(), calls.end() - (calls.empty() ? 0 : 1));
            int winners = 0;
            int oneAway = 0;
            std::vector<int> completed;
            for (int c = 0; c < game.cardCount(); ++c) {
                const cards::Card& card = cards[static_cast<std::size_t>(c)];
                const bool now = holdsFromScratch(card, calls, pattern);
                winners += now ? 1 : 0;
                // A card is one away when it does not hold yet but calling one of its own uncalled
                // numbers would make it hold; the loop stops trying numbers once one works.
                bool away = false;
                for (const int n : card.numbers) {
                    if (now || away || game.isCalled(n))
                        continue;
                    std::vector<int> more = calls;
                    more.push_back(n);
                    away = holdsFromScratch(card, more, pattern);
                }
                oneAway += away ? 1 : 0;
                if (!calls.empty() && now &&
                    !holdsFromScratch(cards[static_cast<std::size_t>(c)], before, pattern))
                    completed.push_back(c);
                ASSERT_EQ(game.verdict(c).winning, now) << "card " << c << " at step " << step;
            }
            ASSERT_EQ(game.winnerCount(), winners) << "step " << step;
            ASSERT_EQ(game.oneAwayCount(), oneAway) << "step " << step;
            ASSERT_EQ(game.justCompleted(), completed) << "step " << step;
        }
    }
}

TEST(Game, AtCallIsTheFirstPrefixOfTheCallsThatHoldsThePattern) {
    const std::vector<cards::Card> cards = job(99, 30, 10);
    // All of 1..30 is called in shuffled order, so every card ends up holding every pattern.
    // atCall must equal the shortest prefix length k of that order that holds.
    std::vector<int> order(30);
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (const Pattern pattern : everyPattern()) {
        Game game(cards, 30, pattern);
        for (const int n : order)
            game.call(n);
        for (int c = 0; c < game.cardCount(); ++c) {
            std::optional<int> first;
            for (int k = 1; k <= 30 && !first; ++k)
                if (holdsFromScratch(cards[static_cast<std::size_t>(c)],
                                     {order.begin(), order.begin() + k}, pattern))
                    first = k;
            EXPECT_EQ(game.verdict(c).atCall, first) << "card " << c;
        }
    }
}

// The record names every pattern so that it comes back as it was, and names written before
// there were more than three patterns still read.
TEST(Game, PatternNamesRoundTripAndOldNamesStillRead) {
    // Every pattern must parse back to itself from its own name.
    for (const Pattern& pattern : everyPattern())
        EXPECT_EQ(parsePattern(patternName(pattern)), pattern) << patternName(pattern);
    // These older names must still parse to the same three patterns.
    EXPECT_EQ(parsePattern("line"), Pattern::OneLine);
    EXPECT_EQ(parsePattern("two lines"), Pattern::TwoLines);
    EXPECT_EQ(parsePattern("full card"), Pattern::FullCard);
    EXPECT_EQ(patternName(Pattern::lines(5)), "5 lines");
    EXPECT_EQ(patternName(Pattern::FourCorners), "four corners");
    // A shape's name is 25 digits, one per cell, with 1 where the mask is set; bits 0 and 24 give
    // a 1 at each end.
    EXPECT_EQ(patternName(Pattern::shape(1u | 1u << 24)), "shape 1000000000000000000000001");
    // Names that must not parse: empty, the line counts 0, 13 and 1 written this way, a shape with
    // no cells, a shape of too few digits and an unknown word.
    for (const char* bad : {"", "0 lines", "13 lines", "1 lines", "shape 0000000000000000000000000",
                            "shape 10", "circle"})
        EXPECT_EQ(parsePattern(bad), std::nullopt) << bad;
    // lines(13) asks for more than a card's twelve lines, and bit 25 lies past its 25 cells.
    EXPECT_THROW((void)Pattern::lines(13), std::invalid_argument);
    EXPECT_THROW((void)Pattern::shape(1u << 25), std::invalid_argument);
}

// The expected number of winners after k calls, against a simulation of random draws over a
// small job: the mean of the simulated counts lies within four standard errors of it.
TEST(Game, ExpectedWinnersAgreeWithASimulationOfRandomDraws) {
    const std::vector<cards::Card> cards = job(17, 40, 10); // 60 cards, 1 ... 40
    std::mt19937 random(5);
    for (const auto& [pattern, calls] :
         {std::pair{Pattern::OneLine, 15}, std::pair{Pattern::TwoLines, 22},
          std::pair{Pattern::lines(3), 26}, std::pair{Pattern::FourCorners, 14},
          std::pair{Pattern::FullCard, 38}, std::pair{Pattern::Frame, 33}}) {
        constexpr int Draws = 2000;
        double sum = 0;
        double squares = 0;
        std::vector<int> order(40);
        std::iota(order.begin(), order.end(), 1);
        for (int draw = 0; draw < Draws; ++draw) {
            std::shuffle(order.begin(), order.end(), random);
            Game game(cards, 40, pattern);
            for (int i = 0; i < calls; ++i)
                game.call(order[static_cast<std::size_t>(i)]);
            sum += game.winnerCount();
            squares += static_cast<double>(game.winnerCount()) * game.winnerCount();
        }
        const double mean = sum / Draws;
        // Standard error of the mean: the sample variance, clamped at zero against rounding,
        // divided by the draws before the square root.
        const double spread = std::sqrt(std::max(0.0, squares / Draws - mean * mean) / Draws);
        // holdChance is taken as one card's probability of holding the pattern after that many
        // calls from 1..40, so 60 times it is the expected winner count.
        const double expected = 60 * holdChance(pattern, 40, calls);
        // The 0.01 floor keeps the bound from collapsing when every draw gives the same count.
        EXPECT_NEAR(mean, expected, 4 * spread + 0.01) << patternName(pattern);
    }
    // 24 calls cannot cover a card's 25 numbers, and calling all 40 numbers completes every line.
    EXPECT_DOUBLE_EQ(holdChance(Pattern::FullCard, 40, 24), 0.0);
    EXPECT_DOUBLE_EQ(holdChance(Pattern::OneLine, 40, 40), 1.0);
    EXPECT_EQ(firstWinnerExpectedAt(Pattern::FullCard, 75, 1), 75);
}

TEST(Game, PrintedSerialIsTheSerialThePrintedCardShows) {
    // Serials of one to six digits, zero and a negative must all match the text the report prints.
    for (const std::int32_t serial : {1, 7, 999, 9999, 10000, 10007, 59994, 0, -7, 123456})
        EXPECT_EQ(printedSerial(serial), report::serialText(QString::number(serial)).toStdString())
            << serial;
}

TEST(Game, AFourDigitSerialNamesEveryCardPrintingItWithItsPage) {
    // 9999 sheets of six give serials 1..59994. Lookup by printed text ignores all but four
    // digits, so "7" finds serial 7 and each serial 10000 apart from it. Each page holds six
    // cards, so serial 10007 sits on page ceil(10007 / 6) = 1668.
    const std::vector<cards::Card> cards = job(5, 99, 9999);
    const Game game(cards, 99);
    std::vector<int> pages;
    std::vector<std::int32_t> serials;
    for (const int index : game.cardsPrinting("7")) {
        pages.push_back(game.verdict(index).page);
        serials.push_back(game.verdict(index).serial);
    }
    EXPECT_EQ(serials, (std::vector<std::int32_t>{7, 10007, 20007, 30007, 40007, 50007}));
    EXPECT_EQ(pages, (std::vector<int>{2, 1668, 3335, 5002, 6668, 8335}));
    EXPECT_EQ(game.cardsPrinting("0007"), game.cardsPrinting("7"));
    // 9994 reaches 59994, the last serial, giving six cards; 59995 is past the job, so 9995 gives
    // five.
    EXPECT_EQ(game.cardsPrinting("9994").size(), 6u);
    EXPECT_EQ(game.cardsPrinting("9995").size(), 5u);
    // Text with a fifth digit, a letter, a sign or a space names no card.
    for (const char* text : {"", "00007", "7a", "-7", " 7"})
        EXPECT_TRUE(game.cardsPrinting(text).empty()) << '"' << text << '"';
}

TEST(Game, ASmallJobNamesOneCardAndNoneForASerialItDoesNotPrint) {
    // Three sheets give 18 cards, so 0018 is the last card, on page 3, and 0019 names none.
    const Game game(job(5, 75, 3), 75);
    ASSERT_EQ(game.cardsPrinting("0018").size(), 1u);
    EXPECT_EQ(game.verdict(game.cardsPrinting("0018").front()).page, 3);
    EXPECT_TRUE(game.cardsPrinting("0019").empty());
    EXPECT_TRUE(game.cardsPrinting("0").empty());
}

} // namespace
} // namespace bingo::caller
