#pragma once

#include "cards/JobStamp.h"
#include "report/Records.h"

#include <optional>

namespace bingo::store {
class CardTable;
}

namespace bingo::report {

/// The card table as a report's data: the fields "S0" ... "S25", read in record order.
class CardTableSource final : public RecordSource {
  public:
    /// Reads table, which must outlive this source and every reading of it.
    explicit CardTableSource(const store::CardTable& table) : table_(table) {}

    [[nodiscard]] QStringList fieldNames() const override;
    /// Requires an open table; throws the table's error otherwise.
    [[nodiscard]] std::unique_ptr<RecordCursor> read() const override;
    [[nodiscard]] std::int64_t recordCount() const override;

    /// The job the table should hold (nullopt: whatever it holds). A reading that ends on
    /// anything else, from its first record to its last, throws shell::Error at its end, so
    /// that no page of it is shown, saved or printed as that job's.
    void expectJob(const std::optional<cards::JobStamp>& job) { job_ = job; }

  private:
    const store::CardTable& table_;
    std::optional<cards::JobStamp> job_;
};

} // namespace bingo::report
