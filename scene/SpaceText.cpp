#include "scene/SpaceText.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace orvalde {

namespace {

const char* HorzName(HorzAdjust horz) { return horz == HorzAdjust::haCenter ? "haCenter" : "haLeft"; }
const char* VertName(VertAdjust vert) { return vert == VertAdjust::vaCenter ? "vaCenter" : "vaBaseLine"; }
const char* StyleName(FontStyle style) { return style == FontStyle::fsBold ? "fsBold" : "fsRegular"; }

// The shortest text that reads back as the same float, so equal keys mean equal values.
std::string FloatText(float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// Length first, so a name or text holding the separator cannot make two keys equal.
void AppendField(std::string& key, const std::string& field) {
    key += std::to_string(field.size());
    key += ':';
    key += field;
    key += '|';
}

}  // namespace

TextPlacement PlaceText(std::span<const Glyph* const> glyphs, float textHeight, HorzAdjust horz, VertAdjust vert) {
    TextPlacement p;
    for (const Glyph* glyph : glyphs) {
        if (!glyph) continue;
        p.width += glyph->advance;
        p.top = std::max(p.top, glyph->top);
        p.bottom = std::min(p.bottom, glyph->bottom);
    }
    // A text with no ink above the baseline (only spaces) has nothing to stretch to the height.
    if (textHeight != 0.f && p.top > 0.f) p.scale = textHeight / p.top;
    if (horz == HorzAdjust::haCenter) p.moveX = -p.width / 2.f;
    if (vert == VertAdjust::vaCenter) p.moveY = -(p.top + p.bottom) / 2.f;
    return p;
}

void TGLSpaceText::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    GeometryChanged();
}

void TGLSpaceText::SetTextHeight(float v) {
    if (v == textHeight_) return;
    textHeight_ = v;
    GeometryChanged();
}

void TGLSpaceText::SetExtrusion(float v) {
    if (!(v > 0.f)) v = 0.f;
    if (v == extrusion_) return;
    extrusion_ = v;
    GeometryChanged();
}

void TGLSpaceText::SetAdjust(HorzAdjust horz, VertAdjust vert) {
    if (horz == horz_ && vert == vert_) return;
    horz_ = horz;
    vert_ = vert;
    GeometryChanged();
}

void TGLSpaceText::SetFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    GeometryChanged();
}

void TGLSpaceText::SetFontStyle(FontStyle style) {
    if (style == fontStyle_) return;
    fontStyle_ = style;
    GeometryChanged();
}

TextPlacement TGLSpaceText::Placement() {
    GlyphSource* source = Scene() ? Scene()->Glyphs() : nullptr;
    if (!source) return {};
    const bool bold = fontStyle_ == FontStyle::fsBold;
    std::vector<const Glyph*> glyphs;
    glyphs.reserve(text_.size());
    for (char c : text_) glyphs.push_back(&source->GlyphFor(fontName_, bold, extrusion_, static_cast<uint8_t>(c)));
    return PlaceText(glyphs, textHeight_, horz_, vert_);
}

const Mesh* TGLSpaceText::Geometry() {
    if (text_.empty()) return nullptr;
    if (meshRevision_ != GeometryRevision()) Rebuild();
    return meshRevision_ == GeometryRevision() && !mesh_.Empty() ? &mesh_ : nullptr;
}

void TGLSpaceText::ReleaseGeometry() {
    mesh_ = Mesh{};
    meshRevision_ = ~uint64_t{0};
}

void TGLSpaceText::Rebuild() {
    GlyphSource* source = Scene() ? Scene()->Glyphs() : nullptr;
    // Without glyphs nothing is built, and the next frame tries again.
    if (!source) return;
    mesh_ = Mesh{};
    placement_ = Placement();
    const bool bold = fontStyle_ == FontStyle::fsBold;
    float pen = 0.f;
    for (char c : text_) {
        const Glyph& glyph = source->GlyphFor(fontName_, bold, extrusion_, static_cast<uint8_t>(c));
        if (glyph.hasInk) mesh_.Append(glyph.mesh, pen + placement_.moveX, placement_.moveY, placement_.scale);
        pen += glyph.advance;
    }
    meshRevision_ = GeometryRevision();
}

std::string TGLSpaceText::ShapeKey() const {
    std::string key = "TGLSpaceText|";
    AppendField(key, fontName_);
    AppendField(key, StyleName(fontStyle_));
    AppendField(key, FloatText(extrusion_));
    AppendField(key, FloatText(textHeight_));
    AppendField(key, HorzName(horz_));
    AppendField(key, VertName(vert_));
    AppendField(key, text_);
    return key;
}

PropertyList TGLSpaceText::Properties() const {
    return {
        {"TextHeight", static_cast<double>(textHeight_)},
        {"Extrusion", static_cast<double>(extrusion_)},
        {"Adjust.Horz", std::string(HorzName(horz_))},
        {"Adjust.Vert", std::string(VertName(vert_))},
        {"Font.Name", fontName_},
        {"Font.Style", std::string(StyleName(fontStyle_))},
    };
}

}  // namespace orvalde
