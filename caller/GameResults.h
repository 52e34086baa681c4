#pragma once

#include <QString>

namespace bingo::caller {

class GameSession;

/// The results of a game as the operator hands them on: the job (its time of printing, range,
/// sheets, digest), the calls in order with their times, each round with its pattern, prize
/// and winners, and the claims turned down. Written as a PDF sheet or as CSV for a spreadsheet.
class GameResults {
  public:
    /// Reads session, which must outlive this object.
    explicit GameResults(const GameSession& session) : session_(session) {}

    /// The sheet as HTML, as the PDF lays it out.
    [[nodiscard]] QString html() const;
    /// UTF-8 with a byte-order mark (so that a spreadsheet program reads the Chinese), one
    /// section after another, each with its own heading row.
    [[nodiscard]] QByteArray csv() const;

    /// Write to path whole or not at all (a temporary beside it, renamed); shell::Error with
    /// the reason otherwise.
    void writeCsv(const QString& path) const;
    void writePdf(const QString& path) const;

  private:
    const GameSession& session_;
};

} // namespace bingo::caller
