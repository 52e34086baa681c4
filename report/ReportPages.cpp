/*
 * Lays a report's records out into bands, either a chunk per turn of the event loop or all at
 * once, and keeps each band's place and its varying texts in compact form so that pages are
 * painted on demand. start() opens a BandRun and queues layOutChunk(), which calls layOutNext()
 * until its time budget is spent and then queues itself again; layOutAll() calls layOutNext() in a
 * loop instead. Each band goes through keep(), which stores its place and one text id per varying
 * component. finish() ends the complete and failed paths and drops the run; paintPage() rebuilds
 * each band's texts through textsOf().
 */
#include "report/ReportPages.h"

#include "report/BandPainter.h"

#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <stdexcept>

namespace bingo::report {
namespace {

// Records laid out per check of the clock, and the time one turn of the event loop may take.
constexpr std::int64_t RecordsPerCheck = 32;
constexpr qint64 ChunkMilliseconds = 8;
// Caps the reservation in start(): a huge record count reserves at most a million bands, and that
// many times slots_ text ids.
constexpr std::int64_t MaxReserved = 1'000'000;

} // namespace

ReportPages::ReportPages(std::shared_ptr<const ReportLayout> layout, const RecordSource& records,
                         PrintHandlers handlers, QObject* parent)
    : ReportPages(layout, records, std::move(handlers), layout->orientation) {
    // Set here because the delegated constructor takes no parent.
    setParent(parent);
}

ReportPages::ReportPages(std::shared_ptr<const ReportLayout> layout, const RecordSource& records,
                         PrintHandlers handlers, QPageLayout::Orientation orientation)
    : layout_(std::move(layout)), records_(records), handlers_(std::move(handlers)),
      orientation_(orientation),
      geometry_(PageGeometry::of(*layout_, orientation == QPageLayout::Landscape)),
      filler_(std::make_unique<BandFiller>(*layout_, records_.fieldNames(), handlers_)),
      painter_(std::make_unique<BandPainter>(layout_)) {
    // Only components whose text can differ per band get a slot: data fields, system data and any
    // with an onPrint handler. For components [Label, DataField, Rectangle, SystemData] slotOf_
    // becomes [-1, 0, -1, 1] and slots_ 2.
    for (const Component& c : layout_->band.components) {
        const bool varies = c.kind == ComponentKind::DataField ||
                            c.kind == ComponentKind::SystemData || !c.onPrint.isEmpty();
        slotOf_.push_back(varies ? slots_++ : -1);
    }
}

ReportPages::~ReportPages() = default;

void ReportPages::setClock(Clock clock) {
    clock_ = clock;
    // Kept as well so that anew() hands the same clock to the fresh report.
    filler_->setClock(std::move(clock));
}

std::unique_ptr<ReportPages> ReportPages::anew(QPageLayout::Orientation orientation) const {
    auto pages = std::make_unique<ReportPages>(layout_, records_, handlers_, orientation);
    if (clock_)
        pages->setClock(clock_);
    return pages;
}

void ReportPages::start() {
    // A layout that is running, complete, failed or cancelled is never restarted here; anew()
    // gives one that can start.
    if (state_ != State::Idle)
        return;
    run_ = std::make_unique<BandRun>(*layout_, records_, *filler_, geometry_);
    expectedRecords_ = records_.recordCount();
    // Room for every band up front: growing by doubling would leave up to half of it unused.
    const auto bands =
        static_cast<std::size_t>(std::clamp<std::int64_t>(expectedRecords_, 1, MaxReserved));
    bands_.reserve(bands);
    bandTexts_.reserve(bands * static_cast<std::size_t>(slots_));
    state_ = State::LayingOut;
    // Queued, so that each chunk is one turn of the event loop; dropped if this object goes.
    QMetaObject::invokeMethod(this, &ReportPages::layOutChunk, Qt::QueuedConnection);
}

void ReportPages::layOutAll() {
    start();
    // Ends when layOutNext() sets Complete; an exception leaves the state Failed and passes out of
    // here.
    while (state_ == State::LayingOut)
        layOutNext(RecordsPerCheck);
}

void ReportPages::layOutNext(std::int64_t records) {
    try {
        BandPlace place;
        for (std::int64_t i = 0; i < records; ++i) {
            // No further band: the layout is complete.
            if (!run_->advance(place)) {
                finish(State::Complete);
                return;
            }
            run_->fill(scratch_);
            keep(place, scratch_);
        }
    } catch (const std::exception& e) {
        // The message is kept for failure() and failed() before the exception goes on.
        failure_ = QString::fromUtf8(e.what());
        finish(State::Failed);
        throw;
    } catch (...) {
        failure_ = QStringLiteral("?");
        finish(State::Failed);
        throw;
    }
}

void ReportPages::layOutChunk() {
    if (state_ != State::LayingOut)
        return;
    QElapsedTimer timer;
    timer.start();
    try {
        // The clock is read only between batches of RecordsPerCheck records, so a chunk can run
        // past its 8 ms by one batch.
        while (state_ == State::LayingOut && timer.elapsed() < ChunkMilliseconds)
            layOutNext(RecordsPerCheck);
    } catch (...) {
        // A slot of the event loop: the failure becomes the layout's state, told by failed().
        Q_EMIT pagesChanged();
        Q_EMIT failed(failure_);
        return;
    }
    // On completion finish() has already emitted pagesChanged() and completed(), so nothing more
    // is queued or emitted here.
    if (state_ == State::LayingOut) {
        QMetaObject::invokeMethod(this, &ReportPages::layOutChunk, Qt::QueuedConnection);
        Q_EMIT pagesChanged();
    }
}

void ReportPages::keep(const BandPlace& place, const std::vector<QString>& texts) {
    // Pages skipped by place.page receive the same first band as the next one, so they hold no
    // bands and paint blank.
    while (static_cast<int>(pageFirstBand_.size()) <= place.page)
        pageFirstBand_.push_back(static_cast<int>(bands_.size()));
    // Place values are stored as 16-bit tenths of a millimetre; A4's 2970 in height fits.
    bands_.push_back(Placed{place.page, static_cast<std::int16_t>(place.column),
                            static_cast<std::int16_t>(place.left),
                            static_cast<std::int16_t>(place.top)});
    // Ids go in component order, which is slot order, so a band's ids are its slots_ entries in
    // turn; a text already seen reuses its id and is stored once.
    for (std::size_t i = 0; i < slotOf_.size(); ++i) {
        if (slotOf_[i] < 0)
            continue;
        const QString& text = texts[i];
        auto found = textIds_.constFind(text);
        if (found == textIds_.cend()) {
            found = textIds_.insert(text, static_cast<std::uint32_t>(texts_.size()));
            texts_.push_back(text);
        }
        bandTexts_.push_back(*found);
    }
}

void ReportPages::finish(State state) {
    state_ = state;
    // Dropping the run releases the reading of the records.
    run_.reset();
    if (state == State::Complete) {
        Q_EMIT pagesChanged();
        Q_EMIT completed();
    }
}

void ReportPages::cancel() {
    if (state_ == State::Cancelled)
        return;
    // Cancels from any other state, even Complete; the pages go too, so pageCount() becomes 0.
    finish(State::Cancelled);
    // Assigning empty containers gives their memory back, which clear() would keep.
    bands_ = {};
    bandTexts_ = {};
    pageFirstBand_ = {};
    texts_ = {};
    textIds_.clear();
    Q_EMIT pagesChanged();
}

BandPlace ReportPages::bandPlace(int band) const {
    const Placed& b = bands_.at(static_cast<std::size_t>(band));
    return {b.page, b.column, b.left, b.top};
}

QString ReportPages::bandText(int band, const QString& componentName) const {
    const int component = layout_->componentIndex(componentName);
    if (component < 0)
        throw std::out_of_range("no component " + componentName.toStdString());
    std::vector<QString> texts;
    textsOf(band, texts);
    return texts[static_cast<std::size_t>(component)];
}

void ReportPages::textsOf(int band, std::vector<QString>& texts) const {
    const auto& components = layout_->band.components;
    texts.resize(components.size());
    // Band 3 with 2 slots has its ids from index 6.
    const std::size_t first = static_cast<std::size_t>(band) * static_cast<std::size_t>(slots_);
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (slotOf_[i] >= 0)
            texts[i] = texts_[bandTexts_.at(first + static_cast<std::size_t>(slotOf_[i]))];
        else if (components[i].kind == ComponentKind::Label)
            texts[i] = components[i].text;
        else
            texts[i].clear();
    }
}

