/*
 * Turns a JSON report description into a ReportLayout, checking each value as it is read and
 * throwing shell::Error with a Traditional Chinese reason at the first one it cannot use. Small
 * typed readers (require, number, length, string, flag, color, font) each take an object, a key
 * and a "where" text naming the part of the description, so every message says where the problem
 * lies. component builds one band component from those readers. parseReportLayout walks the root,
 * paper, margins, band and components in that order, and loadCardSheetLayout registers the
 * library's resources before parsing the shipped layout from them.
 */
#include "report/ReportLayout.h"

#include "report/ReportMessages.h"
#include "shell/Error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <stdexcept>

// Resources of a static library are registered by hand, outside any namespace.
static void initLayoutResources() {
    Q_INIT_RESOURCE(ReportLayout);
}

namespace bingo::report {
namespace {

/// The layout cannot be used, for the reason problem.
shell::Error unusable(const QString& problem) {
    return shell::Error(messages::layoutUnusable(problem));
}

// A key set to null counts as present here; callers that take toObject() or toArray() of a value
// of another type get an empty one, so a later error names a key inside it instead.
QJsonValue require(const QJsonObject& object, const QString& key, const QString& where) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        throw unusable(messages::layoutMissingKey(where, key));
    return value;
}

// Any JSON number passes, integral or not; a quoted number such as "12" is a string and is
// refused.
qreal number(const QJsonObject& object, const QString& key, const QString& where) {
    const QJsonValue value = require(object, key, where);
    if (!value.isDouble())
        throw unusable(messages::layoutNotANumber(where, key));
    return value.toDouble();
}

// Zero passes; only values below zero are refused, so a zero width or margin is allowed here.
qreal length(const QJsonObject& object, const QString& key, const QString& where) {
    const qreal value = number(object, key, where);
    if (value < 0)
        throw unusable(messages::layoutNegative(where, key));
    return value;
}

QString string(const QJsonObject& object, const QString& key, const QString& where) {
    const QJsonValue value = require(object, key, where);
    if (!value.isString())
        throw unusable(messages::layoutNotText(where, key));
    return value.toString();
}

// An absent key gives otherwise, but a present key that is not true or false, null included,
// throws.
bool flag(const QJsonObject& object, const QString& key, bool otherwise, const QString& where) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return otherwise;
    if (!value.isBool())
        throw unusable(messages::layoutNotBoolean(where, key));
    return value.toBool();
}

// A value that is not a string reads as an empty string, which does not parse as a colour, so it
// throws rather than falling back to otherwise.
QColor color(const QJsonObject& object, const QString& key, QColor otherwise,
             const QString& where) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return otherwise;
    const QColor parsed = QColor::fromString(value.toString());
    if (!parsed.isValid())
        throw unusable(messages::layoutNotColour(where, key));
    return parsed;
}

// A given font object replaces the fallback whole: family and pointSize are required even when
// only the colour differs, and a missing colour becomes black, not the fallback's colour.
FontSpec font(const QJsonObject& object, const FontSpec& otherwise, const QString& where) {
    const QJsonValue value = object.value(QStringLiteral("font"));
    if (value.isUndefined())
        return otherwise;
    const QJsonObject fontObject = value.toObject();
    const QString fontWhere = messages::placeFontOf(where);
    FontSpec result;
    result.family = string(fontObject, QStringLiteral("family"), fontWhere);
    result.pointSize = number(fontObject, QStringLiteral("pointSize"), fontWhere);
    if (result.pointSize <= 0)
        throw unusable(messages::layoutNotPositive(fontWhere, QStringLiteral("pointSize")));
    result.color = color(fontObject, QStringLiteral("color"), Qt::black, fontWhere);
    return result;
}

// Names match exactly and case-sensitively, so "Label" or "data_field" is reported as unknown.
ComponentKind kind(const QString& name, const QString& where) {
    if (name == u"rectangle")
        return ComponentKind::Rectangle;
    if (name == u"dataField")
        return ComponentKind::DataField;
    if (name == u"label")
        return ComponentKind::Label;
    if (name == u"systemData")
        return ComponentKind::SystemData;
    throw unusable(messages::layoutUnknownKind(where, name));
}

