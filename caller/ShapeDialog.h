#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QPushButton;

namespace bingo::caller {

/// Draws a pattern of the operator's own: a 5 × 5 grid of cells, clicked on and off, laid out
/// as on the card. OK needs at least one cell.
class ShapeDialog : public QDialog {
    Q_OBJECT
  public:
    /// cells: the cells to start from, bit i for cell i (row-major).
    explicit ShapeDialog(std::uint32_t cells, QWidget* parent = nullptr);

    /// The cells chosen, bit i for cell i.
    [[nodiscard]] std::uint32_t cells() const;
    /// The button of cell i (for tests).
    [[nodiscard]] QPushButton* cellButton(int cell) const;

  private:
    void updateOk();

    std::array<QPushButton*, 25> cells_{};
    QPushButton* ok_ = nullptr;
};

} // namespace bingo::caller
