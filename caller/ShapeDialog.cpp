/*
 * Builds a 5 × 5 grid of checkable buttons from a bit mask and reads the mask back from the
 * buttons. Each toggle checks again whether OK may be pressed, so the dialog can only be accepted
 * with at least one cell on.
 */
#include "caller/ShapeDialog.h"

#include "caller/GameTexts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bingo::caller {

ShapeDialog::ShapeDialog(std::uint32_t cells, QWidget* parent) : QDialog(parent) {
    setWindowTitle(texts::customShapeTitle());
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(texts::customShapeHint(), this));
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    for (int cell = 0; cell < static_cast<int>(cells_.size()); ++cell) {
        auto* button = new QPushButton(this);
        button->setCheckable(true);
        // Bit cell of the starting mask sets the button: a mask of 0b101 checks cells 0 and 2, and
        // bits above 24 are ignored.
        button->setChecked((cells >> cell & 1u) != 0);
        button->setFixedSize(48, 48);
        button->setStyleSheet(QStringLiteral(
            "QPushButton:checked { background: #2e7d32; border: 1px solid #1b5e20; }"));
        connect(button, &QPushButton::toggled, this, &ShapeDialog::updateOk);
        // Cells are placed row-major: cell 7 goes to row 1, column 2, which matches bit 7 in
        // cells().
        grid->addWidget(button, cell / 5, cell % 5);
        cells_[static_cast<std::size_t>(cell)] = button;
    }
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(texts::ok(), QDialogButtonBox::AcceptRole);
    buttons->addButton(texts::cancel(), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // This runs once ok_ exists, so a starting mask of 0 opens with OK disabled.
    updateOk();
}

std::uint32_t ShapeDialog::cells() const {
    std::uint32_t bits = 0;
    for (std::size_t cell = 0; cell < cells_.size(); ++cell)
        if (cells_[cell]->isChecked())
            bits |= std::uint32_t{1} << cell;
    return bits;
}

QPushButton* ShapeDialog::cellButton(int cell) const {
    return cells_.at(static_cast<std::size_t>(cell));
}

void ShapeDialog::updateOk() {
    ok_->setEnabled(cells() != 0);
}

} // namespace bingo::caller
