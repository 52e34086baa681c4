#pragma once

#include <cstdint>
#include <string>

/// The rules of a job that more than one part of the programs follows: each is written here
/// and only here.
namespace bingo::cards {

inline constexpr int NumbersPerCard = 25;
inline constexpr int CardsPerSheet = 6;

/// The number range N a job may draw from, 1 .. N: a card needs 25 distinct numbers, and the
/// table's fields and the printed card hold two digits.
inline constexpr int MinRange = NumbersPerCard;
inline constexpr int MaxRange = 99;
/// The sheets (A4 pages of six cards) one job may print.
inline constexpr int MinSheets = 1;
inline constexpr int MaxSheets = 9999;

/// True when range is a number range a job may draw from.
[[nodiscard]] constexpr bool isJobRange(int range) noexcept {
    return range >= MinRange && range <= MaxRange;
}

/// The page (from 1) on which the card at 0-based position index of its job is printed.
[[nodiscard]] constexpr int pageOfCard(std::int64_t index) noexcept {
    return static_cast<int>(index / CardsPerSheet + 1);
}

/// The serial as a card prints it: characters 2 to 5 of the decimal text of serial + 10000
/// (7 -> "0007", 12345 -> "2345", -7 -> "9993"; 100000 -> "1000").
[[nodiscard]] std::string printedSerial(std::int32_t serial);

} // namespace bingo::cards