// Absent or "left" gives Left; a non-string value reads as an empty string and is reported as an
// unknown alignment with an empty name.
TextAlignment alignment(const QJsonObject& object, const QString& where) {
    const QJsonValue value = object.value(QStringLiteral("alignment"));
    if (value.isUndefined() || value.toString() == u"left")
        return TextAlignment::Left;
    if (value.toString() == u"center")
        return TextAlignment::Center;
    if (value.toString() == u"right")
        return TextAlignment::Right;
    throw unusable(messages::layoutUnknownAlignment(where, value.toString()));
}

// index counts from 0. The name is read first, under the component's position (index + 1), because
// every later message names the component by that name.
Component component(const QJsonObject& object, const FontSpec& defaultFont, int index) {
    Component c;
    c.name = string(object, QStringLiteral("name"), messages::placeComponentNumber(index + 1));
    const QString where = messages::placeComponent(c.name);
    c.kind = kind(string(object, QStringLiteral("kind"), where), where);
    c.autoSize = flag(object, QStringLiteral("autoSize"), false, where);
    const qreal left = number(object, QStringLiteral("left"), where);
    const qreal top = number(object, QStringLiteral("top"), where);
    // An auto-sized box takes its size from its text; a stored size only fixes the edge
    // a right-aligned or centred text grows from.
    const auto extent = [&](const QString& key) {
        // With autoSize false the size is required; with autoSize true an absent size is 0 and a
        // present one is still checked. Example: autoSize true with width 30 and no height gives a
        // 30 x 0 box.
        return !c.autoSize || object.contains(key) ? length(object, key, where) : 0;
    };
    const qreal width = extent(QStringLiteral("width"));
    const qreal height = extent(QStringLiteral("height"));
    c.geometryMm = QRectF(left, top, width, height);
    // Rectangles return here, so text keys such as font or alignment on a rectangle are neither
    // read nor checked.
    if (c.kind == ComponentKind::Rectangle) {
        c.pen = color(object, QStringLiteral("pen"), Qt::black, where);
        c.brush = color(object, QStringLiteral("brush"), Qt::white, where);
        return c;
    }
    c.font = font(object, defaultFont, where);
    c.alignment = alignment(object, where);
    c.wordWrap = flag(object, QStringLiteral("wordWrap"), false, where);
    c.transparent = flag(object, QStringLiteral("transparent"), true, where);
    c.color = color(object, QStringLiteral("color"), Qt::white, where);
    // Optional: an absent or non-string onPrint gives an empty string, meaning no handler.
    c.onPrint = object.value(QStringLiteral("onPrint")).toString();
    if (c.kind == ComponentKind::DataField)
        c.field = string(object, QStringLiteral("field"), where);
    if (c.kind == ComponentKind::Label)
        c.text = string(object, QStringLiteral("text"), where);
    // toString with a default returns "dateTime" for an absent or non-string data, so only a
    // different string throws.
    if (c.kind == ComponentKind::SystemData &&
        object.value(QStringLiteral("data")).toString(QStringLiteral("dateTime")) != u"dateTime")
        throw unusable(messages::layoutOnlyDateTime(where));
    return c;
}

} // namespace

// Returns the first match, so with duplicate names it gives the earliest index; parseReportLayout
// relies on this to find duplicates.
int ReportLayout::componentIndex(const QString& componentName) const {
    for (std::size_t i = 0; i < band.components.size(); ++i)
        if (band.components[i].name == componentName)
            return static_cast<int>(i);
    return -1;
}

QSizeF ReportLayout::paperSizeMm(QPageLayout::Orientation turned) const {
    // paperMm is stored portrait; landscape swaps it, for example 210 x 297 becomes 297 x 210.
    return turned == QPageLayout::Landscape ? paperMm.transposed() : paperMm;
}

QPageSize ReportLayout::pageSize() const {
    // An exact match to a standard size gives that size with its standard name; any other size
    // becomes a custom size under paperName. Orientation is not applied here.
    const QPageSize named(QPageSize::id(paperMm, QPageSize::Millimeter, QPageSize::ExactMatch));
    if (named.isValid())
        return named;
    return QPageSize(paperMm, QPageSize::Millimeter, paperName);
}

