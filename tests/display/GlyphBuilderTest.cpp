#include "render/GlyphBuilder.h"
#include "render/GlyphTessellator.h"
#include "scene/SpaceText.h"
#include "tests/support/MeshChecks.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

namespace orvalde {
namespace {

// The face the clock's own typeface is made from, or a face every system of ours carries.
QString TestFamily() {
    const QStringList families = QFontDatabase::families();
    return families.contains("Leckerli One") ? QStringLiteral("Leckerli One") : QStringLiteral("DejaVu Sans");
}

double TriangleArea(const Mesh& mesh, size_t t) {
    const Vec3f a = mesh.vertices[mesh.indices[3 * t]].position;
    const Vec3f b = mesh.vertices[mesh.indices[3 * t + 1]].position;
    const Vec3f c = mesh.vertices[mesh.indices[3 * t + 2]].position;
    return 0.5 * (double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x));
}

// How much a triangle's winding turns it toward the normal its first corner carries; negative faces inward.
double Facing(const Mesh& mesh, size_t t) {
    const Vec3f a = mesh.vertices[mesh.indices[3 * t]].position;
    const Vec3f b = mesh.vertices[mesh.indices[3 * t + 1]].position;
    const Vec3f c = mesh.vertices[mesh.indices[3 * t + 2]].position;
    const Vec3f n = mesh.vertices[mesh.indices[3 * t]].normal;
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    return (uy * vz - uz * vy) * n.x + (uz * vx - ux * vz) * n.y + (ux * vy - uy * vx) * n.z;
}

bool OnFront(const Mesh& mesh, size_t t) { return mesh.vertices[mesh.indices[3 * t]].normal.z > 0.5f; }

struct FaceSummary {
    size_t triangles = 0;
    double area = 0.0;
};

// The front face: its triangles and their area, counted counter-clockwise seen from +z.
FaceSummary FrontOf(const Mesh& mesh) {
    FaceSummary s;
    for (size_t t = 0; t < mesh.TriangleCount(); ++t) {
        if (!OnFront(mesh, t)) continue;
        ++s.triangles;
        s.area += TriangleArea(mesh, t);
    }
    return s;
}

OutlineContour Square(double x0, double y0, double size) {
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

std::vector<OutlineContour> Reversed(std::vector<OutlineContour> contours) {
    for (OutlineContour& c : contours) std::reverse(c.begin(), c.end());
    return contours;
}

struct OutlineCase {
    const char* name;
    std::vector<OutlineContour> contours;
    double area;
};

const std::vector<OutlineCase>& OutlineCases() {
    static const std::vector<OutlineCase> cases = {
        {"a square", {Square(0, 0, 1)}, 1.0},
        {"a square with a hole wound the other way", {Square(0, 0, 1), Reversed({Square(0.25, 0.25, 0.5)})[0]}, 0.75},
        {"two squares overlapping", {Square(0, 0, 1), Square(0.5, 0.5, 1)}, 1.75},
        {"a bow tie crossing itself", {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}}, 0.5},
        {"a closing point repeating the first", {{{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}}, 2.0},
    };
    return cases;
}

TEST(OutlineTessellation, EitherWindingFillsTheSameArea) {
    for (const OutlineCase& c : OutlineCases()) {
        SCOPED_TRACE(c.name);
        const FaceSummary drawn = FrontOf(TessellateOutline(c.contours, 0.f));
        const FaceSummary reversed = FrontOf(TessellateOutline(Reversed(c.contours), 0.f));
        EXPECT_NEAR(drawn.area, c.area, 1e-6);
        EXPECT_NEAR(reversed.area, c.area, 1e-6);
        EXPECT_EQ(drawn.triangles, reversed.triangles);
    }
}

TEST(OutlineTessellation, AnExtrudedOutlineIsAClosedSolidFacingOutward) {
    constexpr float kDepth = 0.5f;
    for (const OutlineCase& c : OutlineCases()) {
        SCOPED_TRACE(c.name);
        const Mesh mesh = TessellateOutline(Reversed(c.contours), kDepth);
        ASSERT_FALSE(mesh.Empty());
        EXPECT_TRUE(IsClosed(mesh));
        for (const MeshVertex& v : mesh.vertices) {
            EXPECT_TRUE(v.position.z == 0.f || v.position.z == -kDepth) << v.position.z;
        }
        // Counter-clockwise seen from outside: each triangle turns toward the normals it carries.
        for (size_t t = 0; t < mesh.TriangleCount(); ++t) EXPECT_GT(Facing(mesh, t), 0.0) << "triangle " << t;
        EXPECT_NEAR(FrontOf(mesh).area, c.area, 1e-6);
    }
}

TEST(OutlineTessellation, NoDepthGivesTheFrontFaceAlone) {
    const Mesh mesh = TessellateOutline({Square(0, 0, 1)}, 0.f);
    ASSERT_FALSE(mesh.Empty());
    for (size_t t = 0; t < mesh.TriangleCount(); ++t) EXPECT_TRUE(OnFront(mesh, t));
    for (const MeshVertex& v : mesh.vertices) EXPECT_EQ(v.position.z, 0.f);
}

TEST(OutlineTessellation, OutlinesWithoutAreaGiveNothing) {
    const std::vector<std::pair<const char*, std::vector<OutlineContour>>> cases = {
        {"no contours", {}},
        {"two points", {{{0, 0}, {1, 0}}}},
        {"points on a line", {{{0, 0}, {1, 0}, {2, 0}}}},
        {"a hole cancelling its outline", {Square(0, 0, 1), Reversed({Square(0, 0, 1)})[0]}},
    };
    for (const auto& [name, contours] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(TessellateOutline(contours, 1.f).Empty());
    }
}

TEST(OutlineFlattening, CurvesAreSmoothToTheToleranceAndNoFiner) {
    constexpr double kRadius = 0.35;  // about a digit's bowl, in em
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), kRadius, kRadius);
    const std::vector<OutlineContour> contours = FlattenPath(circle, kGlyphFlatness);
    ASSERT_EQ(contours.size(), 1u);
    const OutlineContour& ring = contours.front();
    double worst = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const OutlinePoint a = ring[i];
        const OutlinePoint b = ring[(i + 1) % ring.size()];
        EXPECT_NEAR(std::hypot(a.x, a.y), kRadius, 1e-4);  // Qt's cubics miss a true circle by 0.03 percent
        worst = std::max(worst, kRadius - std::hypot((a.x + b.x) / 2, (a.y + b.y) / 2));
    }
    EXPECT_LE(worst, kGlyphFlatness);
    EXPECT_GE(worst, kGlyphFlatness / 4) << "finer than the tolerance asks for";
    // The fewest chords that keep within the tolerance, and room for the cubics' uneven spacing.
    const double fewest = std::numbers::pi / std::acos(1.0 - kGlyphFlatness / kRadius);
    EXPECT_LE(static_cast<double>(ring.size()), 2.0 * fewest);
}

