/*
 * Runs one game. It pairs a Game built from the card set with a GameRecord that logs each step,
 * and keeps what Game does not: the rounds, call times, winners, rejections and the last check.
 * The record file is opened lazily by ensureStarted on the first call or confirmed winner; until
 * then, range and pattern changes and serial checks leave nothing on disk. The recording methods
 * append the event before changing memory, so a failed append leaves the session as it was.
 * resumeUnfinished rebuilds all of this from the newest unfinished record of the same source and
 * job.
 */
#include "caller/GameSession.h"

#include "caller/CallerMessages.h"
#include "caller/GameMessages.h"

#include <QRandomGenerator>
#include <algorithm>

namespace bingo::caller {

// Picks a value in [0, bound) from the system generator. draw passes the count of uncalled
// numbers, and returns early when that count is zero, so bound is never zero there.
GameSession::BallPicker GameSession::systemPicker() {
    return [](std::uint32_t bound) { return QRandomGenerator::system()->bounded(bound); };
}

GameSession::GameSession(CardSet cards, std::filesystem::path recordDirectory, BallPicker pickBall,
                         GameRecord::Clock clock)
    : set_(std::move(cards)), record_(std::move(recordDirectory), std::move(clock)),
      pickBall_(std::move(pickBall)) {
    // smallestRange_ ends as the highest number printed on any card, since a range below it would
    // leave numbers that can never be called. For example, cards whose largest number is 73 can be
    // played on range 75 but not on 60.
    for (const cards::Card& card : set_.cards)
        smallestRange_ =
            std::max(smallestRange_, *std::max_element(card.numbers.begin(), card.numbers.end()));
    // The game keeps the only copy of the cards: 59,994 of them are worth not holding twice.
    game_ = std::make_unique<Game>(std::move(set_.cards), set_.range);
    // A moved-from vector is valid but its contents are unspecified; clear makes set_.cards
    // definitely empty. From here on the cards are read only through game_->cards().
    set_.cards.clear();
}

// Every failure comes back as {false, message} instead of a throw, and an empty Resumption means
// no unfinished game was found. The record must match the card count and cover every card number:
// a record with range 60 is refused when the cards go up to 73.
GameSession::Resumption GameSession::resumeUnfinished() {
    std::optional<RecordedGame> recorded;
    try {
        recorded = record_.findUnfinished(set_.source, set_.job);
    } catch (const RecordError& error) {
        return {false, messages::unreadableRecordNotResumed(QString::fromUtf8(error.what()))};
    }
    if (!recorded)
        return {};
    if (recorded->cards != game_->cardCount() || recorded->range < smallestRange_)
        return {false, messages::recordDoesNotMatch(recorded->file)};
    try {
        // The replacement game takes the last round's pattern, since that round is the current
        // one. The game is built and replayed apart from game_, so a throw here leaves the current
        // game untouched.
        auto game = std::make_unique<Game>(game_->cards(), recorded->range,
                                           recorded->rounds.back().pattern);
        for (const int number : recorded->calls)
            game->call(number);
        // The record is reopened only after every recorded call has replayed. Only after that do
        // the members change, so a failed replay or a failed resume leaves both the game and the
        // record as they were.
        record_.resume(*recorded);
        game_ = std::move(game);
        rounds_ = recorded->rounds;
        callTimes_ = recorded->callTimes;
        winners_ = recorded->winners;
        rejections_ = recorded->rejections;
    } catch (const std::exception& error) {
        return {false, messages::recordNotResumed(QString::fromUtf8(error.what()), recorded->file)};
    }
    QString said = messages::resumed(game_->callCount());
    // Only a cut-off torn line is reported to the operator. The newline added to a whole last
    // event is not mentioned.
    if (recorded->damagedTail)
        said += messages::tornLineCut(recorded->tornBytes);
    return {true, said};
}

// The pattern may change only while the current round has no winners, but prize and quota can
// change at any time. Before the game starts, the change is held in rounds_ and written later by
// ensureStarted.
void GameSession::setRound(const RoundSettings& round) {
    if (round.pattern != rounds_.back().pattern && roundWinnerCount() > 0)
        throw std::logic_error(messages::patternFixed());
    if (round.wanted < 0)
        throw std::invalid_argument(messages::negativeQuota());
    if (isStarted())
        record_.appendRound(currentRound(), round);
    if (round.pattern != game_->pattern())
        game_->setPattern(round.pattern);
    rounds_.back() = round;
}

void GameSession::setPattern(Pattern pattern) {
    RoundSettings round = rounds_.back();
    round.pattern = pattern;
    setRound(round);
}

// The new round's number, currentRound() + 1, is recorded before push_back, so it names the round
// about to be added.
void GameSession::beginNextRound(const RoundSettings& round) {
    if (round.wanted < 0)
        throw std::invalid_argument(messages::negativeQuota());
    if (isStarted())
        record_.appendRound(currentRound() + 1, round);
    rounds_.push_back(round);
    game_->setPattern(round.pattern);
}

// Counts only the current round's winners, since the same card may win again in a later round.
int GameSession::roundWinnerCount() const {
    return static_cast<int>(
        std::count_if(winners_.begin(), winners_.end(),
                      [this](const Winner& w) { return w.round == currentRound(); }));
}

bool GameSession::isRoundWinner(int card) const {
    return std::any_of(winners_.begin(), winners_.end(), [&](const Winner& w) {
        return w.round == currentRound() && w.card == card;
    });
}

// A quota of 0 means no quota, so such a round never fills. With a quota of 3, the round fills at
// the third winner.
bool GameSession::roundFilled() const {
    return round().wanted > 0 && roundWinnerCount() >= round().wanted;
}

// Both refusals are checked before ensureStarted, so a claim that is turned down never creates a
// game file. The winner's time comes from the record's clock, the same value appendWinner writes.
const Winner& GameSession::confirmWinner(int card) {
    const Verdict verdict = game_->verdict(card);
    if (!verdict.winning)
        throw std::invalid_argument(
            messages::notAWinner(QString::fromStdString(printedSerial(verdict.serial)))
                .toStdString());
    if (isRoundWinner(card))
        throw std::invalid_argument(
            messages::alreadyAWinner(QString::fromStdString(printedSerial(verdict.serial)))
                .toStdString());
    ensureStarted();
    Winner winner{currentRound(),     card,
                  verdict.serial,     QString::fromStdString(printedSerial(verdict.serial)),
                  verdict.page,       *verdict.atCall,
                  game_->callCount(), record_.timestamp()};
    record_.appendWinner(winner);
    return winners_.emplace_back(std::move(winner));
}

// A rejection is recorded only once the game has started, so it never opens a new file.
const Rejection& GameSession::reject(int card) {
    const cards::Card& stored = game_->card(card);
    // Before the first call there is no claim to turn down, and nothing may start the game.
    if (!isStarted())
        throw std::invalid_argument(messages::noCallsToClaimOn().toStdString());
    Rejection rejection{currentRound(), card, stored.serial,
                        QString::fromStdString(printedSerial(stored.serial)), game_->callCount()};
    record_.appendRejection(rejection);
    return rejections_.emplace_back(std::move(rejection));
}

// Once the game has started, the range cannot change. When the job's stamp fixes the range, only
// that same value is accepted. Rebuilding the Game keeps its cards and pattern.
void GameSession::setRange(int range) {
    // A job known by its stamp plays on its own range: no card holds a number above it.
    if (isStarted() || (set_.rangeKnown && range != game_->range()))
        throw std::logic_error(messages::rangeFixed());
    if (range < smallestRange_ || range > cards::MaxRange)
        throw std::invalid_argument(messages::rangeBelowCards(smallestRange_));
    game_ = std::make_unique<Game>(game_->cards(), range, game_->pattern());
}

// Opens the file only once. The start event carries the first round's pattern, and then every
// round set so far is appended with its number, so settings made before the first call reach the
// record.
void GameSession::ensureStarted() {
    if (record_.isOpen())
        return;
    record_.start(
        {set_.source, game_->range(), game_->cardCount(), rounds_.front().pattern, set_.job});
    for (std::size_t i = 0; i < rounds_.size(); ++i)
        record_.appendRound(static_cast<int>(i) + 1, rounds_[i]);
}

const std::vector<int>& GameSession::call(int number) {
    game_->checkCall(number);
    ensureStarted();
    // checkCall runs first, so a refused number neither starts the game nor writes anything. The
    // count passed is this call's position: after four calls it is 5.
    callTimes_.push_back(record_.appendCall(number, game_->callCount() + 1));
    return game_->call(number);
}

int GameSession::draw() {
    const std::vector<int> left = game_->uncalled();
    if (left.empty())
        throw CallRefused(CallRefused::Reason::NothingLeft, 0,
                          messages::allNumbersCalled(game_->range()).toStdString());
    // Indexes the list of uncalled numbers: with 70 left and a pick of 12, the thirteenth uncalled
    // number is called.
    const int number = left[pickBall_(static_cast<std::uint32_t>(left.size()))];
    call(number);
    return number;
}

int GameSession::undo() {
    // With no calls, the Game refuses the undo and nothing is written to the record.
    if (game_->callCount() == 0)
        return game_->undo(); // throws CallRefused
    record_.appendUndo(game_->calls().back());
    callTimes_.pop_back();
    return game_->undo();
}

CheckResult GameSession::check(const QString& typed) {
    const QString text = typed.trimmed();
    // After trimming, the serial must be one to four ASCII digits: "7" is padded to "0007", while
    // "12345" or "A12" is refused. lastCheck_ is reset only after this test, so a bad entry keeps
    // the previous check.
    bool digits = !text.isEmpty() && text.size() <= 4;
    for (const QChar c : text)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits)
        throw std::invalid_argument(messages::serialNotDigits(text).toStdString());
    lastCheck_ = {};
    lastCheck_.printed = text.rightJustified(4, u'0');
    for (const int index : game_->cardsPrinting(lastCheck_.printed.toStdString()))
        lastCheck_.verdicts.push_back(game_->verdict(index));
    // A check before the first call starts nothing: there is no game to record it in yet, and
    // the pattern and range stay open.
    if (isStarted())
        record_.appendCheck(lastCheck_.printed, lastCheck_.verdicts, *game_, currentRound());
    return lastCheck_;
}

// Ends the open file, and the next call starts a new one. The cards, range and current round's
// settings carry over, with that round becoming round 1; calls, times, winners and rejections are
// cleared.
void GameSession::newGame() {
    if (record_.isOpen())
        record_.appendEnd();
    game_ = std::make_unique<Game>(game_->cards(), game_->range(), game_->pattern());
    rounds_ = {rounds_.back()};
    callTimes_.clear();
    winners_.clear();
    rejections_.clear();
}

} // namespace bingo::caller
