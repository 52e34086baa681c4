#include "preview/PdfPageSource.h"

#include "preview/PreviewMessages.h"
#include "shell/Error.h"
#include "shell/ShellMessages.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bingo::preview {

namespace {

constexpr double MmPerPoint = 25.4 / 72.0;
constexpr double MmPerInch = 25.4;
// A saved job of 9999 sheets is far smaller; anything larger is not a PDF this program saved,
// and is not worth holding in memory to find that out.
constexpr qint64 MaxPdfBytes = 1024LL * 1024 * 1024;
// Pages go to the printer in stripes of about this many bytes, whatever the resolution.
constexpr qint64 StripeBytes = 16LL * 1024 * 1024;

QString reasonFor(QPdfDocument::Error error) {
    switch (error) {
    case QPdfDocument::Error::FileNotFound:
        return shell::messages::fileNotFound();
    case QPdfDocument::Error::InvalidFileFormat:
        return messages::notAPdf();
    case QPdfDocument::Error::IncorrectPassword:
        return messages::passwordProtected();
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return messages::unsupportedEncryption();
    case QPdfDocument::Error::None:
    case QPdfDocument::Error::Unknown:
    case QPdfDocument::Error::DataNotYetAvailable:
        break;
    }
    return messages::unreadablePdf();
}

} // namespace

PdfPageSource::PdfPageSource(const QString& path, QObject* parent)
    : PageSource(parent), fileName_(path) {
    const auto cannotLoad = [&path](const QString& why) {
        throw shell::Error(messages::cannotLoad(path, why), path);
    };
    // Looked at before anything is read: opening a FIFO without O_NONBLOCK waits for a writer
    // for ever, and /dev/zero or an 8 GB file would be read into memory whole.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        cannotLoad(shell::messages::fileFailureReason(path, file, false));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        cannotLoad(shell::messages::systemReason(errno));
    if (S_ISDIR(st.st_mode))
        cannotLoad(shell::messages::fileFailureReason(path, file, false));
    if (!S_ISREG(st.st_mode))
        cannotLoad(messages::notARegularFile());
    if (st.st_size > MaxPdfBytes)
        cannotLoad(messages::tooLargeForAPdf(st.st_size, MaxPdfBytes));
    bytes_ = file.read(st.st_size);
    if (file.error() != QFileDevice::NoError)
        cannotLoad(shell::messages::fileFailureReason(path, file, false));
    // Qt PDF leaks a little on every file it refuses; most refused files are not PDFs at all.
    if (!bytes_.left(1024).contains("%PDF-"))
        cannotLoad(reasonFor(QPdfDocument::Error::InvalidFileFormat));
    buffer_.setBuffer(&bytes_);
    buffer_.open(QIODevice::ReadOnly);
    // A buffer already holding the whole file loads at once, not in the background.
    document_.load(&buffer_);
    if (document_.status() != QPdfDocument::Status::Ready)
        cannotLoad(reasonFor(document_.error()));
    if (document_.pageCount() <= 0)
        throw shell::Error(messages::noPagesIn(path), path);
}

PdfPageSource::~PdfPageSource() = default;

int PdfPageSource::pageCount() const {
    return document_.pageCount();
}

QSizeF PdfPageSource::pageSizeMm(int page) const {
    return document_.pagePointSize(page) * MmPerPoint;
}

QImage PdfPageSource::renderPage(int page, QSize pixelSize) const {
    if (page < 0 || page >= pageCount() || pixelSize.isEmpty())
        return {};
    QImage image(pixelSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderOnto(painter, page, image.rect());
    return image;
}

void PdfPageSource::savePdf(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes_) != bytes_.size() || !file.commit())
        throw shell::Error(
            messages::cannotSave(path, shell::messages::fileFailureReason(path, file, true)), path);
}

std::optional<shell::PdfPages> PdfPageSource::writePrintPdf(const shell::PrintPlan&,
                                                            const QString& path,
                                                            const PrintProgress& progress) {
    // The document as it was loaded, whatever became of the file since: the queue or the
    // file picks the pages out of it.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes_) != bytes_.size() || !file.flush())
        throw shell::Error(messages::cannotPreparePrint(
                               path, shell::messages::fileFailureReason(path, file, true)),
                           path);
    if (progress && !progress(pageCount(), pageCount()))
        return std::nullopt;
    return shell::PdfPages::Document;
}

void PdfPageSource::renderOnto(QPainter& painter, int page, const QRect& target) const {
    if (target.isEmpty())
        return;
    const int rows = static_cast<int>(
        std::clamp<qint64>(StripeBytes / (qint64(target.width()) * 4), 1, target.height()));
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    options.setScaledSize(target.size());
    for (int top = 0; top < target.height(); top += rows) {
        const QRect clip(0, top, target.width(), std::min(rows, target.height() - top));
        options.setScaledClipRect(clip);
        // The document renders onto transparency; the page is white paper.
        QImage stripe(clip.size(), QImage::Format_RGB32);
        stripe.fill(Qt::white);
        QPainter onWhite(&stripe);
        onWhite.drawImage(0, 0, document_.render(page, clip.size(), options));
        onWhite.end();
        painter.drawImage(target.topLeft() + clip.topLeft(), stripe);
    }
}

} // namespace bingo::preview
