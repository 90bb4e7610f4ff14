#include "scene/SpaceText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace orvalde {
namespace {

constexpr float kTol = 1e-5f;

struct GlyphMetrics {
    uint8_t code;
    float advance;
    float top;
    float bottom;
    bool hasInk;
};

// A small typeface with round numbers; every inked glyph is a box filling its advance from bottom to top.
const GlyphMetrics kTypeface[] = {
    {'A', 0.6f, 0.7f, 0.f, true},
    {'T', 0.8f, 0.9f, 0.f, true},
    {'g', 0.5f, 0.5f, -0.2f, true},
    {'^', 0.4f, 0.9f, 0.5f, true},   // all ink above the baseline
    {',', 0.3f, -0.05f, -0.2f, true},  // all ink below it
    {' ', 0.25f, 0.f, 0.f, false},
};
const GlyphMetrics kOtherCode = {0, 0.5f, 0.6f, 0.f, true};

Mesh BoxMesh(float width, float bottom, float top, float depth) {
    Mesh mesh;
    for (float z : {0.f, -depth}) {
        for (auto [x, y] : {std::pair{0.f, bottom}, {width, bottom}, {width, top}, {0.f, top}}) {
            MeshVertex v;
            v.position = {x, y, z};
            v.normal = {0.f, 0.f, z == 0.f ? 1.f : -1.f};
            mesh.vertices.push_back(v);
        }
    }
    mesh.indices = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6};
    return mesh;
}

// Glyphs with known metrics, recording what the text asks for.
class FakeGlyphs : public GlyphSource {
public:
    struct Request {
        std::string fontName;
        bool bold;
        float extrusion;
        uint8_t code;
    };

    const Glyph& GlyphFor(const std::string& fontName, bool bold, float extrusion, uint8_t code) override {
        requests.push_back({fontName, bold, extrusion, code});
        auto [it, added] = glyphs_.try_emplace({extrusion, code});
        if (added) it->second = Make(extrusion, code);
        return it->second;
    }

    static const GlyphMetrics& MetricsOf(uint8_t code) {
        for (const GlyphMetrics& m : kTypeface)
            if (m.code == code) return m;
        return kOtherCode;
    }

    std::vector<Request> requests;

private:
    static Glyph Make(float extrusion, uint8_t code) {
        const GlyphMetrics& m = MetricsOf(code);
        Glyph g;
        g.advance = m.advance;
        g.top = m.top;
        g.bottom = m.bottom;
        g.hasInk = m.hasInk;
        if (m.hasInk) g.mesh = BoxMesh(m.advance, m.bottom, m.top, extrusion);
        return g;
    }

    std::map<std::pair<float, uint8_t>, Glyph> glyphs_;
};

std::vector<const Glyph*> GlyphsOf(FakeGlyphs& source, const std::string& text) {
    std::vector<const Glyph*> glyphs;
    for (char c : text) glyphs.push_back(&source.GlyphFor("Face", false, 0.f, static_cast<uint8_t>(c)));
    return glyphs;
}

struct Bounds {
    float minX, maxX, minY, maxY, minZ, maxZ;
};

