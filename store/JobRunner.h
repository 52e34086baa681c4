#pragma once

#include "cards/JobStamp.h"
#include "store/CardTable.h"

namespace bingo::store {

/// The print job on the card table, without a window: makes the table exist and empty, then
/// draws a job and stores it in one transaction. The one place where a job reaches the table:
/// the printing program, the benchmarks and the tests run it through here.
class JobRunner {
  public:
    /// table must outlive the runner.
    explicit JobRunner(CardTable& table) noexcept : table_(table) {}

    /// Creates the file and the table in it, replacing a table of the same name.
    void createTable() { table_.create(); }
    /// Closes, empties and opens the table, creating it when its file is missing.
    void prepareTable() { table_.prepare(); }
    /// Draws the job and stores it in one transaction, returning its stamp. A job that fails
    /// part-way keeps the cards it stored (until the next job empties the table) and throws the
    /// failure. The cards are read back before the commit: a table that stored anything else
    /// than the cards drawn (a trigger, say) keeps none of them and throws. The table must be
    /// open (prepareTable()).
    cards::JobStamp storeJob(cards::RandomSource& random, cards::ProgressSink& progress, int range,
                             int sheets);
    /// prepareTable(), then storeJob().
    cards::JobStamp run(cards::RandomSource& random, cards::ProgressSink& progress, int range,
                        int sheets);

  private:
    CardTable& table_;
};

} // namespace bingo::store
