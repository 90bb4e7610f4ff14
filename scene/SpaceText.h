#pragma once

#include "scene/GlyphSource.h"
#include "scene/SceneObject.h"

#include <span>

namespace orvalde {

enum class HorzAdjust { haLeft, haCenter };
enum class VertAdjust { vaBaseLine, vaCenter };
enum class FontStyle { fsRegular, fsBold };

// Where a line of glyphs lands: glyph-unit moves first, then x and y stretched by scale.
struct TextPlacement {
    float width = 0.f;
    float top = 0.f;
    float bottom = 0.f;
    float moveX = 0.f;  // glyph units
    float moveY = 0.f;  // glyph units
    float scale = 1.f;  // applied to x and y, never to z
};

// The metrics and adjustment of extruded text for the given glyphs.
TextPlacement PlaceText(std::span<const Glyph* const> glyphs, float textHeight, HorzAdjust horz, VertAdjust vert);

// Extruded 3D text from the outline glyphs of a typeface.
class TGLSpaceText : public TGLBaseSceneObject {
public:
    const char* KindName() const override { return "TGLSpaceText"; }

    const std::string& Text() const { return text_; }
    // An equal text changes nothing; a different one rebuilds the geometry before the next frame.
    void SetText(const std::string& text);
    float TextHeight() const { return textHeight_; }
    void SetTextHeight(float v);
    float Extrusion() const { return extrusion_; }
    void SetExtrusion(float v);  // never negative
    HorzAdjust AdjustHorz() const { return horz_; }
    VertAdjust AdjustVert() const { return vert_; }
    void SetAdjust(HorzAdjust horz, VertAdjust vert);
    const std::string& FontName() const { return fontName_; }
    FontStyle FontStyleOf() const { return fontStyle_; }
    void SetFontName(const std::string& name);
    void SetFontStyle(FontStyle style);

    const Mesh* Geometry() override;
    void ReleaseGeometry() override;
    std::string ShapeKey() const override;
    PropertyList Properties() const override;

    // The placement of the current text; needs the scene's glyph source.
    TextPlacement Placement();

private:
    void Rebuild();

    std::string text_;
    float textHeight_ = 0.f;
    float extrusion_ = 0.f;
    HorzAdjust horz_ = HorzAdjust::haLeft;
    VertAdjust vert_ = VertAdjust::vaBaseLine;
    std::string fontName_ = "Arial";
    FontStyle fontStyle_ = FontStyle::fsRegular;
    Mesh mesh_;
    TextPlacement placement_;
    uint64_t meshRevision_ = ~uint64_t{0};
};

}  // namespace orvalde