// Ink and advance of a text as the typeface itself gives them, at one em per unit.
struct TypefaceText {
    double width = 0.0;
    double inkLeft = 0.0;
    double inkRight = 0.0;
    double inkTop = 0.0;
    double inkBottom = 0.0;
};

TypefaceText MeasureWithQt(const QString& family, const QString& text) {
    QRawFont raw = QRawFont::fromFont(QFont(family));
    raw.setPixelSize(raw.unitsPerEm());
    const double em = raw.unitsPerEm();
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    TypefaceText m;
    m.inkLeft = 1e9;
    m.inkRight = -1e9;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QRectF ink = raw.pathForGlyph(glyphs[i]).boundingRect();  // y down
        m.inkLeft = std::min(m.inkLeft, m.width + ink.left() / em);
        m.inkRight = std::max(m.inkRight, m.width + ink.right() / em);
        m.inkTop = std::max(m.inkTop, -ink.top() / em);
        m.inkBottom = std::min(m.inkBottom, -ink.bottom() / em);
        m.width += advances[i].x() / em;
    }
    return m;
}

struct Extent {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f;
};

Extent ExtentOf(const Mesh& mesh) {
    Extent e;
    for (const MeshVertex& v : mesh.vertices) {
        e.minX = std::min(e.minX, v.position.x);
        e.maxX = std::max(e.maxX, v.position.x);
        e.minY = std::min(e.minY, v.position.y);
        e.maxY = std::max(e.maxY, v.position.y);
        e.minZ = std::min(e.minZ, v.position.z);
        e.maxZ = std::max(e.maxZ, v.position.z);
    }
    return e;
}

