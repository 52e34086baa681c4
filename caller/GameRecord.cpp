/*
 * Keeps each game's record as a file of JSON lines, one event per line: start, round, call, undo,
 * winner, rejected, check and end. start creates a newly named file, locks it and writes the start
 * event; resume reopens a file that read has checked, locks it and mends a torn last line. Every
 * append writes a whole line and syncs it to disk, cutting the file back if the write fails. read
 * replays a file and checks each event against the ones before it. findUnfinished picks the latest
 * record for a source and job and returns it only if it has no end event.
 */
#include "caller/GameRecord.h"

#include "caller/CallerMessages.h"
#include "cards/Rules.h"
#include "shell/ShellMessages.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace bingo::caller {

namespace {

// error is an errno value, turned into readable text for the RecordError.
[[noreturn]] void failWrite(const std::filesystem::path& file, int error) {
    throw RecordError(
        messages::cannotWriteRecord(file, shell::messages::systemReason(error)).toStdString());
}

// line is the 1-based line of the file where the record stops making sense.
[[noreturn]] void damaged(const std::filesystem::path& file, qsizetype line,
                          messages::Damage damage) {
    throw RecordError(messages::recordDamaged(file, line, damage).toStdString());
}

/// {"event": name, "at": now, ...fields}: the event and its time first, for people reading it.
QByteArray eventLine(const char* name, const QString& at, const QJsonObject& fields) {
    // The opening is built by hand because a QJsonObject writes its keys in sorted order. at goes
    // in as it is, without escaping.
    QByteArray line = "{\"event\":\"" + QByteArray(name) + "\",\"at\":\"" + at.toUtf8() + "\"";
    const QByteArray rest = QJsonDocument(fields).toJson(QJsonDocument::Compact);
    // An empty object serialises as "{}", so rest.size() is 2 and only the event and time are
    // written. For {"number":7}, mid drops the braces and the line becomes
    // {"event":"undo","at":"…","number":7} followed by a newline.
    if (rest.size() > 2)
        line += "," + rest.mid(1, rest.size() - 2);
    line += "}\n";
    return line;
}

bool isInteger(const QJsonValue& value) {
    // JSON numbers are doubles, so an integer is one whose double equals its integer conversion.
    // 3.5, a string or a missing value all fail.
    return value.isDouble() && value.toDouble() == static_cast<double>(value.toInteger());
}

// Anything that is not a JSON object with string "event" and "at" fields is not an event.
std::optional<QJsonObject> parseLine(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    if (!object.value("event").isString() || !object.value("at").isString())
        return std::nullopt;
    return object;
}

/// The start event's fields into game; false if they are not all there and sound.
bool readStart(const QJsonObject& o, RecordedGame& game) {
    // job is optional: a missing one reads as an empty string.
    const auto pattern = parsePattern(o.value("pattern").toString().toStdString());
    if (o.value("event").toString() != "start" || !o.value("source").isString() ||
        !isInteger(o.value("range")) || !isInteger(o.value("cards")) || !pattern)
        return false;
    game.source = o.value("source").toString();
    game.range = o.value("range").toInt();
    game.cards = o.value("cards").toInt();
    game.pattern = *pattern;
    game.job = o.value("job").toString();
    // The fields are stored even when the result is false, but every caller treats false as no
    // start at all.
    return cards::isJobRange(game.range) && game.cards > 0;
}

/// A file descriptor closed when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The move leaves -1 behind, so only one object closes the descriptor when openForReading
    // returns it by value.
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    [[nodiscard]] int get() const noexcept { return fd_; }

  private:
    int fd_;
};

/// Opens a record for reading: a regular file, never through a link, never waiting on a FIFO.
FileDescriptor openForReading(const std::filesystem::path& file) {
    // O_NOFOLLOW makes open fail on a symbolic link, O_NONBLOCK keeps open from waiting on a FIFO
    // with no writer, and O_CLOEXEC keeps the descriptor out of child processes.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        throw RecordError(
            messages::cannotReadRecord(file, shell::messages::systemReason(errno)).toStdString());
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw RecordError(
            messages::cannotReadRecord(file, shell::messages::systemReason(errno)).toStdString());
    // The check uses fstat on the descriptor already open, so the file tested is the one that will
    // be read.
    if (!S_ISREG(st.st_mode))
        throw RecordError(
            messages::cannotReadRecord(file, messages::notARegularRecordFile()).toStdString());
    return fd;
}

