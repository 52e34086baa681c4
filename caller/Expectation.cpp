#include "caller/Expectation.h"

#include <array>
#include <bit>
#include <vector>

namespace bingo::caller {

namespace {

/// The chance that `cells` given numbers are all among `calls` drawn from `range`:
/// C(range - cells, calls - cells) / C(range, calls).
double allCalled(int cells, int range, int calls) {
    if (calls < cells)
        return 0.0;
    double chance = 1.0;
    for (int i = 0; i < cells; ++i)
        chance *= static_cast<double>(calls - i) / static_cast<double>(range - i);
    return chance;
}

std::uint32_t lineBits(int line) {
    std::uint32_t bits = 0;
    for (const int cell : lineCells(line))
        bits |= std::uint32_t{1} << cell;
    return bits;
}

} // namespace

double holdChance(Pattern pattern, int range, int calls) {
    switch (pattern.kind()) {
    case Pattern::Kind::FullCard:
        return allCalled(cards::NumbersPerCard, range, calls);
    case Pattern::Kind::Shape:
        return allCalled(std::popcount(pattern.cells()), range, calls);
    case Pattern::Kind::Lines:
        break;
    }
    // S[t]: the sum, over every set of t lines, of the chance that all of them are complete.
    std::array<double, LineCount + 1> sums{};
    std::array<std::uint32_t, LineCount> lines{};
    for (int line = 0; line < LineCount; ++line)
        lines[static_cast<std::size_t>(line)] = lineBits(line);
    for (std::uint32_t set = 1; set < (1u << LineCount); ++set) {
        std::uint32_t cells = 0;
        for (int line = 0; line < LineCount; ++line)
            if ((set >> line & 1u) != 0)
                cells |= lines[static_cast<std::size_t>(line)];
        sums[static_cast<std::size_t>(std::popcount(set))] +=
            allCalled(std::popcount(cells), range, calls);
    }
    // At least L of the lines: sum over t >= L of (-1)^(t-L) * C(t-1, L-1) * S[t].
    const int wanted = pattern.lineCount();
    double chance = 0.0;
    for (int t = wanted; t <= LineCount; ++t) {
        double ways = 1.0; // C(t - 1, wanted - 1)
        for (int i = 1; i <= wanted - 1; ++i)
            ways = ways * static_cast<double>(t - wanted + i) / static_cast<double>(i);
        chance += ((t - wanted) % 2 == 0 ? 1.0 : -1.0) * ways * sums[static_cast<std::size_t>(t)];
    }
    return chance;
}

int firstWinnerExpectedAt(Pattern pattern, int range, int cards) {
    for (int calls = 1; calls <= range; ++calls)
        if (static_cast<double>(cards) * holdChance(pattern, range, calls) >= 1.0)
            return calls;
    return 0;
}

} // namespace bingo::caller
