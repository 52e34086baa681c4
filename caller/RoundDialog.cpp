/*
 * Edits one round's pattern, prize and wanted count. The combo lists standardPatterns followed by
 * a custom-shape item. Choosing that item calls drawShape_, and pattern_ keeps the result, which
 * settings() returns along with the trimmed prize and the wanted value. After each choice the
 * combo is set to match pattern_, so any pattern outside the standard list shows as the custom
 * item.
 */
#include "caller/RoundDialog.h"

#include "caller/GameTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

namespace bingo::caller {

namespace {

constexpr int MaxWanted = 9999;

// Gives patterns.size() for a pattern that is not in the list, which is exactly the index of the
// custom-shape item.
int indexOf(Pattern pattern) {
    const std::vector<Pattern>& patterns = standardPatterns();
    return static_cast<int>(std::find(patterns.begin(), patterns.end(), pattern) -
                            patterns.begin());
}

} // namespace

RoundDialog::RoundDialog(int number, const RoundSettings& round, bool patternFixed,
                         ShapeDrawer drawShape, QWidget* parent)
    : QDialog(parent), drawShape_(std::move(drawShape)), pattern_(round.pattern) {
    setWindowTitle(texts::roundDialogTitle(number));
    auto* form = new QFormLayout(this);
    patternBox_ = new QComboBox(this);
    patternBox_->setObjectName(QStringLiteral("roundPattern"));
    for (const Pattern& p : standardPatterns())
        patternBox_->addItem(patternLabel(p));
    patternBox_->addItem(texts::customShapeItem());
    // Shows every item without scrolling.
    patternBox_->setMaxVisibleItems(patternBox_->count());
    patternBox_->setCurrentIndex(indexOf(pattern_));
    // A fixed pattern is still shown, but it cannot be changed.
    patternBox_->setEnabled(!patternFixed);
    // activated fires only on the user's choice, so the setCurrentIndex in patternChosen does not
    // call it again.
    connect(patternBox_, &QComboBox::activated, this, &RoundDialog::patternChosen);
    form->addRow(texts::patternLabel(), patternBox_);

    prizeBox_ = new QLineEdit(round.prize, this);
    prizeBox_->setObjectName(QStringLiteral("roundPrize"));
    form->addRow(texts::prizeLabel(), prizeBox_);

    wantedBox_ = new QSpinBox(this);
    wantedBox_->setObjectName(QStringLiteral("roundWanted"));
    wantedBox_->setRange(0, MaxWanted);
    // The value 0 shows the no-quota text instead of a number.
    wantedBox_->setSpecialValueText(texts::noQuota());
    wantedBox_->setValue(round.wanted);
    form->addRow(texts::wantedLabel(), wantedBox_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(texts::ok(), QDialogButtonBox::AcceptRole);
    buttons->addButton(texts::cancel(), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

RoundSettings RoundDialog::settings() const {
    // The prize is trimmed, so a prize of only spaces comes back empty.
    return {pattern_, prizeBox_->text().trimmed(), wantedBox_->value()};
}

void RoundDialog::patternChosen(int index) {
    const std::vector<Pattern>& patterns = standardPatterns();
    if (index < static_cast<int>(patterns.size())) {
        pattern_ = patterns[static_cast<std::size_t>(index)];
    } else if (drawShape_) {
        // The drawer starts from the current shape's cells, or from an empty grid for the other
        // kinds. A cancelled drawing (nullopt) keeps the old pattern.
        if (const std::optional<Pattern> drawn =
                drawShape_(pattern_.kind() == Pattern::Kind::Shape ? pattern_.cells() : 0))
            pattern_ = *drawn;
    }
    // Puts the box back on pattern_. A cancelled drawing, or a missing drawer, therefore returns
    // the combo to the pattern held before.
    patternBox_->setCurrentIndex(indexOf(pattern_));
}

} // namespace bingo::caller
