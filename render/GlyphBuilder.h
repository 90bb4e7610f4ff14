#pragma once

#include "render/GlyphTessellator.h"
#include "scene/GlyphSource.h"

#include <QPainterPath>
#include <QRawFont>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace orvalde {

// How far a chord may stray from an outline's curve, in em: smooth for a numeral about 70 pixels
// high and no finer, since every triangle costs frame time on a software rasteriser.
inline constexpr double kGlyphFlatness = 0.0025;

// How much a synthetic bold widens every stroke, in em.
inline constexpr double kSyntheticBoldWidening = 0.03;

// The subpaths of a path as closed polygons in the path's own units; each curve is cut into as few
// chords as keep within tolerance of it.
std::vector<OutlineContour> FlattenPath(const QPainterPath& path, double tolerance);

// Glyphs from the outlines of installed typefaces, each built on first use and kept as long as the source.
class OutlineGlyphSource : public GlyphSource {
public:
    OutlineGlyphSource();
    ~OutlineGlyphSource() override;

    const Glyph& GlyphFor(const std::string& fontName, bool bold, float extrusion, uint8_t code) override;

private:
    // A typeface in one style, with a bold it has to make itself when the family has none.
    struct Face {
        QRawFont raw;
        bool syntheticBold = false;
    };
    using GlyphSet = std::array<std::unique_ptr<Glyph>, 256>;

    const Face& FaceFor(const std::string& fontName, bool bold);

    std::map<std::tuple<std::string, bool>, Face> faces_;
    std::map<std::tuple<std::string, bool, float>, GlyphSet> glyphSets_;
};

}  // namespace orvalde
