#pragma once

#include "caller/CardSource.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>

namespace bingo::caller {

/// Watches the card table a game was opened on, only ever reading it: when the file changes
/// and then holds a job other than the game's, says so once. The file is read again only after
/// it changed; a read that fails waits for the next change and slows the polling down, so a
/// table that cannot be read costs one read per change, not one per second.
class TableWatcher : public QObject {
    Q_OBJECT

  public:
    /// Reads the cards of the table in a scratch directory (loadTableCards()).
    using Loader = std::function<CardSet(const std::filesystem::path& scratchDirectory)>;

    static constexpr std::chrono::milliseconds PollInterval{1000};
    static constexpr std::chrono::milliseconds SlowestPollInterval{16000};

    /// job: the identity (jobIdentity()) of the cards the game plays.
    TableWatcher(std::filesystem::path scratchDirectory, QString job, QObject* parent = nullptr,
                 Loader load = &loadTableCards);
    /// Looks at the file now; the timer calls this.
    void poll();
    [[nodiscard]] std::chrono::milliseconds pollInterval() const;

  Q_SIGNALS:
    /// The table now holds another job's cards.
    void anotherJob();

  private:
    std::filesystem::path directory_;
    QString job_;
    Loader load_;
    QTimer timer_;
    QString seen_; // the file's state when last read, soundly or not
    bool told_ = false;
};

} // namespace bingo::caller
