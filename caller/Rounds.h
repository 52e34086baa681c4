#pragma once

#include "caller/Game.h"

#include <QString>
#include <cstdint>

namespace bingo::caller {

/// One round of a game: the pattern it is played for, its prize and how many winners it takes
/// (0: as many as there are). The rounds of a game share its one draw of balls.
struct RoundSettings {
    Pattern pattern = Pattern::OneLine;
    QString prize;
    int wanted = 0;

    friend bool operator==(const RoundSettings&, const RoundSettings&) = default;
};

/// A card confirmed as a winner of a round.
struct Winner {
    int round = 1; ///< from 1
    int card = 0;  ///< position in the job
    std::int32_t serial = 0;
    QString printed; ///< the serial as printed, four digits
    int page = 0;
    int atCall = 0; ///< the call count at which the card completed the round's pattern
    int calls = 0;  ///< the call count when it was confirmed
    QString at;     ///< when it was confirmed, ISO 8601 with offset

    friend bool operator==(const Winner&, const Winner&) = default;
};

/// A claim the operator turned down.
struct Rejection {
    int round = 1;
    int card = 0;
    std::int32_t serial = 0;
    QString printed;
    int calls = 0;

    friend bool operator==(const Rejection&, const Rejection&) = default;
};

} // namespace bingo::caller
