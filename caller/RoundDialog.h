#pragma once

#include "caller/Rounds.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace bingo::caller {

/// Sets up a round: its pattern (the list the window offers, or one of the operator's own),
/// its prize and how many winners it takes.
class RoundDialog : public QDialog {
    Q_OBJECT
  public:
    /// Draws a pattern of one's own from the given cells; nullopt when cancelled.
    using ShapeDrawer = std::function<std::optional<Pattern>(std::uint32_t cells)>;

    /// patternFixed: the round already has a winner, so its pattern stays as it is.
    RoundDialog(int number, const RoundSettings& round, bool patternFixed, ShapeDrawer drawShape,
                QWidget* parent = nullptr);

    [[nodiscard]] RoundSettings settings() const;

  private:
    void patternChosen(int index);

    ShapeDrawer drawShape_;
    Pattern pattern_;
    QComboBox* patternBox_ = nullptr;
    QLineEdit* prizeBox_ = nullptr;
    QSpinBox* wantedBox_ = nullptr;
};

} // namespace bingo::caller