/// A record's lines, one at a time, holding at most MaxEventBytes of a line in memory.
class LineReader {
  public:
    // LastWithoutNewline is a final line the file ends in without '\n'. End means nothing is left
    // at all.
    enum class Got { Line, LastWithoutNewline, TooLong, End };

    LineReader(int fd, const std::filesystem::path& file) : fd_(fd), file_(file) {}

    /// The next line without its newline.
    Got next(QByteArray& line) {
        for (;;) {
            // at_ marks where the unconsumed bytes start, so whole lines are cut out without
            // moving the buffer until more must be read.
            const qsizetype newline = buffer_.indexOf('\n', at_);
            if (newline >= 0) {
                line = buffer_.mid(at_, newline - at_);
                at_ = newline + 1;
                // A line longer than MaxEventBytes is reported as TooLong even though it arrived
                // whole.
                return line.size() > MaxEventBytes ? Got::TooLong : Got::Line;
            }
            // When no newline has come yet and more than MaxEventBytes are pending, reading stops.
            // The buffer therefore never grows much past MaxEventBytes plus one chunk.
            if (buffer_.size() - at_ > MaxEventBytes)
                return Got::TooLong;
            // Consumed bytes are dropped before appending, so the buffer holds only the pending
            // partial line.
            buffer_.remove(0, at_);
            at_ = 0;
            char chunk[16 * 1024];
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw RecordError(
                    messages::cannotReadRecord(file_, shell::messages::systemReason(errno))
                        .toStdString());
            // At end of file the pending bytes form the last line. The buffer is emptied so that
            // the next call returns End.
            if (got == 0) {
                line = std::exchange(buffer_, {});
                return line.isEmpty() ? Got::End : Got::LastWithoutNewline;
            }
            buffer_.append(chunk, got);
        }
    }

  private:
    int fd_;
    // A reference: the reader must not outlive the path it was given, and every reader here is
    // local.
    const std::filesystem::path& file_;
    QByteArray buffer_;
    qsizetype at_ = 0;
};

/// Whether a last line that is not an event is one the writer was cut off in: the beginning of
/// an event line, which always opens with the event's name.
bool isTornEvent(const QByteArray& line) {
    static const QByteArray opening = "{\"event\":\"";
    // Both "{\"ev" (a prefix of the opening) and "{\"event\":\"call\",\"a" (starting with the
    // opening) count as torn.
    return line.startsWith(opening) || opening.startsWith(line);
}

QDateTime startTime(const QJsonObject& start) {
    // A time that does not parse gives an invalid QDateTime, which findUnfinished sorts before
    // every valid one.
    return QDateTime::fromString(start.value("at").toString(), Qt::ISODateWithMs);
}

/// The start event of a record file, if its first line is one.
std::optional<RecordedGame> headOf(const std::filesystem::path& file) {
    // Any failure to open or read becomes nullopt, so one unreadable file does not stop the search
    // through the directory.
    try {
        const FileDescriptor fd = openForReading(file);
        LineReader reader(fd.get(), file);
        QByteArray line;
        const LineReader::Got got = reader.next(line);
        if (got != LineReader::Got::Line && got != LineReader::Got::LastWithoutNewline)
            return std::nullopt;
        const auto start = parseLine(line);
        RecordedGame head;
        head.file = file;
        if (!start || !readStart(*start, head))
            return std::nullopt;
        head.startedAt = startTime(*start);
        return head;
    } catch (const RecordError&) {
        return std::nullopt;
    }
}

} // namespace

GameRecord::GameRecord(std::filesystem::path directory, Clock clock)
    : directory_(std::move(directory)), clock_(std::move(clock)) {}

GameRecord::Clock GameRecord::systemClock() {
    return [] { return QDateTime::currentDateTime(); };
}

GameRecord::~GameRecord() {
    close();
}

// Local time to the millisecond with an explicit offset. An offset of 19800 s gives 330 minutes,
// written "+05:30"; −16200 s gives "-04:30".
QString GameRecord::timestamp() const {
    const QDateTime now = clock_();
    const int offset = now.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           QChar(offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QChar(u'0'))
               .arg(minutes % 60, 2, 10, QChar(u'0'));
}

