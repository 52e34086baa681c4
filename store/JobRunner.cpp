#include "store/JobRunner.h"

#include "store/StoreError.h"
#include "store/StoreMessages.h"

#include <ctime>

namespace bingo::store {

JobRunner::Clock JobRunner::systemClock() {
    return [] {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        ::gmtime_r(&now, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
        return std::string(text);
    };
}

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
    // Read back before it is committed: what the table made of the cards is what gets printed
    // and what the stamp must rebuild.
    cards::JobCheck check(stamp);
    table_.readCards([&check](const cards::Card* card) { check.addCard(card); });
    if (!check.holdsJob())
        throw StoreError(messages::cannot(messages::Action::SaveCards, table_.filePath(),
                                          messages::storedCardsDiffer()));
    table_.rememberJob(stamp, clock_());
    batch.commit();
    return stamp;
}

cards::JobStamp JobRunner::run(cards::RandomSource& random, cards::ProgressSink& progress,
                               int range, int sheets) {
    prepareTable();
    return storeJob(random, progress, range, sheets);
}

} // namespace bingo::store
