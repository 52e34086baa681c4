#pragma once

#include <string>

/// What the game refuses, in Traditional Chinese; whole sentences ending with "。"; Qt-free like
/// the game itself.
namespace bingo::caller::messages {

/// "號碼 100 不在 1 到 75 之間。"
[[nodiscard]] std::string numberOutOfRange(int number, int range);
[[nodiscard]] std::string alreadyCalled(int number);
[[nodiscard]] std::string nothingToUndo();
/// A number range outside what a job may draw from.
[[nodiscard]] std::string rangeOutsideLimits(int range);
[[nodiscard]] std::string tooManyCards();
/// The card whose numbers are not 25 distinct ones in 1 .. range.
[[nodiscard]] std::string cardDoesNotFit(const std::string& printedSerial, int range);
[[nodiscard]] std::string patternFixed();
/// A round's quota below zero.
[[nodiscard]] std::string negativeQuota();
/// A count of lines outside 1 ... 12.
[[nodiscard]] std::string linesOutsideLimits(int lines);
/// A shape with no cell, or a cell outside the card's 25.
[[nodiscard]] std::string shapeOutsideCard();
[[nodiscard]] std::string rangeFixed();
/// A range below the largest number the cards hold.
[[nodiscard]] std::string rangeBelowCards(int smallest);

} // namespace bingo::caller::messages
