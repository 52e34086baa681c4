/*
 * Loads the caller's cards from one of three sources: the scratch table, a saved PDF whose job
 * stamp is redrawn, or a remembered job stamp. Each path fills a CardSet, and store or
 * stamp-reading failures come out as SourceError. rebuilt redraws cards from a stamp's seed, range
 * and sheets, and returns an empty job when the redraw disagrees with the stamp; loadPdfCards and
 * loadRecentJob turn that into a refusal. loadTableCards compares its job identity, the card
 * digest as hex, with the first remembered job to take that job's range, sheets and time of
 * printing.
 */
#include "caller/CardSource.h"

#include "caller/CallerMessages.h"
#include "cards/JobStamp.h"
#include "report/JobMetadata.h"
#include "store/CardTableReader.h"
#include "store/StoreError.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace bingo::caller {

namespace {

// Zero-padded to 16 hex digits, so identities of equal digests compare equal as text: 255 gives
// "00000000000000ff".
QString hex(std::uint64_t value) {
    return QStringLiteral("%1").arg(value, 16, 16, QChar(u'0'));
}

/// The cards stamp rebuilds, as a set from source; an empty job identity when they do not
/// match the stamp's digest.
CardSet rebuilt(const cards::JobStamp& stamp, const QString& source) {
    CardSet set;
    cards::CardList drawn;
    drawn.cards.reserve(static_cast<std::size_t>(stamp.sheets) * cards::CardsPerSheet);
    cards::RandomSource random(stamp.seed);
    cards::NoProgress progress;
    // Redraws with the stamp's own seed, range and sheets; only when the stamp drawJob gives back
    // for these cards equals the one read is the set filled, otherwise its job stays empty and
    // callers refuse the source.
    const cards::JobStamp again =
        cards::drawJob(random, drawn, progress, stamp.range, stamp.sheets);
    if (again != stamp)
        return set;
    set.cards = std::move(drawn.cards);
    set.range = stamp.range;
    set.rangeKnown = true;
    set.source = source;
    set.job = hex(stamp.digest);
    set.sheets = stamp.sheets;
    return set;
}

} // namespace

QString jobIdentity(const std::vector<cards::Card>& cards) {
    cards::CardDigest digest;
    for (const cards::Card& card : cards)
        digest.add(card);
    return hex(digest.value());
}

CardSet loadTableCards(const std::filesystem::path& scratchDirectory) {
    const std::filesystem::path file = store::tableFile(scratchDirectory);
    CardSet set;
    try {
        // A table that cannot be read stops the load, with the store's message carried into a
        // SourceError.
        set.cards = store::CardTableReader(file).load();
    } catch (const store::StoreError& error) {
        throw SourceError(error.what());
    }
    // Stays 0 for an empty table, which the next line turns into a range of 25.
    int largest = 0;
    for (const cards::Card& card : set.cards)
        largest = std::max(largest, *std::max_element(card.numbers.begin(), card.numbers.end()));
    // Rounds the largest number up to a multiple of 5, clamped to 25 ... 99: a largest 73 gives
    // 75, 97 gives 100 and so 99.
    set.range = std::max(25, std::min(99, (largest + 4) / 5 * 5));
    set.source = QString::fromStdString(file.string());
    set.job = jobIdentity(set.cards);
    // The job the printing program remembers last, if it is the one the table holds: a range
    // of 73 stays 73, not 75.
    std::vector<store::CardTableReader::PrintedJob> jobs;
    try {
        jobs = store::CardTableReader(file).recentJobs();
    } catch (const store::StoreError&) {
        // Without the list the cards still play, on the range read off them.
    }
    // The first remembered job is taken only if its digest, its card count (sheets times
    // CardsPerSheet) and a range covering every number all agree with the table; otherwise range,
    // sheets and time stay as read off the cards.
    if (!jobs.empty() && hex(jobs.front().stamp.digest) == set.job &&
        static_cast<std::size_t>(jobs.front().stamp.sheets) * cards::CardsPerSheet ==
            set.cards.size() &&
        jobs.front().stamp.range >= largest) {
        set.range = jobs.front().stamp.range;
        set.rangeKnown = true;
        set.sheets = jobs.front().stamp.sheets;
        // A time that does not parse as ISO leaves printedAt invalid, which CardSet reads as not
        // known.
        set.printedAt =
            QDateTime::fromString(QString::fromStdString(jobs.front().printedAt), Qt::ISODate)
                .toLocalTime();
    }
    return set;
}

CardSet loadPdfCards(const std::filesystem::path& pdfPath) {
    std::error_code ignored;
    // When the absolute path cannot be formed it comes back empty, and the path as given is used
    // instead.
    const std::filesystem::path absolute = std::filesystem::absolute(pdfPath, ignored);
    const std::filesystem::path& file = absolute.empty() ? pdfPath : absolute;
    // Shown as text, found by its bytes: a name that is not UTF-8 still names the file.
    const QString path = QFile::decodeName(file.c_str());
    struct stat st {};
    // A missing file and any other stat failure get different messages; errno is read straight
    // after the call that set it.
    if (::stat(file.c_str(), &st) != 0)
        throw SourceError(errno == ENOENT ? messages::fileNotFound(path).toStdString()
                                          : messages::fileNotReadable(path).toStdString());
    // A folder or other non-regular file, or one without read permission, counts as not readable.
    if (!S_ISREG(st.st_mode) || ::access(file.c_str(), R_OK) != 0)
        throw SourceError(messages::fileNotReadable(path).toStdString());
    std::optional<cards::JobStamp> stamp;
    try {
        stamp = report::readJobStamp(file);
    } catch (const std::runtime_error& error) {
        throw SourceError(error.what());
    }
    // A file with no job stamp is not one of the preview's card PDFs; a stamp with no sheets has
    // no cards to play.
    if (!stamp)
        throw SourceError(messages::notACardPdf(path).toStdString());
    if (stamp->sheets < 1)
        throw SourceError(messages::noCardsInPdf(path).toStdString());
    CardSet set = rebuilt(*stamp, path);
    // An empty job is rebuilt's sign that the redrawn cards do not match the stamp.
    if (set.job.isEmpty())
        throw SourceError(messages::pdfCardsDiffer(path).toStdString());
    set.fromPdf = true;
    return set;
}

std::vector<RecentJob> recentJobs(const std::filesystem::path& scratchDirectory) {
    std::vector<RecentJob> jobs;
    // A list that cannot be read gives an empty result instead of an error, so the caller simply
    // offers no jobs.
    try {
        for (const auto& job :
             store::CardTableReader(store::tableFile(scratchDirectory)).recentJobs())
            jobs.push_back({job.stamp, QDateTime::fromString(QString::fromStdString(job.printedAt),
                                                             Qt::ISODate)
                                           .toLocalTime()});
    } catch (const store::StoreError&) {
        // No list: nothing to offer.
    }
    return jobs;
}

CardSet loadRecentJob(const RecentJob& job, const QString& source) {
    // The cards come from the stamp alone, so they stay the same whatever the table now holds; a
    // mismatch is refused.
    CardSet set = rebuilt(job.stamp, source);
    if (set.job.isEmpty())
        throw SourceError(messages::recentJobDiffers(source).toStdString());
    set.printedAt = job.printedAt;
    return set;
}

} // namespace bingo::caller
