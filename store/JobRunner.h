#pragma once

#include "cards/JobStamp.h"
#include "store/CardTable.h"

#include <functional>
#include <string>

namespace bingo::store {

/// The print job on the card table, without a window: makes the table exist and empty, then
/// draws a job and stores it in one transaction. The one place where a job reaches the table:
/// the printing program, the benchmarks and the tests run it through here.
class JobRunner {
  public:
    /// When a job is printed, as ISO 8601 in UTC ("2026-12-12T14:48:55Z").
    using Clock = std::function<std::string()>;
    [[nodiscard]] static Clock systemClock();

    /// table must outlive the runner.
    explicit JobRunner(CardTable& table, Clock clock = systemClock()) noexcept
        : table_(table), clock_(std::move(clock)) {}

    /// Creates the file and the table in it, replacing a table of the same name.
    void createTable() { table_.create(); }
    /// Closes, empties and opens the table, creating it when its file is missing.
    void prepareTable() { table_.prepare(); }
    /// Draws the job and stores it in one transaction, returning its stamp. A job that fails
    /// part-way keeps the cards it stored (until the next job empties the table) and throws the
    /// failure. The cards are read back before the commit: a table that stored anything else
    /// than the cards drawn (a trigger, say) keeps none of them and throws. The job's stamp and
    /// time go into the jobs table with the cards, so that a later reader knows which job the
    /// table holds and its exact range. The table must be open (prepareTable()).
    cards::JobStamp storeJob(cards::RandomSource& random, cards::ProgressSink& progress, int range,
                             int sheets);
    /// prepareTable(), then storeJob().
    cards::JobStamp run(cards::RandomSource& random, cards::ProgressSink& progress, int range,
                        int sheets);

  private:
    CardTable& table_;
    Clock clock_;
};

} // namespace bingo::store
