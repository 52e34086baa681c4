#include "caller/JoinPanel.h"

#include "caller/GameTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <algorithm>

namespace bingo::caller {

JoinPanel::JoinPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("joinPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("joinText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(text_, 1);
    code_ = new QLabel(this);
    row->addWidget(code_);
    hide();
}

void JoinPanel::setJoin(const QImage& code, const QString& url) {
    image_ = code;
    url_ = url;
    text_->setText(texts::joinCaption() + u'\n' + url);
    showCode();
    setVisible(!code.isNull());
}

void JoinPanel::setCodeSide(int side) {
    if (side == side_)
        return;
    side_ = side;
    showCode();
}

void JoinPanel::showCode() {
    if (image_.isNull()) {
        code_->clear();
        return;
    }
    // Every module the same whole number of the screen's own pixels, so that a camera reads
    // it: the code comes one pixel to a module and is enlarged by a whole factor.
    const qreal ratio = devicePixelRatioF();
    const int factor = std::max(1, qRound(side_ * ratio / image_.width()));
    QPixmap pixmap = QPixmap::fromImage(
        image_.scaled(image_.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(ratio);
    code_->setPixmap(pixmap);
}

} // namespace bingo::caller
