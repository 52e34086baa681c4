#pragma once

#include "caller/CardSource.h"
#include "caller/Game.h"
#include "caller/GameRecord.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace bingo::caller {

/// One check by serial: the serial as printed and the verdict on every card printing it.
struct CheckResult {
    QString printed;
    std::vector<Verdict> verdicts;
};

/// The game being played on one job's cards, with its record: every call, undo and check is
/// on disk before it takes effect, so what the window shows is always what the record holds.
/// The record's file is created by the first event; until then range and pattern may change.
/// No widgets: the window drives it and shows what it returns or throws.
class GameSession {
  public:
    /// Picks the ball a draw calls: a value in 0 .. bound-1 for bound >= 1.
    using BallPicker = std::function<std::uint32_t(std::uint32_t bound)>;
    /// The system's random source, as the program draws balls.
    [[nodiscard]] static BallPicker systemPicker();

    /// pickBall chooses among the numbers not yet called on every draw(); clock dates the
    /// record's events and names its files.
    GameSession(CardSet cards, std::filesystem::path recordDirectory,
                BallPicker pickBall = systemPicker(),
                GameRecord::Clock clock = GameRecord::systemClock());

    /// What resumeUnfinished() did, for the operator.
    struct Resumption {
        bool resumed = false;
        QString message; ///< empty for a plain new game; else what happened, or why not resumed
    };
    /// Resumes this job's unfinished game from its record, if there is one. A record that
    /// cannot be resumed (damaged, in use, not of these cards) is left as it is and a new game
    /// starts; the message then says why.
    Resumption resumeUnfinished();

    [[nodiscard]] const Game& game() const noexcept { return *game_; }
    /// Where the cards came from; the cards themselves are the game's (its cards()).
    [[nodiscard]] const CardSet& cardSet() const noexcept { return set_; }
    /// The record's file once the game has started, else empty.
    [[nodiscard]] std::filesystem::path recordFile() const { return record_.file(); }
    /// True once the game's first event is recorded: range and pattern are fixed then.
    [[nodiscard]] bool isStarted() const noexcept { return record_.isOpen(); }

    /// The rounds so far, from round 1; the current one is the last.
    [[nodiscard]] const std::vector<RoundSettings>& rounds() const noexcept { return rounds_; }
    [[nodiscard]] int currentRound() const noexcept { return static_cast<int>(rounds_.size()); }
    [[nodiscard]] const RoundSettings& round() const noexcept { return rounds_.back(); }
    /// Changes the current round: its pattern only until its first winner is confirmed
    /// (std::logic_error after), its prize and quota at any time. Recorded once the game
    /// has started.
    void setRound(const RoundSettings& round);
    /// The current round's pattern (setRound() with the rest as it is).
    void setPattern(Pattern pattern);
    /// Begins the next round on the same draw.
    void beginNextRound(const RoundSettings& round);
    /// When each call was made (ISO 8601 with offset), in the order of game().calls().
    [[nodiscard]] const std::vector<QString>& callTimes() const noexcept { return callTimes_; }
    /// The winners confirmed so far, of every round, in order; and the claims turned down.
    [[nodiscard]] const std::vector<Winner>& winners() const noexcept { return winners_; }
    [[nodiscard]] const std::vector<Rejection>& rejections() const noexcept { return rejections_; }
    /// How many winners the current round has.
    [[nodiscard]] int roundWinnerCount() const;
    /// True when card (its position in the job) is a confirmed winner of the current round.
    [[nodiscard]] bool isRoundWinner(int card) const;
    /// True when the current round has a quota and has met it.
    [[nodiscard]] bool roundFilled() const;
    /// Confirms card (its position in the job) as a winner of the current round, recorded.
    /// std::invalid_argument when it does not hold the round's pattern or is already a winner
    /// of this round.
    const Winner& confirmWinner(int card);
    /// Records that the claim on card was turned down in the current round; std::invalid_argument
    /// before the game has started.
    const Rejection& reject(int card);

    /// Before the game starts (std::logic_error after, and always for a job whose range is
    /// known). A range below the cards' largest number throws std::invalid_argument.
    void setRange(int range);
    /// The smallest range that holds every number of the cards.
    [[nodiscard]] int smallestRange() const noexcept { return smallestRange_; }

    /// Calls number: CallRefused (nothing recorded) or RecordError (nothing changed).
    const std::vector<int>& call(int number);
    /// Calls a number drawn uniformly from those not yet called, from the operating system's
    /// random source; returns it. CallRefused when every number has been called.
    int draw();
    /// Takes back the last call; returns its number.
    int undo();
    /// The verdicts on the cards printing typed (1 to 4 digits), recorded as a "check" event
    /// once the game has started; a check before that starts nothing and fixes nothing.
    /// std::invalid_argument for any other text. A failure to record throws RecordError after
    /// the verdicts are known: see lastCheck().
    CheckResult check(const QString& typed);
    [[nodiscard]] const CheckResult& lastCheck() const noexcept { return lastCheck_; }
    /// Ends the game in the record and starts a new one, with the same range and the current
    /// round's settings as its first round.
    void newGame();

  private:
    void ensureStarted();

    CardSet set_;
    GameRecord record_;
    std::unique_ptr<Game> game_;
    int smallestRange_ = cards::MinRange;
    CheckResult lastCheck_;
    BallPicker pickBall_;
    std::vector<RoundSettings> rounds_{RoundSettings{}};
    std::vector<Winner> winners_;
    std::vector<Rejection> rejections_;
    std::vector<QString> callTimes_;
};

} // namespace bingo::caller