// Each damaged call throws, so nothing after the first unsound line is looked at.
RecordedGame GameRecord::read(const std::filesystem::path& file) {
    const FileDescriptor fd = openForReading(file);
    LineReader reader(fd.get(), file);
    RecordedGame game;
    game.file = file;
    qsizetype lineNumber = 0;
    QByteArray line;
    for (LineReader::Got got; (got = reader.next(line)) != LineReader::Got::End;) {
        ++lineNumber;
        if (got == LineReader::Got::TooLong)
            damaged(file, lineNumber, messages::Damage::TooLong);
        const auto object = parseLine(line);
        // Only an unparsable last line without a newline that looks like the start of an event
        // counts as torn. Its size is kept in tornBytes so that resume can check the file and cut
        // it. A torn first line leaves soundBytes at 0 and is refused below.
        if (!object && got == LineReader::Got::LastWithoutNewline && isTornEvent(line)) {
            // Cut short by a crash while it was written: that event never took effect.
            game.damagedTail = true;
            game.tornBytes = line.size();
            break;
        }
        if (!object)
            damaged(file, lineNumber, messages::Damage::NotAnEvent);
        const QString event = object->value("event").toString();
        // The first line must be a start. A later "start" matches no branch and is reported as
        // UnknownEvent.
        if (lineNumber == 1) {
            if (!readStart(*object, game))
                damaged(file, 1, messages::Damage::NotTheStart);
            game.startedAt = startTime(*object);
        } else if (game.ended) {
            damaged(file, lineNumber, messages::Damage::AfterTheEnd);
        } else if (event == "call") {
            const QJsonValue number = object->value("number");
            const int n = number.toInt();
            // With calls [5, 12], the next call must have count 3 and a number in 1 .. range other
            // than 5 or 12. A number that was undone may be called again because undo removed it.
            if (!isInteger(number) || n < 1 || n > game.range ||
                std::find(game.calls.begin(), game.calls.end(), n) != game.calls.end() ||
                object->value("count").toInt() != static_cast<int>(game.calls.size()) + 1)
                damaged(file, lineNumber, messages::Damage::UnsoundCall);
            game.calls.push_back(n);
            game.callTimes.push_back(object->value("at").toString());
        } else if (event == "undo") {
            // A missing number reads as 0, which is never a called number, so the undo is refused.
            if (game.calls.empty() || object->value("number").toInt() != game.calls.back())
                damaged(file, lineNumber, messages::Damage::UndoNotLast);
            game.calls.pop_back();
            game.callTimes.pop_back();
        } else if (event == "round") {
            const auto pattern = parsePattern(object->value("pattern").toString().toStdString());
            const int number = object->value("number").toInt();
            // A round is set again, or the next one begins.
            if (!pattern || !isInteger(object->value("wanted")) ||
                object->value("wanted").toInt() < 0 || number < 1 ||
                number > static_cast<int>(game.rounds.size()) + 1)
                damaged(file, lineNumber, messages::Damage::UnsoundRound);
            const RoundSettings round{*pattern, object->value("prize").toString(),
                                      object->value("wanted").toInt()};
            if (number > static_cast<int>(game.rounds.size()))
                game.rounds.push_back(round);
            else
                game.rounds[static_cast<std::size_t>(number - 1)] = round;
        } else if (event == "winner" || event == "rejected") {
            const int round = object->value("round").toInt();
            // Up to max(1, rounds) so that claims made before any round event belong to round 1,
            // the round added from the start pattern below. card is range-checked with toInteger
            // before toInt narrows it.
            if (round < 1 || round > std::max<int>(1, static_cast<int>(game.rounds.size())) ||
                !isInteger(object->value("card")) || object->value("card").toInteger() < 0 ||
                object->value("card").toInteger() >= game.cards)
                damaged(file, lineNumber, messages::Damage::UnsoundClaim);
            const int card = object->value("card").toInt();
            // The remaining fields are not checked: missing ones read as 0 or an empty string.
            const auto serial = static_cast<std::int32_t>(object->value("stored").toInteger());
            const QString printed = object->value("serial").toString();
            const int calls = object->value("calls").toInt();
            if (event == "winner")
                game.winners.push_back({round, card, serial, printed, object->value("page").toInt(),
                                        object->value("at_call").toInt(), calls,
                                        object->value("at").toString()});
            else
                game.rejections.push_back({round, card, serial, printed, calls});
        } else if (event == "end") {
            game.ended = true;
        } else if (event != "check") {
            damaged(file, lineNumber, messages::Damage::UnknownEvent);
        }
        // A whole event stands, with or without the newline a crash kept from it.
        game.missingNewline = got == LineReader::Got::LastWithoutNewline;
        // Counts each accepted line with its newline. Lines of 40 and 30 bytes give 72.
        game.soundBytes += line.size() + (game.missingNewline ? 0 : 1);
    }
    if (lineNumber == 0 || game.soundBytes == 0)
        damaged(file, 1, messages::Damage::NotTheStart);
    // A record without round events gets round 1 from its start pattern, with no prize and a quota
    // of 0.
    if (game.rounds.empty())
        game.rounds.push_back({game.pattern, {}, 0});
    return game;
}

