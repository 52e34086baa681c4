#include "store/JobRunner.h"

namespace bingo::store {

cards::JobStamp JobRunner::storeJob(cards::RandomSource& random, cards::ProgressSink& progress,
                                    int range, int sheets) {
    CardTable::Batch batch(table_);
    cards::JobStamp stamp;
    try {
        stamp = cards::drawJob(random, table_, progress, range, sheets);
    } catch (...) {
        // The cards stored before the failure stay, as when every card was written on its own;
        // the job's own error is still the one shown.
        batch.keepStored();
        throw;
    }
    batch.commit();
    return stamp;
}

cards::JobStamp JobRunner::run(cards::RandomSource& random, cards::ProgressSink& progress,
                               int range, int sheets) {
    prepareTable();
    return storeJob(random, progress, range, sheets);
}

} // namespace bingo::store
