#pragma once

#include "caller/Game.h"

#include <QWidget>
#include <cstdint>

namespace bingo::caller {

/// The round's pattern on a 5 × 5 grid, as the room sees it: the cells of a shape, every cell
/// for the full card, and for k lines an example of k lines (any k lines win).
class PatternPicture : public QWidget {
    Q_OBJECT
  public:
    explicit PatternPicture(QWidget* parent = nullptr);

    /// The cells drawn filled for pattern, bit i for cell i (row-major).
    [[nodiscard]] static std::uint32_t cellsShown(Pattern pattern);

    void setPattern(Pattern pattern);
    [[nodiscard]] std::uint32_t cells() const noexcept { return cells_; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return width; }
    [[nodiscard]] QSize sizeHint() const override { return {120, 120}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::uint32_t cells_ = 0;
};

} // namespace bingo::caller