struct TextMetricsCase {
    const char* name;
    HorzAdjust horz;
    VertAdjust vert;
};

const TextMetricsCase kTextMetricsCases[] = {
    {"from the pen origin on the baseline", HorzAdjust::haLeft, VertAdjust::vaBaseLine},
    {"centred on the advance and the ink", HorzAdjust::haCenter, VertAdjust::vaCenter},
};

TEST(OutlineText, FourDigitsOneUnitHighKeepTheTypefaceMetrics) {
    const QString family = TestFamily();
    const TypefaceText qt = MeasureWithQt(family, "2024");
    // Chords lie on the curves, so ink found by flattening falls short of the true ink by the tolerance at most.
    const double scale = 1.0 / qt.inkTop;
    const double tol = 1.5 * kGlyphFlatness * scale;

    OutlineGlyphSource glyphs;
    TGLScene scene;
    scene.SetGlyphSource(&glyphs);
    for (const TextMetricsCase& c : kTextMetricsCases) {
        SCOPED_TRACE(c.name);
        auto& text = scene.Objects().NewChild<TGLSpaceText>();
        text.SetFontName(family.toStdString());
        text.SetTextHeight(1.f);
        text.SetExtrusion(0.5f);
        text.SetAdjust(c.horz, c.vert);
        text.SetText("2024");
        const Mesh* mesh = text.Geometry();
        ASSERT_NE(mesh, nullptr);
        const Extent e = ExtentOf(*mesh);
        const bool centred = c.horz == HorzAdjust::haCenter;
        const double moveX = centred ? -qt.width / 2 : 0.0;
        EXPECT_NEAR(e.minX, (qt.inkLeft + moveX) * scale, tol);
        EXPECT_NEAR(e.maxX, (qt.inkRight + moveX) * scale, tol);
        if (centred) {
            EXPECT_NEAR(e.minY + e.maxY, 0.f, 1e-5f);
            EXPECT_NEAR(e.maxY - e.minY, (qt.inkTop - qt.inkBottom) * scale, 2 * tol);
        } else {
            EXPECT_NEAR(e.maxY, 1.f, 1e-5f);
            EXPECT_NEAR(e.minY, qt.inkBottom * scale, tol);
        }
        EXPECT_FLOAT_EQ(e.minZ, -0.5f);
        EXPECT_FLOAT_EQ(e.maxZ, 0.f);
    }
}

TEST(OutlineText, GlyphsOfTheTypefaceAreClosedSolidsFacingOutward) {
    const std::string family = TestFamily().toStdString();
    OutlineGlyphSource glyphs;
    for (bool bold : {false, true}) {
        for (char code : std::string("0123456789*AB")) {
            SCOPED_TRACE(std::string(1, code) + (bold ? " bold" : " regular"));
            const Glyph& glyph = glyphs.GlyphFor(family, bold, 0.5f, static_cast<uint8_t>(code));
            ASSERT_TRUE(glyph.hasInk);
            EXPECT_TRUE(IsClosed(glyph.mesh));
            const Extent e = ExtentOf(glyph.mesh);
            EXPECT_EQ(e.minZ, -0.5f);
            EXPECT_EQ(e.maxZ, 0.f);
            EXPECT_EQ(e.maxY, glyph.top);
            EXPECT_EQ(e.minY, glyph.bottom);
            EXPECT_GT(glyph.advance, 0.f);
            // Slivers without area may stay to keep edges matched, but none may face inward.
            double facingArea = 0.0;
            for (size_t t = 0; t < glyph.mesh.TriangleCount(); ++t) {
                const double facing = Facing(glyph.mesh, t);
                ASSERT_GE(facing, 0.0) << "triangle " << t;
                facingArea += facing;
            }
            EXPECT_GT(facingArea, 0.0);
        }
    }
}

