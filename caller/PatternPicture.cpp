/*
 * Draws a round's pattern as a square grid of rounded cells, filled where the pattern needs a
 * number. cellsShown turns a Pattern into a bit mask, bit i for cell i in row-major order, and
 * roomJson uses it too so the phones get the same cells. setPattern stores the mask and repaints
 * only when it changes, and paintEvent reads it back.
 */
#include "caller/PatternPicture.h"

#include "caller/BoardWidget.h"

#include <QPainter>
#include <algorithm>
#include <array>

namespace bingo::caller {

namespace {

// The lines an example of k lines shows, in this order: the middle row and column first, the
// diagonals, then the outer lines and the rest, so that each added line is easy to see.
constexpr std::array<int, LineCount> ExampleLines{2, 7, 10, 11, 0, 4, 5, 9, 1, 3, 6, 8};
// One set bit for each cell of a card, used for the full card.
constexpr std::uint32_t AllCells = (1U << cards::NumbersPerCard) - 1;

} // namespace

PatternPicture::PatternPicture(QWidget* parent) : QWidget(parent) {
    setMinimumSize(60, 60);
}

std::uint32_t PatternPicture::cellsShown(Pattern pattern) {
    switch (pattern.kind()) {
    case Pattern::Kind::FullCard:
        return AllCells;
    case Pattern::Kind::Shape:
        return pattern.cells();
    case Pattern::Kind::Lines:
        break;
    }
    std::uint32_t cells = 0;
    const int shown = std::clamp(pattern.lineCount(), 1, LineCount);
    for (int k = 0; k < shown; ++k)
        for (const int cell : lineCells(ExampleLines.at(static_cast<std::size_t>(k))))
            cells |= 1U << cell;
    return cells;
}

void PatternPicture::setPattern(Pattern pattern) {
    const std::uint32_t cells = cellsShown(pattern);
    // Two patterns with the same picture, such as a shape equal to an example, cause no repaint.
    if (cells == cells_)
        return;
    cells_ = cells;
    update();
}

void PatternPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The grid is square on the smaller side and centred. In a 200 × 120 widget the cells are 24
    // pixels and the grid starts at x 40, y 0.
    const qreal side = std::min(width(), height());
    const qreal cell = side / 5;
    const QPointF origin((width() - side) / 2, (height() - side) / 2);
    for (int k = 0; k < cards::NumbersPerCard; ++k) {
        const QRectF box(origin.x() + (k % 5) * cell, origin.y() + (k / 5) * cell, cell, cell);
        const bool filled = (cells_ >> k & 1U) != 0;
        p.setPen(QPen(BoardWidget::UncalledFill.lighter(180), std::max(1.0, cell * 0.04)));
        p.setBrush(filled ? BoardWidget::CalledFill : BoardWidget::UncalledFill);
        // Each cell is inset by 6% of its side on every edge, which leaves the gaps between cells.
        p.drawRoundedRect(box.adjusted(cell * 0.06, cell * 0.06, -cell * 0.06, -cell * 0.06),
                          cell * 0.12, cell * 0.12);
    }
}

} // namespace bingo::caller