int ReportPages::pageCount() const {
    return static_cast<int>(pageFirstBand_.size());
}

// Every page has the same size, set by orientation_.
QSizeF ReportPages::pageSizeMm(int) const {
    return layout_->paperSizeMm(orientation_);
}

int ReportPages::progressPercent() const {
    if (state_ == State::Complete)
        return 100;
    if (!run_ || expectedRecords_ <= 0)
        return 0;
    // Held at 99 until complete: 50 of 200 records gives 25.
    return static_cast<int>(std::min<std::int64_t>(99, run_->records() * 100 / expectedRecords_));
}

void ReportPages::paintPage(QPainter& p, int page, BandPainter& painter) const {
    if (page < 0 || page >= pageCount())
        return;
    const int first = pageFirstBand_[static_cast<std::size_t>(page)];
    // The last page runs to the last band.
    const int end =
        page + 1 < pageCount() ? pageFirstBand_[static_cast<std::size_t>(page) + 1] : bandCount();
    std::vector<QString> texts;
    painter.beginPage(Qt::white);
    for (int band = first; band < end; ++band) {
        textsOf(band, texts);
        const BandPlace place = bandPlace(band);
        // Tenths of a millimetre to millimetres: left 125 paints at 12.5 mm.
        painter.paint(p, QPointF(place.left / 10.0, place.top / 10.0), texts);
    }
}

QImage ReportPages::renderPage(int page, QSize pixelSize) const {
    QImage image(pixelSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A page out of range gives a blank white image of the requested size.
    if (image.isNull() || page < 0 || page >= pageCount())
        return image;
    const QSizeF paper = pageSizeMm(page);
    QPainter p(&image);
    // Each axis scales on its own: 840 pixels over 210 mm gives 4 pixels per millimetre.
    BandPainter::setUpPainter(p, pixelSize.width() / paper.width(),
                              pixelSize.height() / paper.height());
    paintPage(p, page, *painter_);
    return image;
}

} // namespace bingo::report