TEST(OutlineText, AGlyphOutlineWoundTheOtherWayGivesTheSameFace) {
    QRawFont raw = QRawFont::fromFont(QFont(TestFamily()));
    raw.setPixelSize(raw.unitsPerEm());
    for (char code : std::string("08&")) {
        SCOPED_TRACE(std::string(1, code));
        const QList<quint32> index = raw.glyphIndexesForString(QString(QChar(code)));
        ASSERT_EQ(index.size(), 1);
        const std::vector<OutlineContour> contours = FlattenPath(raw.pathForGlyph(index.front()), 1.0);
        const FaceSummary drawn = FrontOf(TessellateOutline(contours, 0.f));
        const FaceSummary reversed = FrontOf(TessellateOutline(Reversed(contours), 0.f));
        EXPECT_GT(drawn.area, 0.0);
        EXPECT_EQ(drawn.triangles, reversed.triangles);
        EXPECT_NEAR(drawn.area, reversed.area, 1e-6 * drawn.area);
    }
}

TEST(OutlineText, BlankAndControlCodesDrawNothing) {
    const std::string family = TestFamily().toStdString();
    OutlineGlyphSource glyphs;
    const Glyph& space = glyphs.GlyphFor(family, false, 1.f, ' ');
    EXPECT_FALSE(space.hasInk);
    EXPECT_TRUE(space.mesh.Empty());
    EXPECT_GT(space.advance, 0.f);
    for (uint8_t code : {uint8_t{0}, uint8_t{'\n'}, uint8_t{127}, uint8_t{0x9F}}) {
        SCOPED_TRACE(int(code));
        const Glyph& control = glyphs.GlyphFor(family, false, 1.f, code);
        EXPECT_FALSE(control.hasInk);
        EXPECT_EQ(control.advance, 0.f);
    }
}

TEST(OutlineText, GlyphsAreBuiltOncePerFaceStyleAndDepth) {
    const std::string family = TestFamily().toStdString();
    OutlineGlyphSource glyphs;
    const Glyph& first = glyphs.GlyphFor(family, false, 0.5f, '7');
    EXPECT_EQ(&glyphs.GlyphFor(family, false, 0.5f, '7'), &first);
    const Glyph& deeper = glyphs.GlyphFor(family, false, 1.f, '7');
    EXPECT_NE(&deeper, &first);
    EXPECT_EQ(ExtentOf(deeper.mesh).minZ, -1.f);
    EXPECT_EQ(&glyphs.GlyphFor(family, false, 0.5f, '7'), &first) << "a later set leaves earlier glyphs in place";
}

TEST(OutlineText, BoldIsHeavierThanRegular) {
    const std::string family = TestFamily().toStdString();
    OutlineGlyphSource glyphs;
    const Glyph& regular = glyphs.GlyphFor(family, false, 0.f, '8');
    const Glyph& bold = glyphs.GlyphFor(family, true, 0.f, '8');
    EXPECT_GT(FrontOf(bold.mesh).area, 1.05 * FrontOf(regular.mesh).area);
    EXPECT_GE(bold.advance, regular.advance);
}

TEST(OutlineText, AMissingFaceFallsBackToTheSystemsSubstitute) {
    OutlineGlyphSource glyphs;
    const Glyph& glyph = glyphs.GlyphFor("No Such Face At All", false, 0.5f, '5');
    EXPECT_TRUE(glyph.hasInk);
    EXPECT_GT(glyph.top, 0.5f);
    EXPECT_LT(glyph.top, 1.f);
}

}  // namespace
}  // namespace orvalde
