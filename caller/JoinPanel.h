#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

namespace bingo::caller {

/// How a guest joins the phone board: its QR code and address, with a line saying what to do.
/// Hidden while the board is not shared.
class JoinPanel : public QWidget {
    Q_OBJECT
  public:
    explicit JoinPanel(QWidget* parent = nullptr);

    /// The code (one pixel to a module) and the address; a null code hides the panel.
    void setJoin(const QImage& code, const QString& url);
    /// The side of the code on screen, in device-independent pixels.
    void setCodeSide(int side);
    [[nodiscard]] QString url() const { return url_; }

  private:
    void showCode();

    QLabel* code_ = nullptr;
    QLabel* text_ = nullptr;
    QImage image_;
    QString url_;
    int side_ = 120;
};

} // namespace bingo::caller
