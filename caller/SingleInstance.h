#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace bingo::caller {

/// One caller per user and display: the first one listens on a local socket, and a later
/// launch hands its source over to it and ends, so that no second game runs beside the first.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    /// key names the socket; keyFor() gives the program's.
    explicit SingleInstance(QString key, QObject* parent = nullptr);
    [[nodiscard]] static QString keyFor(const QString& display);

    /// True when another caller is running and has been told source ("" for the table).
    [[nodiscard]] bool handOver(const QString& source);
    /// Listens for later launches; a socket left by a caller that crashed is taken over.
    bool listen();

  Q_SIGNALS:
    /// A later launch asked for source.
    void launched(const QString& source);

  private:
    void takeConnection();

    QString key_;
    QLocalServer server_;
};

} // namespace bingo::caller
