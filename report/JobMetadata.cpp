#include "report/JobMetadata.h"

#include "report/ReportMessages.h"
#include "shell/Error.h"
#include "shell/ShellMessages.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace bingo::report {

namespace {

constexpr QByteArrayView StampOpen = "<bingo:job>";
constexpr QByteArrayView StampClose = "</bingo:job>";
// A stamp is a short line; anything longer between the tags is not ours.
constexpr qsizetype MaxStampLength = 200;
// Qt writes the document's metadata right after the PDF header, before any page: the stamp is
// within the first few kilobytes of a PDF this program saved, however many pages it has.
constexpr off_t MaxStampSearchBytes = 1024 * 1024;

QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

QByteArray jobXmpMetadata(const cards::JobStamp& stamp, const QDateTime& madeAt) {
    const QString now = madeAt.toOffsetFromUtc(madeAt.offsetFromUtc()).toString(Qt::ISODate);
    QByteArray xmp;
    xmp += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "<rdf:Description rdf:about=\"\"\n"
           " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
           " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
           " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
           " xmlns:bingo=\"urn:bingocards:job:1\">\n"
           "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Bingo</rdf:li></rdf:Alt></dc:title>\n"
           "<dc:format>application/pdf</dc:format>\n"
           "<xmp:CreatorTool>bingo</xmp:CreatorTool>\n";
    xmp += "<xmp:CreateDate>" + escaped(now) + "</xmp:CreateDate>\n";
    xmp += "<xmp:ModifyDate>" + escaped(now) + "</xmp:ModifyDate>\n";
    xmp += "<xmp:MetadataDate>" + escaped(now) + "</xmp:MetadataDate>\n";
    xmp += "<pdf:Producer>" + escaped(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())) +
           "</pdf:Producer>\n";
    xmp += StampOpen.toByteArray() + QByteArray::fromStdString(stamp.toText()) +
           StampClose.toByteArray() + "\n";
    xmp += "</rdf:Description>\n"
           "</rdf:RDF>\n"
           "</x:xmpmeta>\n"
           "<?xpacket end=\"w\"?>";
    return xmp;
}

std::optional<cards::JobStamp> readJobStamp(const std::filesystem::path& pdfPath) {
    const QString shown = QFile::decodeName(pdfPath.c_str());
    const auto cannotRead = [&shown](const QString& why) {
        throw shell::Error(messages::cannotReadSavedPdf(shown, why), shown);
    };
    // Read, never mapped: a file cut short while it is read must not bring the program down.
    // Not blocking, so that a FIFO given as the PDF cannot hold the program up.
    const int fd = ::open(pdfPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        cannotRead(shell::messages::systemReason(errno));
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        cannotRead(shell::messages::systemReason(errno));
    if (!S_ISREG(st.st_mode))
        cannotRead(messages::notARegularFile());

    QByteArray bytes(static_cast<qsizetype>(std::min<off_t>(st.st_size, MaxStampSearchBytes)),
                     Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            cannotRead(shell::messages::systemReason(errno));
        if (n == 0)
            break; // shorter now than when it was looked at
        got += n;
    }
    bytes.truncate(got);
    if (!bytes.startsWith("%PDF-"))
        return std::nullopt;
    const qsizetype open = bytes.indexOf(StampOpen);
    if (open < 0)
        return std::nullopt;
    const qsizetype first = open + StampOpen.size();
    const QByteArrayView rest = QByteArrayView(bytes).sliced(
        first, std::min<qsizetype>(bytes.size() - first, MaxStampLength + StampClose.size()));
    const qsizetype close = rest.indexOf(StampClose);
    if (close < 0)
        return std::nullopt;
    // The stamp must sit in a metadata stream written as plain text.
    if (QByteArrayView(bytes).first(open).lastIndexOf(QByteArrayView("/Type /Metadata")) < 0)
        return std::nullopt;
    return cards::JobStamp::parse(rest.first(close).toByteArray().toStdString());
}

} // namespace bingo::report
