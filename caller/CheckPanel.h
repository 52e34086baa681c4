#pragma once

#include "caller/GameSession.h"

#include <QWidget>

class QVBoxLayout;

namespace bingo::report {
class BandPainter;
struct ReportLayout;
} // namespace bingo::report

namespace bingo::caller {

/// The cards of the last check, each drawn as printed with its called numbers marked and its
/// verdict, and the buttons that confirm it as a winner, turn the claim down or show it to the
/// room. It decides nothing: the buttons ask, and the window does it.
class CheckPanel : public QWidget {
    Q_OBJECT
  public:
    /// The painter and layout draw the cards; they must outlive the panel.
    CheckPanel(report::BandPainter& painter, const report::ReportLayout& layout,
               QWidget* parent = nullptr);

    /// Shows the cards of result as session's game has them now, a winner of the current
    /// round as confirmed. Returns how many of them win. An empty result clears the panel.
    int show(const CheckResult& result, const GameSession& session);

  Q_SIGNALS:
    void confirmAsked(int card);
    void rejectAsked(int card);
    void showToRoomAsked(int card);

  private:
    report::BandPainter& painter_;
    const report::ReportLayout& layout_;
    QVBoxLayout* rows_ = nullptr;
};

} // namespace bingo::caller
