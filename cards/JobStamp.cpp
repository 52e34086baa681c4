/*
 * Writes and reads the text form of a job stamp, keeps the FNV-1a digest of cards, and checks
 * records read back against a stamp. drawJob() ties these together: it takes the seed, routes the
 * generated cards through a DigestingSink, and returns the stamp that a later JobCheck compares
 * against.
 */
#include "cards/JobStamp.h"

#include "cards/CardGenerator.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <string_view>

namespace bingo::cards {

namespace {

constexpr std::string_view Prefix = "bingo-job/1";

template <typename T>
bool readField(std::string_view text, std::string_view key, T& value, int base = 10) {
    // The leading space stops a key from matching inside a longer one, and the value must end at a
    // space or at the end of the text, so "range=25x" fails.
    const std::string needle = " " + std::string(key) + "=";
    const auto at = text.find(needle);
    if (at == std::string_view::npos)
        return false;
    const char* first = text.data() + at + needle.size();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value, base);
    return error == std::errc() && end != first && (end == last || *end == ' ');
}

} // namespace

void CardDigest::addWord(std::uint32_t word) noexcept {
    // Each word is fed low byte first (XOR, then multiply by the FNV prime), so the digest does
    // not depend on the machine's byte order.
    for (int i = 0; i < 4; ++i) {
        hash_ ^= (word >> (8 * i)) & 0xffu;
        hash_ *= 1099511628211ull;
    }
}

void CardDigest::add(const Card& card) noexcept {
    addWord(static_cast<std::uint32_t>(card.serial));
    for (const std::int32_t number : card.numbers)
        addWord(static_cast<std::uint32_t>(number));
}

std::string JobStamp::toText() const {
    char text[128];
    std::snprintf(text, sizeof text, "%s seed=%" PRIu32 " range=%d sheets=%d digest=%016" PRIx64,
                  Prefix.data(), seed, range, sheets, digest);
    return text;
}

std::optional<JobStamp> JobStamp::parse(const std::string& text) {
    const std::string_view view(text);
    if (view.substr(0, Prefix.size()) != Prefix)
        return std::nullopt;
    JobStamp stamp;
    if (!readField(view, "seed", stamp.seed) || !readField(view, "range", stamp.range) ||
        !readField(view, "sheets", stamp.sheets) || !readField(view, "digest", stamp.digest, 16))
        return std::nullopt;
    // A parsed stamp must still obey the job rules: range 25 to 99 and 0 to 9999 sheets.
    if (!isJobRange(stamp.range) || stamp.sheets < 0 || stamp.sheets > MaxSheets)
        return std::nullopt;
    return stamp;
}

bool JobCheck::parseField(std::string_view text, std::int32_t& value) noexcept {
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return error == std::errc() && end == last && !text.empty();
}

void JobCheck::addCard(const Card* card) noexcept {
    ++records_;
    if (card == nullptr)
        sound_ = false;
    else
        digest_.add(*card);
}

bool JobCheck::holdsJob() const noexcept {
    // The count is widened to 64 bits before the multiply, and a single record that is not all
    // integers fails the check even when the count and digest match.
    return sound_ && records_ == std::int64_t{job_.sheets} * CardsPerSheet &&
           digest_.value() == job_.digest;
}

JobStamp drawJob(RandomSource& random, CardSink& sink, ProgressSink& progress, int range,
                 int sheets) {
    // The seed is read before generate() draws anything, so the stamp holds the state that
    // reproduces the first card.
    const std::uint32_t seed = random.seed();
    DigestingSink digesting(sink);
    CardGenerator(random, digesting, progress).generate(range, sheets);
    return JobStamp{seed, range, sheets, digesting.digest()};
}

} // namespace bingo::cards
