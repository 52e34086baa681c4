/*
 * Builds what the room sees of a game and writes it as compact JSON for the phone page. roomViewOf
 * copies from the session only the range, the calls, the round and its winners. roomJson turns
 * that into words from the caller's texts and adds the pattern as PatternPicture::cellsShown's
 * mask, so the phones draw the same cells as the projector.
 */
#include "caller/RoomView.h"

#include "caller/CallerMessages.h"
#include "caller/GameSession.h"
#include "caller/GameTexts.h"
#include "caller/PatternPicture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace bingo::caller {

RoomView roomViewOf(const GameSession& session, bool withOneAway) {
    RoomView view;
    const Game& game = session.game();
    view.range = game.range();
    view.calls = game.calls();
    view.round = session.currentRound();
    view.settings = session.round();
    // Keeps only the winners of the current round, in the session's order.
    for (const Winner& w : session.winners())
        if (w.round == session.currentRound())
            view.roundWinners.push_back(w.printed);
    if (withOneAway)
        view.oneAway = game.oneAwayCount();
    return view;
}

QByteArray roomJson(const RoomView& view, const QString& notice, int noticeSeq) {
    QJsonArray calls;
    for (const int n : view.calls)
        calls.append(n);
    // The mask goes out as a qint64 so the unsigned value converts to a JSON number without
    // ambiguity.
    QJsonObject board{
        {QStringLiteral("range"), view.range},
        {QStringLiteral("calls"), calls},
        {QStringLiteral("roundLabel"), roundLabel(view.round, view.settings)},
        {QStringLiteral("pattern"),
         static_cast<qint64>(PatternPicture::cellsShown(view.settings.pattern))},
        {QStringLiteral("countText"), messages::callsSoFar(static_cast<int>(view.calls.size()))},
        {QStringLiteral("winnersText"), texts::audienceWinners(view.roundWinners)},
        {QStringLiteral("oneAwayText"),
         view.oneAway ? texts::oneAwayCount(*view.oneAway) : QString()},
        {QStringLiteral("notice"), notice},
        {QStringLiteral("noticeSeq"), noticeSeq},
    };
    return QJsonDocument(board).toJson(QJsonDocument::Compact);
}

} // namespace bingo::caller
