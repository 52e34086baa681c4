/*
 * Works out where the room's board draws each thing for a given size and number range, and paints
 * it. Both paintEvent and outside callers get positions from BoardGeometry::of through
 * geometryNow(), so what they compute matches what is drawn. setState copies the calls into a
 * lookup by number and records the last call and the count. setNote stores one line of text. Each
 * setter asks for a repaint, and painting reads only these stored fields.
 */
#include "caller/BoardWidget.h"

#include "caller/CallerMessages.h"

#include <QPainter>
#include <algorithm>

namespace bingo::caller {

namespace {

const QColor LastCall(0xc6, 0x28, 0x28);
const QColor Background(0x1f, 0x2a, 0x44);
const QColor Highlight(0xff, 0xff, 0xff);
const QColor CalledText(0x1b, 0x26, 0x3b);
const QColor UncalledText(0x8a, 0x96, 0xb0);
const QColor NoteText(0xff, 0xd5, 0x4f);
constexpr qreal Margin = 12;
// Gap separates the last-call box from the number grid. Margin is also used in paintEvent to place
// the note along the bottom edge.
constexpr qreal Gap = 16;
// From ten to a row (easy to scan) up to twenty, whichever makes the numbers largest.
constexpr int FewestColumns = 10;
constexpr int MostColumns = 20;

} // namespace

// For 900×560 and range 75: the inner area is 876×536, which is wide, so the last-call box is
// 262.8 wide and the grid is 597.2×536. Ten columns give 8 rows with cells of 59.72, and more
// columns only shrink the cells, so 10 is kept.
BoardGeometry BoardGeometry::of(QSizeF size, int range) {
    BoardGeometry g;
    const QRectF all = QRectF(QPointF(0, 0), size).adjusted(Margin, Margin, -Margin, -Margin);
    // Beside the numbers on a wide board, above them on a narrow one.
    const bool stacked = all.width() < all.height() * 1.4;
    QRectF lastBox;
    QRectF grid;
    if (stacked) {
        const qreal height = all.height() * 0.34;
        lastBox = QRectF(all.left(), all.top(), all.width(), height);
        grid = QRectF(all.left(), lastBox.bottom() + Gap, all.width(), all.height() - height - Gap);
    } else {
        const qreal width = std::min(all.width() * 0.3, all.height());
        lastBox = QRectF(all.left(), all.top(), width, all.height());
        grid = QRectF(lastBox.right() + Gap, all.top(), all.width() - width - Gap, all.height());
    }

    // The circle is kept at 8 pixels or more, so a very small widget still gets a visible circle.
    // Its diameter is limited by the box height so the caption still fits below it.
    const qreal diameter = std::max(8.0, std::min(lastBox.width(), lastBox.height() * 0.8) * 0.94);
    const qreal captionHeight = diameter * 0.18;
    // The circle and the caption are centred vertically as one block inside the box.
    const qreal top = lastBox.top() + (lastBox.height() - diameter - captionHeight) / 2;
    g.lastCircle = QRectF(lastBox.center().x() - diameter / 2, top, diameter, diameter);
    g.lastFontPx = std::max(8, static_cast<int>(diameter * 0.6));
    g.caption = QRectF(lastBox.left(), g.lastCircle.bottom() + 4, lastBox.width(), captionHeight);

    // A range of zero or less counts as one number, so rows is at least 1 and the division below
    // never divides by zero.
    const int numbers = std::max(1, range);
    for (int columns = FewestColumns; columns <= MostColumns; ++columns) {
        const int rows = (numbers + columns - 1) / columns;
        const qreal cell = std::min(grid.width() / columns, grid.height() / rows);
        // A larger column count has to win by more than half a pixel, so near-ties keep the fewer
        // columns and the board is easier to scan. If no count wins, columns keeps its default of
        // 10.
        if (cell > g.cell + 0.5) {
            g.cell = cell;
            g.columns = columns;
        }
    }
    // A grid with no room left, or negative room, still gets a 1-pixel cell instead of 0.
    g.cell = std::max(g.cell, 1.0);
    const int rows = (numbers + g.columns - 1) / g.columns;
    // The grid is centred in its area along both axes. With 10 columns of 59.72 in a 536-high
    // area, the eight rows leave 29.12 above and below.
    g.origin = QPointF(grid.left() + (grid.width() - g.cell * g.columns) / 2,
                       grid.top() + (grid.height() - g.cell * rows) / 2);
    g.numberFontPx = std::max(6, static_cast<int>(g.cell * 0.6));
    return g;
}

// Numbers run row by row. With 10 columns, 1 is at row 0, column 0, and 11 starts row 1. n is not
// checked against the range.
QRectF BoardGeometry::cellOf(int n) const {
    const int r = (n - 1) / columns;
    const int c = (n - 1) % columns;
    return {origin.x() + c * cell, origin.y() + r * cell, cell, cell};
}

QRectF BoardGeometry::discOf(int n) const {
    // The disc is inset by 5% on each side, so neighbouring discs do not touch.
    const qreal inset = cell * 0.05;
    return cellOf(n).adjusted(inset, inset, -inset, -inset);
}

BoardWidget::BoardWidget(QWidget* parent) : QWidget(parent) {
    setMinimumSize(480, 300);
    // paintEvent fills the whole rectangle first, so Qt does not need to clear the background
    // before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardWidget::setState(int range, const std::vector<int>& calls) {
    range_ = range;
    // Sized range + 1 so a number can be used directly as its index; slot 0 stays unused. Calls
    // outside 1 .. range light nothing.
    called_.assign(static_cast<std::size_t>(range) + 1, false);
    for (const int n : calls)
        if (n >= 1 && n <= range)
            called_[static_cast<std::size_t>(n)] = true;
    last_ = calls.empty() ? 0 : calls.back();
    count_ = static_cast<int>(calls.size());
    update();
}

void BoardWidget::setNote(const QString& note) {
    // An unchanged note returns early and causes no repaint.
    if (note == note_)
        return;
    note_ = note;
    update();
}

void BoardWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Background);
    const BoardGeometry g = geometryNow();

    // The last call, large, and the count below it.
    QFont font = p.font();
    font.setBold(true);
    // last_ is 0 when nothing has been called: the circle then takes the uncalled fill and shows a
    // dash.
    p.setBrush(last_ ? LastCall : UncalledFill);
    p.setPen(Qt::NoPen);
    p.drawEllipse(g.lastCircle);
    font.setPixelSize(g.lastFontPx);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(g.lastCircle, Qt::AlignCenter, last_ ? QString::number(last_) : QStringLiteral("–"));
    font.setPixelSize(std::max(8, static_cast<int>(g.caption.height() * 0.6)));
    p.setFont(font);
    p.drawText(g.caption, Qt::AlignHCenter | Qt::AlignTop, messages::callsSoFar(count_));
    if (!note_.isEmpty()) {
        font.setPixelSize(std::max(8, static_cast<int>(g.caption.height() * 0.45)));
        p.setFont(font);
        p.setPen(NoteText);
        // The note spans the whole width at the bottom edge, not under the last-call box.
        const QRectF bottom(Margin, height() - Margin - g.caption.height(), width() - 2 * Margin,
                            g.caption.height());
        p.drawText(bottom, Qt::AlignLeft | Qt::AlignBottom, note_);
    }

    font.setPixelSize(g.numberFontPx);
    p.setFont(font);
    for (int n = 1; n <= range_; ++n) {
        // The size check matters before the first setState: called_ is still empty while range_ is
        // already 75, so every number is drawn unlit.
        const bool lit =
            called_.size() > static_cast<std::size_t>(n) && called_[static_cast<std::size_t>(n)];
        // Only the last call's disc gets an outline, 7% of a cell wide.
        p.setPen(n == last_ ? QPen(Highlight, g.cell * 0.07) : Qt::NoPen);
        p.setBrush(lit ? CalledFill : UncalledFill);
        p.drawEllipse(g.discOf(n));
        p.setPen(lit ? CalledText : UncalledText);
        p.drawText(g.cellOf(n), Qt::AlignCenter, QString::number(n));
    }
}

} // namespace bingo::caller
