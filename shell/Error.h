#pragma once

#include <QString>
#include <stdexcept>

namespace bingo::shell {

/// A failed operation, as the operator reads it: a whole sentence in Traditional Chinese
/// (what()) and, where the failure concerns one file, that file, whose name the message
/// already holds. The one exception type of the report, the viewer and the programs' windows.
class Error : public std::runtime_error {
  public:
    explicit Error(const QString& message, QString file = {})
        : std::runtime_error(message.toStdString()), message_(message), file_(std::move(file)) {}

    [[nodiscard]] const QString& message() const noexcept { return message_; }
    /// The file concerned; empty when the failure concerns none.
    [[nodiscard]] const QString& file() const noexcept { return file_; }

  private:
    QString message_;
    QString file_;
};

} // namespace bingo::shell