ReportLayout parseReportLayout(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (document.isNull())
        throw unusable(messages::layoutNotJson(error.errorString(), error.offset));
    const QJsonObject root = document.object();
    const QString report = messages::placeReport();
    // Units are checked before anything else is read; a missing units key fails the same way.
    if (root.value(QStringLiteral("units")).toString() != u"mm")
        throw unusable(messages::layoutUnitsNotMm());

    ReportLayout layout;
    layout.name = string(root, QStringLiteral("name"), report);
    layout.title = string(root, QStringLiteral("title"), report);
    const QJsonObject paper = require(root, QStringLiteral("paper"), report).toObject();
    const QString paperWhere = messages::placePaper();
    layout.paperName = string(paper, QStringLiteral("name"), paperWhere);
    layout.paperMm = QSizeF(length(paper, QStringLiteral("width"), paperWhere),
                            length(paper, QStringLiteral("length"), paperWhere));
    const QString orientation = string(paper, QStringLiteral("orientation"), paperWhere);
    if (orientation != u"portrait" && orientation != u"landscape")
        throw unusable(messages::layoutBadOrientation());
    layout.orientation =
        orientation == u"landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QJsonObject margins = require(root, QStringLiteral("margins"), report).toObject();
    const QString marginWhere = messages::placeMargins();
    layout.marginsMm = QMarginsF(length(margins, QStringLiteral("left"), marginWhere),
                                 length(margins, QStringLiteral("top"), marginWhere),
                                 length(margins, QStringLiteral("right"), marginWhere),
                                 length(margins, QStringLiteral("bottom"), marginWhere));
    // The number is truncated toward zero, so 2.9 gives 2 columns and 0.5 gives 0, which is
    // refused.
    layout.columns = static_cast<int>(number(root, QStringLiteral("columns"), report));
    if (layout.columns < 1)
        throw unusable(messages::layoutNoColumn());
    layout.columnGapMm = length(root, QStringLiteral("columnGap"), report);
    layout.printIfEmpty = flag(root, QStringLiteral("printIfEmpty"), false, report);
    // The fallback is used only when the root has no font object; otherwise font() requires a full
    // font.
    FontSpec fallback{QStringLiteral("Arial"), 10, Qt::black};
    layout.defaultFont = font(root, fallback, report);

    const QJsonObject band = require(root, QStringLiteral("band"), report).toObject();
    const QString bandWhere = messages::placeBand();
    layout.band.name = string(band, QStringLiteral("name"), bandWhere);
    // An absent kind reads as an empty string and is refused like any kind other than "detail".
    if (band.value(QStringLiteral("kind")).toString() != u"detail")
        throw unusable(messages::layoutOnlyDetailBand());
    layout.band.sizeMm = QSizeF(length(band, QStringLiteral("width"), bandWhere),
                                length(band, QStringLiteral("height"), bandWhere));
    // isEmpty is true when either side is zero, so a band of zero width or height throws even
    // though length() allowed the zero.
    if (layout.band.sizeMm.isEmpty())
        throw unusable(messages::layoutBandWithoutSize());
    layout.band.color = color(band, QStringLiteral("color"), Qt::white, bandWhere);
    const QJsonArray components = require(band, QStringLiteral("components"), bandWhere).toArray();
    // Components keep their array order, which is the drawing order; the index only feeds the
    // message for a missing name.
    for (int i = 0; i < components.size(); ++i)
        layout.band.components.push_back(
            component(components[i].toObject(), layout.defaultFont, i));
    // Each component's first index by name must equal its own position; a later copy of a name
    // finds the earlier one and throws, naming it. This takes quadratic time in the number of
    // components.
    for (const Component& c : layout.band.components)
        if (layout.componentIndex(c.name) != &c - layout.band.components.data())
            throw unusable(messages::layoutDuplicateComponent(c.name));
    return layout;
}

std::shared_ptr<const ReportLayout> loadCardSheetLayout() {
    // Each call registers the resources and reads and parses the file afresh; the result is
    // immutable and shared by its holders.
    initLayoutResources();
    QFile file(QStringLiteral(":/report/qr1.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw unusable(messages::layoutResourceMissing(file.fileName()));
    return std::make_shared<const ReportLayout>(parseReportLayout(file.readAll()));
}

} // namespace bingo::report
