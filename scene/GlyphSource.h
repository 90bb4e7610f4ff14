#pragma once

#include "scene/Mesh.h"

#include <cstdint>
#include <string>

namespace orvalde {

// One glyph of a typeface, in units of the typeface's em height, y up from the baseline.
// Its mesh is the flat face at z = 0 extruded toward -z over the extrusion depth in scene units.
struct Glyph {
    float advance = 0.f;
    float top = 0.f;     // highest ink above the baseline
    float bottom = 0.f;  // lowest ink (negative below the baseline)
    bool hasInk = false;
    Mesh mesh;
};

// Where 3D texts get their glyphs. Glyphs are built once per typeface, style and extrusion and shared.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The glyph of a single-byte character code; a missing typeface gives the system's substitute.
    // The glyph stays where it is for as long as the source lives, so texts may hold on to it.
    virtual const Glyph& GlyphFor(const std::string& fontName, bool bold, float extrusion, uint8_t code) = 0;
};

}  // namespace orvalde
