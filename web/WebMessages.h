#pragma once

#include <QString>

/// What the phone board's server says, to the operator and to a guest it turns away.
namespace bingo::web::messages {

[[nodiscard]] QString portTaken(quint16 port);
[[nodiscard]] QString cannotListen(quint16 port, const QString& reason);
/// To a guest beyond the cap on simultaneous clients.
[[nodiscard]] QString serverFull();

} // namespace bingo::web::messages
