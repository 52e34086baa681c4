/*
 * Presents the card table as report records. Each reading wraps a fresh table cursor. When a job
 * is expected, every record read is fed to a JobCheck, and the check is tested once when the
 * cursor reaches its end, so a table holding anything else fails the reading.
 */
#include "report/CardTableSource.h"

#include "report/ReportMessages.h"
#include "shell/Error.h"
#include "store/CardTable.h"

#include <utility>

namespace bingo::report {
namespace {

class CardTableCursor final : public RecordCursor {
  public:
    CardTableCursor(store::CardTable::Cursor cursor, const std::optional<cards::JobStamp>& job)
        : cursor_(std::move(cursor)) {
        if (job)
            check_.emplace(*job);
    }
    bool next() override {
        if (cursor_.next()) {
            if (check_)
                check_->addRecord(cursor_);
            return true;
        }
        // std::exchange makes the job test run only on the first end reached; later calls just
        // return false.
        if (check_ && !std::exchange(checked_, true) && !check_->holdsJob())
            throw shell::Error(messages::tableNoLongerHoldsJob());
        return false;
    }
    const std::string& field(int i) const override { return cursor_.field(i); }

  private:
    store::CardTable::Cursor cursor_;
    std::optional<cards::JobCheck> check_;
    bool checked_ = false;
};

} // namespace

QStringList CardTableSource::fieldNames() const {
    QStringList names;
    // Gives "S0" up to "S" followed by FieldCount − 1, in column order, matching the indices
    // field() takes.
    for (int i = 0; i < store::FieldCount; ++i)
        names << u'S' + QString::number(i);
    return names;
}

std::unique_ptr<RecordCursor> CardTableSource::read() const {
    return std::make_unique<CardTableCursor>(table_.read(), job_);
}

std::int64_t CardTableSource::recordCount() const {
    return table_.recordCount();
}

} // namespace bingo::report
