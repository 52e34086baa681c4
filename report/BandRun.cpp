/*
 * Resolves a band layout once and then produces its texts record by record. BandFiller binds each
 * component at construction: a data field to its column index and an onPrint name to its handler.
 * After that, fill() only copies and rewrites strings. BandRun reads the records from a cursor it
 * owns, gives each band its place from PageFlow, and lends the current record to the filler.
 * Errors raised while a record is filled are rethrown with that record's number.
 */
#include "report/BandRun.h"

#include "report/ReportMessages.h"
#include "shell/Error.h"

#include <QDateTime>
#include <stdexcept>

namespace bingo::report {

namespace {} // namespace

BandFiller::BandFiller(const ReportLayout& layout, const QStringList& fields,
                       const PrintHandlers& handlers) {
    for (const Component& c : layout.band.components) {
        Source source;
        source.kind = c.kind;
        source.text = c.text;
        if (c.kind == ComponentKind::DataField) {
            // Matching ignores case and the first match wins: with fields "s1", "S1" and a
            // component field "S1", the component binds to index 0.
            for (int i = 0; i < fields.size() && source.field < 0; ++i)
                if (fields[i].compare(c.field, Qt::CaseInsensitive) == 0)
                    source.field = i;
            if (source.field < 0)
                throw shell::Error(messages::missingField(c.name, c.field));
        }
        if (!c.onPrint.isEmpty()) {
            const auto handler = handlers.constFind(c.onPrint);
            // A name that maps to an empty function counts as missing, so fill() only ever calls
            // handlers that exist.
            if (handler == handlers.cend() || !*handler)
                throw shell::Error(messages::missingPrintHandler(c.name, c.onPrint));
            source.handler = *handler;
        }
        sources_.push_back(std::move(source));
    }
}

void BandFiller::fill(const RecordCursor* record, std::vector<QString>& texts) const {
    texts.resize(sources_.size());
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        const Source& source = sources_[i];
        QString& text = texts[i];
        switch (source.kind) {
        case ComponentKind::Rectangle:
            text.clear();
            // continue skips the handler, so a rectangle's text stays empty.
            continue;
        case ComponentKind::Label:
            text = source.text;
            break;
        case ComponentKind::DataField:
            if (record)
                text = QString::fromStdString(record->field(source.field));
            else
                text.clear();
            break;
        case ComponentKind::SystemData:
            text = systemDateTime();
            break;
        }
        // The handler is skipped for empty text, such as a data field in the recordless band.
        if (source.handler && !text.isEmpty())
            source.handler(text);
    }
}

// The engine's own date and time text, to the second. Reading the local time costs a look at
// the time zone file, so the clock is read at most five times a second.
const QString& BandFiller::systemDateTime() const {
    const auto now = std::chrono::steady_clock::now();
    // The first call always reads the clock. Later calls within 200 ms reuse the same text.
    if (systemText_.isEmpty() || now - systemTextAt_ >= std::chrono::milliseconds(200)) {
        systemText_ = system_.toString(clock_(), QLocale::ShortFormat);
        systemTextAt_ = now;
    }
    return systemText_;
}

BandRun::BandRun(const ReportLayout& layout, const RecordSource& records, const BandFiller& filler,
                 const PageGeometry& geometry)
    : printIfEmpty_(layout.printIfEmpty), cursor_(records.read()), filler_(filler),
      flow_(geometry) {}

bool BandRun::advance(BandPlace& place) {
    // Once the cursor reports its end, next() is not called on it again.
    if (exhausted_)
        return false;
    atRecord_ = cursor_->next();
    if (atRecord_) {
        ++records_;
    } else {
        exhausted_ = true;
        // The end yields one extra band only when nothing was placed and the layout prints if
        // empty; that band has atRecord_ false.
        if (banded_ || !printIfEmpty_)
            return false;
    }
    banded_ = true;
    place = flow_.next();
    return true;
}

void BandRun::fill(std::vector<QString>& texts) const {
    try {
        filler_.fill(atRecord_ ? cursor_.get() : nullptr, texts);
    } catch (const std::exception& e) {
        // Without a record there is no number to name, so the error passes through unchanged.
        // Otherwise records_ is the 1-based number of the current record.
        if (!atRecord_)
            throw;
        throw shell::Error(messages::recordCannotBePrinted(records_, QString::fromUtf8(e.what())));
    }
}

} // namespace bingo::report
