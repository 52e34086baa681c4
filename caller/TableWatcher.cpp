#include "caller/TableWatcher.h"

#include "store/CardTable.h"

#include <algorithm>
#include <sys/stat.h>

namespace bingo::caller {

namespace {

QString fileState(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("%1:%2:%3.%4")
        .arg(st.st_ino)
        .arg(st.st_size)
        .arg(st.st_mtim.tv_sec)
        .arg(st.st_mtim.tv_nsec);
}

} // namespace

TableWatcher::TableWatcher(std::filesystem::path scratchDirectory, QString job, QObject* parent,
                           Loader load)
    : QObject(parent), directory_(std::move(scratchDirectory)), job_(std::move(job)),
      load_(std::move(load)) {
    seen_ = fileState(store::tableFile(directory_));
    connect(&timer_, &QTimer::timeout, this, &TableWatcher::poll);
    timer_.start(PollInterval);
}

std::chrono::milliseconds TableWatcher::pollInterval() const {
    return timer_.intervalAsDuration();
}

void TableWatcher::poll() {
    if (told_)
        return;
    const QString state = fileState(store::tableFile(directory_));
    if (state == seen_)
        return;
    // Remembered before reading: a file that cannot be read is not read again until it changes.
    seen_ = state;
    try {
        const CardSet now = load_(directory_);
        timer_.setInterval(PollInterval);
        if (now.job != job_) {
            told_ = true;
            timer_.stop();
            Q_EMIT anotherJob();
        }
    } catch (const std::exception&) {
        // Locked while a job is written, emptied, gone or not a card table: say nothing until
        // it holds cards that can be compared, and look less often meanwhile.
        timer_.setInterval(std::min<std::chrono::milliseconds>(timer_.intervalAsDuration() * 2,
                                                               SlowestPollInterval));
    }
}

} // namespace bingo::caller