// Only the latest matching record is read in full. If that one has ended, older records are not
// searched, and a damaged latest record throws RecordError.
std::optional<RecordedGame> GameRecord::findUnfinished(const QString& source,
                                                       const QString& job) const {
    std::error_code error;
    std::vector<RecordedGame> games;
    // The first error ends the scan with the games found so far. Files whose first line is not a
    // sound start are skipped.
    for (std::filesystem::directory_iterator it(directory_, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() != ".jsonl" || !it->is_regular_file(error))
            continue;
        auto head = headOf(it->path());
        if (head && head->source == source && head->job == job)
            games.push_back(std::move(*head));
    }
    if (games.empty())
        return std::nullopt;
    // By the time each game says it started, offset and all: names and clocks may not follow
    // it (a time-zone change, a clock set back, a file renamed).
    const auto latest = std::max_element(games.begin(), games.end(),
                                         [](const RecordedGame& a, const RecordedGame& b) {
                                             // QDateTime compares instants, so different offsets
                                             // order correctly. Ties fall to the path, which makes
                                             // the choice deterministic.
                                             if (a.startedAt.isValid() != b.startedAt.isValid())
                                                 return !a.startedAt.isValid();
                                             if (a.startedAt != b.startedAt)
                                                 return a.startedAt < b.startedAt;
                                             return a.file < b.file;
                                         });
    RecordedGame game = read(latest->file);
    if (game.ended)
        return std::nullopt;
    return game;
}

// Any record still open is closed first, so one GameRecord writes one file at a time.
void GameRecord::start(const GameStart& start) {
    close();
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (error)
        throw RecordError(messages::cannotCreateRecordDirectory(
                              directory_, shell::messages::systemReason(error.value()))
                              .toStdString());
    // Names run game-<stem>-00.jsonl, then -01 if that name is taken. O_EXCL never reuses an
    // existing file, and after attempt 99 or any error other than EEXIST, start throws.
    const QString stem = clock_().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    std::filesystem::path file;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        // Two digits of attempt, so that names sort in the order the games started.
        file = directory_ / QStringLiteral("game-%1-%2.jsonl")
                                .arg(stem)
                                .arg(attempt, 2, 10, QChar(u'0'))
                                .toStdString();
        fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    S_IRUSR | S_IWUSR);
        if (fd < 0 && (errno != EEXIST || attempt >= 99))
            failWrite(file, errno);
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    fd_ = fd;
    file_ = file;
    QJsonObject fields{{"source", start.source},
                       {"range", start.range},
                       {"cards", start.cards},
                       {"pattern", QString::fromStdString(patternName(start.pattern))},
                       {"job", start.job}};
    // If the start line cannot be written, the file is closed and removed, so no record without a
    // start is left behind.
    try {
        append(eventLine("start", timestamp(), fields));
    } catch (...) {
        close();
        ::unlink(file.c_str());
        throw;
    }
    // The new name itself must survive a crash too.
    if (const int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// game must come from read of this same file, because its byte counts are what the file is checked
// against.
void GameRecord::resume(const RecordedGame& game) {
    close();
    const int fd = ::open(game.file.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        failWrite(game.file, errno);
    // Two windows appending to one game would tangle its record.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw RecordError(messages::recordInUse(game.file).toStdString());
    }
    // Only the file as it was read is mended: a line cut off must be exactly the torn one.
    struct stat st {};
    // With soundBytes 500 and a torn tail of 17 bytes, the file must be exactly 517 bytes. Any
    // event appended since the read changes the size, and resume refuses.
    const qint64 expected = game.soundBytes + (game.damagedTail ? game.tornBytes : 0);
    if (::fstat(fd, &st) != 0 || st.st_size != expected) {
        ::close(fd);
        throw RecordError(messages::recordChangedWhileResuming(game.file).toStdString());
    }
    // The torn bytes are cut and synced before any new event can follow them.
    if (game.damagedTail && (::ftruncate(fd, game.soundBytes) != 0 || ::fdatasync(fd) != 0)) {
        const int error = errno;
        ::close(fd);
        failWrite(game.file, error);
    }
    fd_ = fd;
    file_ = game.file;
    // Without this newline the next event would be glued onto the last one.
    if (game.missingNewline) {
        try {
            append("\n");
        } catch (...) {
            close();
            throw;
        }
    }
}

void GameRecord::append(const QByteArray& line) {
    if (fd_ < 0)
        throw std::logic_error("no game record is open");
    // The size before writing is where the file is cut back to if the write fails.
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        failWrite(file_, errno);
    const char* data = line.constData();
    qsizetype left = line.size();
    int error = 0;
    // Short writes continue from where they stopped, and an interrupted write is retried.
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, static_cast<std::size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        data += written;
        left -= written;
    }
    // The event is on disk before append returns, or it counts as failed.
    if (error == 0 && ::fdatasync(fd_) != 0)
        error = errno;
    if (error != 0) {
        // Whatever part of the line got there goes again, so the file stays a list of events.
        if (::ftruncate(fd_, st.st_size) == 0)
            ::fdatasync(fd_);
        failWrite(file_, error);
    }
}

