/*
 * Shows a check as a column of rows, one per verdict: the card drawn by a CardView with its called
 * cells and complete lines, the verdict text, and three buttons. The buttons only emit signals
 * carrying the card's index; acting on them is left to whoever connects. The column ends in a
 * stretch so rows stack at the top, and each show removes the previous rows before inserting new
 * ones in front of that stretch. The painter and layout are held by reference for every CardView
 * made.
 */
#include "caller/CheckPanel.h"

#include "caller/CardView.h"
#include "caller/GameTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace bingo::caller {

CheckPanel::CheckPanel(report::BandPainter& painter, const report::ReportLayout& layout,
                       QWidget* parent)
    : QWidget(parent), painter_(painter), layout_(layout) {
    rows_ = new QVBoxLayout(this);
    // This stretch is the one item show keeps; every row is inserted in front of it.
    rows_->addStretch();
}

int CheckPanel::show(const CheckResult& result, const GameSession& session) {
    const Game& game = session.game();
    // The stretch at the end stays; the rows of the previous check go.
    while (rows_->count() > 1) {
        // takeAt only unlinks the item; deleting the item and its widget removes the old row with
        // its card view, label and buttons.
        const std::unique_ptr<QLayoutItem> item(rows_->takeAt(0));
        const std::unique_ptr<QWidget> row(item->widget());
    }
    int winning = 0;
    for (const Verdict& verdict : result.verdicts) {
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        auto* view = new CardView(painter_, layout_, row);
        // The called cells and complete lines are read now, so the row shows the game as it stands
        // at this check.
        view->setCard(game.card(verdict.index), game.calledCells(verdict.index), verdict.lines);
        view->setMinimumSize(320, 305);
        auto* text = new QLabel(verdictText(verdict, game.pattern(), game.callCount()), row);
        text->setObjectName(QStringLiteral("verdict"));
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        text->setMinimumWidth(180);
        // Winning verdicts are shown in bold green; others keep the default style.
        text->setStyleSheet(verdict.winning ? QStringLiteral("color: #1b5e20; font-weight: bold;")
                                            : QString());
        const auto button = [row](const QString& label, const char* name) {
            auto* b = new QPushButton(label, row);
            b->setObjectName(QLatin1String(name));
            // Clicking leaves the keys where they were: at the call box.
            b->setFocusPolicy(Qt::NoFocus);
            return b;
        };
        // Copied so each row's lambdas capture their own card index, not the loop variable.
        const int index = verdict.index;
        auto* confirm = button(texts::confirmWinner(), "confirmWinner");
        // Confirming is offered only for a winning card not already confirmed as a winner of the
        // current round.
        confirm->setEnabled(verdict.winning && !session.isRoundWinner(index));
        connect(confirm, &QPushButton::clicked, this,
                [this, index] { Q_EMIT confirmAsked(index); });
        auto* reject = button(texts::rejectClaim(), "rejectClaim");
        connect(reject, &QPushButton::clicked, this, [this, index] { Q_EMIT rejectAsked(index); });
        auto* toRoom = button(texts::showCardButton(), "showCard");
        connect(toRoom, &QPushButton::clicked, this,
                [this, index] { Q_EMIT showToRoomAsked(index); });
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(confirm);
        buttons->addWidget(reject);
        buttons->addWidget(toRoom);
        buttons->addStretch();
        auto* verdictColumn = new QVBoxLayout;
        verdictColumn->addWidget(text);
        verdictColumn->addLayout(buttons);
        verdictColumn->addStretch();
        layout->addWidget(view, 3);
        layout->addLayout(verdictColumn, 2);
        // count() - 1 is the stretch's position, so the new row goes just above it and rows keep
        // the order of result.verdicts.
        rows_->insertWidget(rows_->count() - 1, row);
        // The return value counts winning verdicts, e.g. 1 for a claim where one of two cards with
        // the serial wins.
        winning += verdict.winning ? 1 : 0;
    }
    return winning;
}

} // namespace bingo::caller
