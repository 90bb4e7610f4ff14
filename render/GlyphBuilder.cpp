#include "render/GlyphBuilder.h"

#include <QByteArray>
#include <QFont>
#include <QPainterPathStroker>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace orvalde {

namespace {

// The longest run of chords one curve is cut into, whatever its size.
constexpr int kMaxChordsPerCurve = 64;

void AppendCubic(OutlineContour& contour, QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tolerance) {
    // A cubic cut into n equal steps of its parameter strays at most 3/4 * max|second difference| / n^2.
    const QPointF d1 = p0 - 2.0 * p1 + p2;
    const QPointF d2 = p1 - 2.0 * p2 + p3;
    const double bend = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    const double wanted = tolerance > 0.0 ? std::ceil(std::sqrt(0.75 * bend / tolerance)) : kMaxChordsPerCurve;
    const int n = std::clamp(static_cast<int>(wanted), 1, kMaxChordsPerCurve);
    for (int k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k) / n;
        const double s = 1.0 - t;
        const QPointF p = s * s * s * p0 + 3.0 * s * s * t * p1 + 3.0 * s * t * t * p2 + t * t * t * p3;
        contour.push_back({p.x(), p.y()});
    }
}

// Codes 0-31 and 127-159 are controls in Latin-1: they neither draw nor advance.
bool IsControlCode(uint8_t code) { return code < 32 || (code >= 127 && code < 160); }

void Shift(std::vector<OutlineContour>& contours, double dx) {
    for (OutlineContour& contour : contours)
        for (OutlinePoint& p : contour) p.x += dx;
}

// The outline widened on every side by half the bold widening, and moved right by as much.
std::vector<OutlineContour> SyntheticBold(const QPainterPath& outline, std::vector<OutlineContour> contours) {
    // Qt's stroker works to fixed absolute tolerances, so it strokes the em scaled up to thousandths.
    constexpr double kWork = 1000.0;
    const QPainterPath work = QTransform::fromScale(kWork, kWork).map(outline);
    QPainterPathStroker stroker;
    stroker.setWidth(kSyntheticBoldWidening * kWork);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath band = QTransform::fromScale(1.0 / kWork, 1.0 / kWork).map(stroker.createStroke(work));

    // Each part resolved on its own encloses with winding one at most, so the nonzero fill of both is their union.
    std::vector<OutlineContour> united = BoundaryLoops(contours);
    for (OutlineContour& loop : BoundaryLoops(FlattenPath(band, kGlyphFlatness))) united.push_back(std::move(loop));
    Shift(united, kSyntheticBoldWidening / 2.0);
    return united;
}

Glyph BuildGlyph(const QRawFont& raw, bool syntheticBold, float extrusion, uint8_t code) {
    Glyph glyph;
    if (IsControlCode(code) || !raw.isValid()) return glyph;
    const QList<quint32> indexes = raw.glyphIndexesForString(QString(QChar(static_cast<char16_t>(code))));
    if (indexes.isEmpty()) return glyph;

    const double em = raw.pixelSize();
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
    if (!advances.isEmpty()) glyph.advance = static_cast<float>(advances.front().x() / em);

    // Qt's outlines run y down from the baseline; the scene's run y up.
    const QPainterPath outline = QTransform::fromScale(1.0 / em, -1.0 / em).map(raw.pathForGlyph(indexes.front()));
    std::vector<OutlineContour> contours = FlattenPath(outline, kGlyphFlatness);
    if (syntheticBold) {
        glyph.advance += static_cast<float>(kSyntheticBoldWidening);
        if (!contours.empty()) contours = SyntheticBold(outline, std::move(contours));
    }

    glyph.mesh = TessellateOutline(contours, extrusion);
    glyph.hasInk = !glyph.mesh.Empty();
    if (glyph.hasInk) {
        const auto [low, high] = std::minmax_element(
            glyph.mesh.vertices.begin(), glyph.mesh.vertices.end(),
            [](const MeshVertex& a, const MeshVertex& b) { return a.position.y < b.position.y; });
        glyph.bottom = low->position.y;
        glyph.top = high->position.y;
    }
    return glyph;
}

// QFont resolves the name as the system does, falling back to its substitute for a missing face.
QRawFont RawFace(const std::string& fontName, bool bold) {
    QFont font(QString::fromStdString(fontName));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    return QRawFont::fromFont(font);
}

// The weight the face file was drawn at, not the one asked for; 400 when the file does not say.
int DesignWeight(const QRawFont& raw) {
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() < 6) return QFont::Normal;
    return (static_cast<uint8_t>(os2[4]) << 8) | static_cast<uint8_t>(os2[5]);
}

}  // namespace

std::vector<OutlineContour> FlattenPath(const QPainterPath& path, double tolerance) {
    std::vector<OutlineContour> contours;
    QPointF pen;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF at(e.x, e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            contours.emplace_back();
            contours.back().push_back({at.x(), at.y()});
            break;
        case QPainterPath::LineToElement:
            if (contours.empty()) contours.emplace_back();
            contours.back().push_back({at.x(), at.y()});
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 >= count) break;
            if (contours.empty()) contours.emplace_back();
            AppendCubic(contours.back(), pen, at, path.elementAt(i + 1), path.elementAt(i + 2), tolerance);
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;  // consumed with the curve it belongs to
        }
        const QPainterPath::Element last = path.elementAt(i);
        pen = QPointF(last.x, last.y);
    }
    std::erase_if(contours, [](const OutlineContour& c) { return c.size() < 3; });
    return contours;
}

OutlineGlyphSource::OutlineGlyphSource() = default;
OutlineGlyphSource::~OutlineGlyphSource() = default;

const OutlineGlyphSource::Face& OutlineGlyphSource::FaceFor(const std::string& fontName, bool bold) {
    auto [it, added] = faces_.try_emplace({fontName, bold});
    if (!added) return it->second;
    Face& face = it->second;
    face.raw = RawFace(fontName, bold);
    // Qt may or may not embolden a face that has no bold of its own; making it here looks the same everywhere.
    if (bold && face.raw.isValid() && DesignWeight(face.raw) < QFont::DemiBold) {
        face.raw = RawFace(fontName, false);
        face.syntheticBold = true;
    }
    // At one pixel per font unit the outlines and advances come out exactly as designed.
    if (face.raw.isValid()) face.raw.setPixelSize(face.raw.unitsPerEm());
    return face;
}

const Glyph& OutlineGlyphSource::GlyphFor(const std::string& fontName, bool bold, float extrusion, uint8_t code) {
    if (!(extrusion > 0.f)) extrusion = 0.f;
    std::unique_ptr<Glyph>& slot = glyphSets_[{fontName, bold, extrusion}][code];
    if (!slot) {
        const Face& face = FaceFor(fontName, bold);
        slot = std::make_unique<Glyph>(BuildGlyph(face.raw, face.syntheticBold, extrusion, code));
    }
    return *slot;
}

}  // namespace orvalde