// number must name an existing round or the next one, as read checks.
void GameRecord::appendRound(int number, const RoundSettings& round) {
    append(eventLine("round", timestamp(),
                     {{"number", number},
                      {"pattern", QString::fromStdString(patternName(round.pattern))},
                      {"prize", round.prize},
                      {"wanted", round.wanted}}));
}

// The printed serial goes under "serial" and the stored number under "stored", the keys read maps
// back into Winner.
void GameRecord::appendWinner(const Winner& winner) {
    // The event's time is the confirmation's, so that the winner reads back as it was.
    append(eventLine("winner", winner.at,
                     {{"round", winner.round},
                      {"serial", winner.printed},
                      {"stored", winner.serial},
                      {"card", winner.card},
                      {"page", winner.page},
                      {"at_call", winner.atCall},
                      {"calls", winner.calls}}));
}

void GameRecord::appendRejection(const Rejection& rejection) {
    append(eventLine("rejected", timestamp(),
                     {{"round", rejection.round},
                      {"serial", rejection.printed},
                      {"stored", rejection.serial},
                      {"card", rejection.card},
                      {"calls", rejection.calls}}));
}

// Returns the time written, the same one read keeps in callTimes. count must be the call's
// position counting itself.
QString GameRecord::appendCall(int number, int count) {
    const QString at = timestamp();
    append(eventLine("call", at, {{"number", number}, {"count", count}}));
    return at;
}

void GameRecord::appendUndo(int number) {
    append(eventLine("undo", timestamp(), {{"number", number}}));
}

// Lines are written by name from lineName, with "full card" added when all 25 numbers are called;
// a card that never completed the pattern gets a null at_call. read accepts check events but
// replays nothing from them.
void GameRecord::appendCheck(const QString& serial, const std::vector<Verdict>& verdicts,
                             const Game& game, int round) {
    QJsonArray list;
    for (const Verdict& v : verdicts) {
        QJsonArray lines;
        for (const int line : v.lines)
            lines.append(QString::fromStdString(lineName(line)));
        if (v.fullCard)
            lines.append(QStringLiteral("full card"));
        QJsonArray missing;
        for (const int n : v.missing)
            missing.append(n);
        list.append(QJsonObject{{"serial", v.serial},
                                {"page", v.page},
                                {"winning", v.winning},
                                {"lines", lines},
                                {"at_call", v.atCall ? QJsonValue(*v.atCall) : QJsonValue()},
                                {"missing", missing}});
    }
    append(eventLine(
        "check", timestamp(),
        {{"serial", serial}, {"calls", game.callCount()}, {"round", round}, {"cards", list}}));
}

// Any later append throws logic_error until start or resume opens a record again.
void GameRecord::appendEnd() {
    append(eventLine("end", timestamp(), {}));
    close();
}

// Calling it again does nothing, since fd_ is reset to -1. No sync is needed because each append
// has already synced.
void GameRecord::close() noexcept {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace bingo::caller
