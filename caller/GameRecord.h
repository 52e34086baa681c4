#pragma once

#include "caller/Game.h"
#include "caller/Rounds.h"

#include <QDateTime>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace bingo::caller {

/// A failure of the game record; the message, in Traditional Chinese, names the file.
class RecordError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// What a game's record says about the game so far.
struct RecordedGame {
    std::filesystem::path file;
    QString source;
    int range = 0;
    int cards = 0;
    Pattern pattern = Pattern::OneLine;
    QString job;                    ///< the job's identity (its digest) the game was started on
    std::vector<int> calls;         ///< in order, undone calls taken out
    std::vector<QString> callTimes; ///< when each of calls was made, as the record has it
    /// The rounds as last set, from round 1; the current one is the last. A record written
    /// before rounds existed holds one: the start's pattern, no prize, no quota.
    std::vector<RoundSettings> rounds;
    std::vector<Winner> winners;
    std::vector<Rejection> rejections;
    bool ended = false;
    QDateTime startedAt;         ///< the start event's own time, with its offset
    bool damagedTail = false;    ///< the last line was cut short (a crash while writing it)
    qint64 tornBytes = 0;        ///< the length of that line
    bool missingNewline = false; ///< the last event is whole but lacks its line's end
    qint64 soundBytes = 0;       ///< the length of the file up to its last complete event
};

/// The longest line an event may take; the writer's longest is a few kilobytes. A longer line
/// is damage, and reading never holds more than this of a line in memory.
inline constexpr qint64 MaxEventBytes = 64 * 1024;

/// How the game started: the "start" event's fields.
struct GameStart {
    QString source;
    int range = 0;
    int cards = 0;
    Pattern pattern = Pattern::OneLine;
    QString job;
};

/// The game's audit trail: one JSON Lines file per game in a directory, every event appended
/// and on disk (fdatasync) before the call returns, so a killed program loses nothing it showed.
/// A failed append leaves the file as it was before it.
class GameRecord {
  public:
    /// Where the record reads the time of its events and the names of its files.
    using Clock = std::function<QDateTime()>;
    [[nodiscard]] static Clock systemClock();

    /// directory: where the games' files are; created when the first game starts.
    explicit GameRecord(std::filesystem::path directory, Clock clock = systemClock());
    ~GameRecord();
    GameRecord(const GameRecord&) = delete;
    GameRecord& operator=(const GameRecord&) = delete;

    /// Reads a game's file, one line at a time. A last line cut short while it was written (the
    /// beginning of an event, no longer than one) is dropped (damagedTail); a last event that
    /// is whole but lacks its newline counts (missingNewline); any other line that is not a
    /// sound event, or is longer than MaxEventBytes, throws RecordError.
    [[nodiscard]] static RecordedGame read(const std::filesystem::path& file);

    /// The most recent game of this source and job, by the start time its record holds, if
    /// it has not ended. A damaged file of that game throws RecordError; other files that
    /// cannot be read are passed over.
    [[nodiscard]] std::optional<RecordedGame> findUnfinished(const QString& source,
                                                             const QString& job) const;

    /// Starts a new game file and writes its "start" event.
    void start(const GameStart& start);
    /// Appends to the game read from file: a line cut short at its end is cut off first (that
    /// line alone), a last event lacking its newline is given one. A file that changed since it
    /// was read is left alone (RecordError). The file is locked while open here; one open in
    /// another window throws RecordError.
    void resume(const RecordedGame& game);
    [[nodiscard]] bool isOpen() const noexcept { return fd_ >= 0; }
    [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }

    /// Round number (from 1) begins, or its settings change.
    void appendRound(int number, const RoundSettings& round);
    /// At winner.at, the time of the confirmation.
    void appendWinner(const Winner& winner);
    void appendRejection(const Rejection& rejection);
    /// Returns the call's time as recorded.
    QString appendCall(int number, int count);
    void appendUndo(int number);
    /// serial as typed and printed (four digits); the verdicts of the cards it names, for the
    /// pattern of round (from 1).
    void appendCheck(const QString& serial, const std::vector<Verdict>& verdicts, const Game& game,
                     int round);
    /// Ends the game; the file is closed.
    void appendEnd();
    void close() noexcept;

    /// The clock's time with its offset, ISO 8601: "2026-12-11T17:40:03.120+08:00".
    [[nodiscard]] QString timestamp() const;

  private:
    void append(const QByteArray& json);

    std::filesystem::path directory_;
    Clock clock_;
    std::filesystem::path file_;
    int fd_ = -1;
};

} // namespace bingo::caller
