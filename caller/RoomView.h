#pragma once

#include "caller/Rounds.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace bingo::caller {

class GameSession;

/// What the room sees of the game, on the projector and on the guests' phones: the numbers
/// called, the round and its winners. Nothing of a card, a path or the record.
struct RoomView {
    int range = 75;
    std::vector<int> calls;
    int round = 1; ///< from 1
    RoundSettings settings;
    std::vector<QString> roundWinners; ///< printed serials, in order
    std::optional<int> oneAway;        ///< cards one number from the pattern, when shown
};

/// The session's game as the room sees it; withOneAway: the one-away count is shown.
[[nodiscard]] RoomView roomViewOf(const GameSession& session, bool withOneAway);

/// The view as the phone page reads it (JSON), its words from the caller's own catalogue, with
/// the latest announcement (a winner, a call taken back) and its sequence number, by which a
/// page knows a new one from one it has shown.
[[nodiscard]] QByteArray roomJson(const RoomView& view, const QString& notice, int noticeSeq);

} // namespace bingo::caller
