/*
 * Builds the sentences shown when the game or its setup refuses something. Each one is a whole
 * Traditional Chinese sentence with the offending numbers put in through std::to_string.
 * rangeOutsideLimits takes its bounds from cards::MinRange and cards::MaxRange, so its text
 * follows the card rules.
 */
#include "caller/GameMessages.h"

#include "cards/Rules.h"

namespace bingo::caller::messages {

std::string numberOutOfRange(int number, int range) {
    return "號碼 " + std::to_string(number) + " 不在 1 到 " + std::to_string(range) + " 之間。";
}

std::string alreadyCalled(int number) {
    return "號碼 " + std::to_string(number) + " 已經叫過了。";
}

std::string nothingToUndo() {
    return "還沒有叫過號碼，沒有可以收回的。";
}

std::string rangeOutsideLimits(int range) {
    return "號碼範圍 " + std::to_string(range) + " 不在 " + std::to_string(cards::MinRange) +
           " 到 " + std::to_string(cards::MaxRange) + " 之間。";
}

std::string tooManyCards() {
    return "彩券太多，無法開始遊戲。";
}

std::string cardDoesNotFit(const std::string& printedSerial, int range) {
    return "序號 " + printedSerial + " 的彩券沒有 25 個 1 到 " + std::to_string(range) +
           " 之間、互不相同的號碼。";
}

// The bounds 1 and 12 are written into the text here rather than read from Pattern::MaxLines.
std::string linesOutsideLimits(int lines) {
    return "要完成的線數 " + std::to_string(lines) + " 不在 1 到 12 之間。";
}

std::string shapeOutsideCard() {
    return "圖形至少要有一格，而且只能在卡片的 25 格之內。";
}

std::string negativeQuota() {
    return "得獎名額不能是負數。";
}

std::string patternFixed() {
    return "這一輪已經有得獎者，不能再改它的圖形。";
}

std::string rangeFixed() {
    return "遊戲已經開始，不能再改號碼範圍。";
}

// smallest is the least range that still covers every number printed on the cards, so the sentence
// names the lowest value that would be accepted.
std::string rangeBelowCards(int smallest) {
    return "號碼範圍至少要 " + std::to_string(smallest) + "，才能涵蓋彩券上的每個號碼。";
}

} // namespace bingo::caller::messages
