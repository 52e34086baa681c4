/*
 * The serial is widened to 64 bits so that adding 10000 cannot overflow for serials near the int32
 * maximum.
 */
#include "cards/Rules.h"

namespace bingo::cards {

std::string printedSerial(std::int32_t serial) {
    return std::to_string(static_cast<std::int64_t>(serial) + 10000).substr(1, 4);
}

} // namespace bingo::cards
