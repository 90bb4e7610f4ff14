#include "scene/ClockText.h"

#include "scene/LayoutNames.h"

namespace orvalde {

TGLSpaceText& AddClockText(TGLBaseSceneObject& parent, const std::string& text, float textHeight, float extrusion,
                           const TGLMaterialLibrary& library) {
    auto& label = parent.NewChild<TGLSpaceText>();
    label.UseMaterial(kMainColor, library);
    label.SetFontName(kClockFont);
    label.SetAdjust(HorzAdjust::haCenter, VertAdjust::vaCenter);
    label.SetTextHeight(textHeight);
    label.SetExtrusion(extrusion);
    label.SetText(text);
    // Glyphs extrude toward -Z, so lifting by half the depth centres the body on the parent's plane.
    label.Position.z = label.Extrusion() / 2;
    return label;
}

}  // namespace orvalde