Bounds BoundsOf(const Mesh& mesh) {
    Bounds b{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
    for (const MeshVertex& v : mesh.vertices) {
        b.minX = std::min(b.minX, v.position.x);
        b.maxX = std::max(b.maxX, v.position.x);
        b.minY = std::min(b.minY, v.position.y);
        b.maxY = std::max(b.maxY, v.position.y);
        b.minZ = std::min(b.minZ, v.position.z);
        b.maxZ = std::max(b.maxZ, v.position.z);
    }
    return b;
}

// A scene with the fake glyphs and one text in it.
struct TextFixture : ::testing::Test {
    TextFixture() { scene.SetGlyphSource(&glyphs); }
    FakeGlyphs glyphs;
    TGLScene scene;
    TGLSpaceText& text = scene.Objects().NewChild<TGLSpaceText>();
};

struct PlaceCase {
    const char* name;
    const char* text;
    float textHeight;
    HorzAdjust horz;
    VertAdjust vert;
    TextPlacement expected;  // width, top, bottom, moveX, moveY, scale
};

const PlaceCase kPlaceCases[] = {
    {"left on the baseline keeps the glyphs where they are", "AgT", 0.f, HorzAdjust::haLeft, VertAdjust::vaBaseLine,
     {1.9f, 0.9f, -0.2f, 0.f, 0.f, 1.f}},
    {"the tallest glyph reaches the text height", "AgT", 1.8f, HorzAdjust::haLeft, VertAdjust::vaBaseLine,
     {1.9f, 0.9f, -0.2f, 0.f, 0.f, 2.f}},
    {"centring moves by half the width and half of top plus bottom", "AgT", 1.8f, HorzAdjust::haCenter,
     VertAdjust::vaCenter, {1.9f, 0.9f, -0.2f, -0.95f, -0.35f, 2.f}},
    {"centred across only", "AT", 0.f, HorzAdjust::haCenter, VertAdjust::vaBaseLine,
     {1.4f, 0.9f, 0.f, -0.7f, 0.f, 1.f}},
    {"centred up and down only", "gA", 0.f, HorzAdjust::haLeft, VertAdjust::vaCenter,
     {1.1f, 0.7f, -0.2f, 0.f, -0.25f, 1.f}},
    {"ink all above the baseline still counts the bottom from it", "^", 0.f, HorzAdjust::haLeft, VertAdjust::vaCenter,
     {0.4f, 0.9f, 0.f, 0.f, -0.45f, 1.f}},
    {"ink all below the baseline still counts the top from it", ",", 1.f, HorzAdjust::haLeft, VertAdjust::vaCenter,
     {0.3f, 0.f, -0.2f, 0.f, 0.1f, 1.f}},
    {"spaces advance but are not stretched to a height", "  ", 5.f, HorzAdjust::haCenter, VertAdjust::vaCenter,
     {0.5f, 0.f, 0.f, -0.25f, 0.f, 1.f}},
    {"a negative height stretches by its ratio too", "T", -0.45f, HorzAdjust::haLeft, VertAdjust::vaBaseLine,
     {0.8f, 0.9f, 0.f, 0.f, 0.f, -0.5f}},
    {"nothing to place", "", 2.f, HorzAdjust::haCenter, VertAdjust::vaCenter, {0.f, 0.f, 0.f, 0.f, 0.f, 1.f}},
};

TEST(TextPlacement, MetricsAndAdjustFollowTheGlyphs) {
    FakeGlyphs source;
    for (const PlaceCase& c : kPlaceCases) {
        SCOPED_TRACE(c.name);
        const std::vector<const Glyph*> glyphs = GlyphsOf(source, c.text);
        const TextPlacement p = PlaceText(glyphs, c.textHeight, c.horz, c.vert);
        EXPECT_NEAR(p.width, c.expected.width, kTol);
        EXPECT_NEAR(p.top, c.expected.top, kTol);
        EXPECT_NEAR(p.bottom, c.expected.bottom, kTol);
        EXPECT_NEAR(p.moveX, c.expected.moveX, kTol);
        EXPECT_NEAR(p.moveY, c.expected.moveY, kTol);
        EXPECT_NEAR(p.scale, c.expected.scale, kTol);
    }
}

struct DrawnCase {
    const char* name;
    const char* text;
    float textHeight;
    HorzAdjust horz;
    VertAdjust vert;
    Bounds expected;
};

// Every case is extruded 0.5 deep, which no text height may stretch.
const DrawnCase kDrawnCases[] = {
    {"left on the baseline", "AT", 0.f, HorzAdjust::haLeft, VertAdjust::vaBaseLine, {0.f, 1.4f, 0.f, 0.9f, -0.5f, 0.f}},
    {"stretched from the origin", "AT", 1.8f, HorzAdjust::haLeft, VertAdjust::vaBaseLine,
     {0.f, 2.8f, 0.f, 1.8f, -0.5f, 0.f}},
    {"centred both ways", "gA", 0.f, HorzAdjust::haCenter, VertAdjust::vaCenter,
     {-0.55f, 0.55f, -0.45f, 0.45f, -0.5f, 0.f}},
    {"centred, then stretched about the centre", "gA", 1.4f, HorzAdjust::haCenter, VertAdjust::vaCenter,
     {-1.1f, 1.1f, -0.9f, 0.9f, -0.5f, 0.f}},
    {"centred across and shrunk onto the baseline", "AT", 0.45f, HorzAdjust::haCenter, VertAdjust::vaBaseLine,
     {-0.35f, 0.35f, 0.f, 0.45f, -0.5f, 0.f}},
    {"a space keeps its advance between glyphs", "A A", 0.f, HorzAdjust::haLeft, VertAdjust::vaBaseLine,
     {0.f, 1.45f, 0.f, 0.7f, -0.5f, 0.f}},
};

TEST_F(TextFixture, DrawnTextLiesWhereItsAdjustPutsIt) {
    for (const DrawnCase& c : kDrawnCases) {
        SCOPED_TRACE(c.name);
        text.SetExtrusion(0.5f);
        text.SetTextHeight(c.textHeight);
        text.SetAdjust(c.horz, c.vert);
        text.SetText(c.text);
        const Mesh* mesh = text.Geometry();
        ASSERT_NE(mesh, nullptr);
        const Bounds b = BoundsOf(*mesh);
        EXPECT_NEAR(b.minX, c.expected.minX, kTol);
        EXPECT_NEAR(b.maxX, c.expected.maxX, kTol);
        EXPECT_NEAR(b.minY, c.expected.minY, kTol);
        EXPECT_NEAR(b.maxY, c.expected.maxY, kTol);
        EXPECT_NEAR(b.minZ, c.expected.minZ, kTol);
        EXPECT_NEAR(b.maxZ, c.expected.maxZ, kTol);
    }
}

struct NothingCase {
    const char* name;
    const char* text;
    float textHeight;
};

const NothingCase kNothingCases[] = {
    {"empty text", "", 0.f},
    {"empty text with a height", "", 1.f},
    {"spaces only, stretched to a height", "   ", 1.f},
};

TEST_F(TextFixture, TextsWithoutInkDrawNothing) {
    for (const NothingCase& c : kNothingCases) {
        SCOPED_TRACE(c.name);
        text.SetTextHeight(c.textHeight);
        text.SetText(c.text);
        EXPECT_EQ(text.Geometry(), nullptr);
    }
}

TEST(SpaceText, DrawsOnceItsSceneHasGlyphs) {
    TGLScene scene;
    auto& text = scene.Objects().NewChild<TGLSpaceText>();
    text.SetText("A");
    EXPECT_EQ(text.Geometry(), nullptr);
    FakeGlyphs glyphs;
    scene.SetGlyphSource(&glyphs);
    EXPECT_NE(text.Geometry(), nullptr);
}

TEST_F(TextFixture, GlyphsComeFromTheNamedFaceStyleAndDepth) {
    text.SetFontName("Jokerman");
    text.SetFontStyle(FontStyle::fsBold);
    text.SetExtrusion(0.5f);
    text.SetText("A\xE9");
    ASSERT_NE(text.Geometry(), nullptr);
    ASSERT_FALSE(glyphs.requests.empty());
    for (const FakeGlyphs::Request& r : glyphs.requests) {
        EXPECT_EQ(r.fontName, "Jokerman");
        EXPECT_TRUE(r.bold);
        EXPECT_EQ(r.extrusion, 0.5f);
    }
    // Codes are bytes of Latin-1, so letters past 127 are not negative.
    EXPECT_EQ(glyphs.requests.back().code, 0xE9);
}

TEST_F(TextFixture, ExtrusionIsNeverNegative) {
    text.SetExtrusion(-0.5f);
    EXPECT_EQ(text.Extrusion(), 0.f);
    text.SetText("A");
    ASSERT_NE(text.Geometry(), nullptr);
    EXPECT_EQ(BoundsOf(*text.Geometry()).minZ, 0.f);
}

struct ChangeCase {
    const char* name;
    std::function<void(TGLSpaceText&)> change;
};

// Each changes one property of a text holding "AT" with the values of a new object.
const ChangeCase kChangeCases[] = {
    {"text", [](TGLSpaceText& t) { t.SetText("TA"); }},
    {"text height", [](TGLSpaceText& t) { t.SetTextHeight(1.f); }},
    {"extrusion", [](TGLSpaceText& t) { t.SetExtrusion(0.5f); }},
    {"horizontal adjust", [](TGLSpaceText& t) { t.SetAdjust(HorzAdjust::haCenter, VertAdjust::vaBaseLine); }},
    {"vertical adjust", [](TGLSpaceText& t) { t.SetAdjust(HorzAdjust::haLeft, VertAdjust::vaCenter); }},
    {"font name", [](TGLSpaceText& t) { t.SetFontName("Jokerman"); }},
    {"font style", [](TGLSpaceText& t) { t.SetFontStyle(FontStyle::fsBold); }},
};

TEST_F(TextFixture, APropertyChangeRebuildsAndChangesTheShapeKey) {
    text.SetText("AT");
    const std::string newKey = text.ShapeKey();
    for (const ChangeCase& c : kChangeCases) {
        SCOPED_TRACE(c.name);
        TGLSpaceText& other = scene.Objects().NewChild<TGLSpaceText>();
        other.SetText("AT");
        ASSERT_EQ(other.ShapeKey(), newKey);
        ASSERT_NE(other.Geometry(), nullptr);
        const uint64_t built = other.GeometryRevision();

        c.change(other);
        EXPECT_NE(other.GeometryRevision(), built);
        EXPECT_NE(other.ShapeKey(), newKey);

        const uint64_t changed = other.GeometryRevision();
        c.change(other);
        EXPECT_EQ(other.GeometryRevision(), changed) << "setting the same value again";
    }
}

TEST_F(TextFixture, AnEqualTextChangesNothing) {
    text.SetText("AT");
    ASSERT_NE(text.Geometry(), nullptr);
    const uint64_t revision = text.GeometryRevision();
    const size_t asked = glyphs.requests.size();

    text.SetText(std::string("AT"));
    EXPECT_EQ(text.GeometryRevision(), revision);
    ASSERT_NE(text.Geometry(), nullptr);
    EXPECT_EQ(glyphs.requests.size(), asked) << "an unchanged text is not rebuilt";
}

TEST_F(TextFixture, ADifferentTextIsRebuiltWhenNextDrawn) {
    text.SetText("A");
    ASSERT_NE(text.Geometry(), nullptr);
    text.SetText("AT");
    const Mesh* mesh = text.Geometry();
    ASSERT_NE(mesh, nullptr);
    EXPECT_NEAR(BoundsOf(*mesh).maxX, 1.4f, kTol);
}

TEST(SpaceText, ShapeKeysTellApartFieldsThatRunTogether) {
    TGLScene scene;
    auto& a = scene.Objects().NewChild<TGLSpaceText>();
    auto& b = scene.Objects().NewChild<TGLSpaceText>();
    a.SetFontName("A|1");
    a.SetText("2");
    b.SetFontName("A");
    b.SetText("1|2");
    EXPECT_NE(a.ShapeKey(), b.ShapeKey());
}

TEST(SpaceText, PropertiesNameTheAdjustAndStyle) {
    TGLScene scene;
    auto& text = scene.Objects().NewChild<TGLSpaceText>();
    text.SetAdjust(HorzAdjust::haCenter, VertAdjust::vaCenter);
    text.SetFontStyle(FontStyle::fsBold);
    const PropertyList properties = text.Properties();
    auto valueOf = [&](const std::string& name) {
        for (const auto& [key, value] : properties)
            if (key == name) return value;
        return PropertyValue{};
    };
    EXPECT_EQ(valueOf("Adjust.Horz"), PropertyValue{std::string("haCenter")});
    EXPECT_EQ(valueOf("Adjust.Vert"), PropertyValue{std::string("vaCenter")});
    EXPECT_EQ(valueOf("Font.Style"), PropertyValue{std::string("fsBold")});
    EXPECT_EQ(valueOf("Font.Name"), PropertyValue{std::string("Arial")});
}

}  // namespace
}  // namespace orvalde
