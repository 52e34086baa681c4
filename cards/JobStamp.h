#pragma once

#include "cards/Card.h"
#include "cards/RandomSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bingo::cards {

/// Running digest of a job's cards (64-bit FNV-1a over each card's serial and numbers, in
/// store order). It detects a rebuilt job that differs from the one printed; it is not a
/// cryptographic seal.
class CardDigest {
  public:
    void add(const Card& card) noexcept;
    [[nodiscard]] std::uint64_t value() const noexcept { return hash_; }

  private:
    void addWord(std::uint32_t word) noexcept;
    std::uint64_t hash_ = 14695981039346656037ull;
};

/// What rebuilds a job's cards exactly: the random state before its first draw, its number
/// range and sheet count, and the digest of the cards it stored.
struct JobStamp {
    std::uint32_t seed = 0;
    int range = 0;
    int sheets = 0;
    std::uint64_t digest = 0;

    /// "bingo-job/1 seed=<u32> range=<n> sheets=<s> digest=<16 hex digits>"
    [[nodiscard]] std::string toText() const;
    /// The stamp toText() wrote; nullopt for any other text (wrong prefix, a field missing,
    /// out of range or not a number).
    [[nodiscard]] static std::optional<JobStamp> parse(const std::string& text);

    friend bool operator==(const JobStamp&, const JobStamp&) = default;
};

/// Sink that digests every card on its way to another sink.
class DigestingSink final : public CardSink {
  public:
    explicit DigestingSink(CardSink& next) noexcept : next_(next) {}
    void store(const Card& card) override {
        next_.store(card);
        digest_.add(card);
    }
    [[nodiscard]] std::uint64_t digest() const noexcept { return digest_.value(); }

  private:
    CardSink& next_;
    CardDigest digest_;
};

/// Tells whether records read back from where a job was stored hold exactly that job: as many
/// cards as it drew, each field a decimal integer, with the job's digest. A stored record can
/// differ from the drawn card (a trigger, a column that turns numbers into text or reals, a
/// second program refilling the table), and only the cards drawn are the ones the stamp rebuilds.
class JobCheck {
  public:
    explicit JobCheck(const JobStamp& job) noexcept : job_(job) {}

    /// One record, any type with field(i) giving the display text of field i: 0 the serial,
    /// 1 .. 25 the numbers.
    template <class Record> void addRecord(const Record& record) {
        Card card;
        bool sound = parseField(record.field(0), card.serial);
        for (int k = 0; sound && k < NumbersPerCard; ++k)
            sound = parseField(record.field(k + 1), card.numbers[static_cast<std::size_t>(k)]);
        addCard(sound ? &card : nullptr);
    }
    /// One record already read as a card; nullptr for one that is not all integers.
    void addCard(const Card* card) noexcept;
    [[nodiscard]] bool holdsJob() const noexcept;

  private:
    static bool parseField(std::string_view text, std::int32_t& value) noexcept;

    JobStamp job_;
    CardDigest digest_;
    std::int64_t records_ = 0;
    bool sound_ = true;
};

/// Draws the job of sheets sheets from 1 .. range with random into sink, digesting each card on
/// its way, and returns the job's stamp: random's state before the first draw, range, sheets and
/// the digest of the cards sink was given. What the generator or sink throws propagates; the
/// cards before it are in sink. The one way a job is drawn, printed or rebuilt.
[[nodiscard]] JobStamp drawJob(RandomSource& random, CardSink& sink, ProgressSink& progress,
                               int range, int sheets);

} // namespace bingo::cards
