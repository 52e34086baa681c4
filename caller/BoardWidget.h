#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>
#include <vector>

namespace bingo::caller {

/// Where the board draws what, for a given size and range: the last call large beside (or
/// above) the numbers 1 .. N, whose grid takes the number of columns that makes them largest.
struct BoardGeometry {
    QRectF lastCircle;
    int lastFontPx = 0;
    QRectF caption; ///< the count of calls, under the last call
    int columns = 10;
    qreal cell = 0;
    QPointF origin; ///< the grid's top-left corner
    int numberFontPx = 0;

    [[nodiscard]] static BoardGeometry of(QSizeF size, int range);
    /// The square of number n (1 .. range).
    [[nodiscard]] QRectF cellOf(int n) const;
    /// The disc drawn in that square.
    [[nodiscard]] QRectF discOf(int n) const;
};

/// The board the control window and the room's screen share: 1 .. N with the called numbers
/// lit, the last call large and the number of calls. Called and uncalled numbers differ in
/// lightness, not only in hue, so a greyscale projector still tells them apart.
class BoardWidget : public QWidget {
    Q_OBJECT

  public:
    static inline const QColor CalledFill{0xff, 0xca, 0x28};
    static inline const QColor UncalledFill{0x2b, 0x37, 0x55};

    explicit BoardWidget(QWidget* parent = nullptr);

    /// calls in order; the last one is shown large.
    void setState(int range, const std::vector<int>& calls);

    /// A line under the count: what is being typed, or why a call was refused, while the
    /// board is shown alone (empty: none).
    void setNote(const QString& note);

    [[nodiscard]] BoardGeometry geometryNow() const { return BoardGeometry::of(size(), range_); }
    [[nodiscard]] QSize sizeHint() const override { return {900, 560}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int range_ = 75;
    std::vector<bool> called_;
    int last_ = 0;
    int count_ = 0;
    QString note_;
};

} // namespace bingo::caller
