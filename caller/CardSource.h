#pragma once

#include "cards/Card.h"
#include "cards/JobStamp.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace bingo::caller {

/// A source of cards the caller cannot use; the message, in Traditional Chinese, says why.
class SourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The cards of one job and where they came from.
struct CardSet {
    std::vector<cards::Card> cards;
    int range = 0;           ///< the job's number range N
    bool rangeKnown = false; ///< false for a table: N is read off its largest number
    QString source;          ///< the table's or the PDF's path, as the record names it
    QString job;             ///< the job's identity: 16 hex digits of its card digest
    bool fromPdf = false;
    int sheets = 0;      ///< the job's sheets, when known (0: not known)
    QDateTime printedAt; ///< when the job was printed, when known (invalid: not known)
};

/// The job's identity of a list of cards: their CardDigest as 16 hex digits.
[[nodiscard]] QString jobIdentity(const std::vector<cards::Card>& cards);

/// The cards of the table "tmpBingo.db" in the scratch directory, read without changing or
/// locking it. When the printing program remembers the job the table holds (the same digest),
/// its range, sheets and time of printing are the job's own; otherwise the range is the
/// smallest of 25, 30, ..., 95, 99 that holds every number, and can be raised.
[[nodiscard]] CardSet loadTableCards(const std::filesystem::path& scratchDirectory);

/// The cards of the job a PDF saved by the preview shows, rebuilt from its job stamp and
/// checked against the stamp's digest. The path is taken as its bytes, whatever their encoding.
[[nodiscard]] CardSet loadPdfCards(const std::filesystem::path& pdfPath);

/// A job the printing program remembers having printed (newest first), for opening it again.
struct RecentJob {
    cards::JobStamp stamp;
    QDateTime printedAt;
};
/// The jobs remembered beside the table in the scratch directory; none when there are none or
/// the table cannot be read.
[[nodiscard]] std::vector<RecentJob> recentJobs(const std::filesystem::path& scratchDirectory);
/// The cards of a remembered job, rebuilt from its stamp, whatever the table holds now.
[[nodiscard]] CardSet loadRecentJob(const RecentJob& job, const QString& source);

} // namespace bingo::caller
