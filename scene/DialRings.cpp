#include "scene/DialRings.h"

#include "scene/ClockText.h"
#include "scene/LayoutNames.h"
#include "scene/Vec3.h"

#include <cmath>
#include <string>

namespace orvalde {

namespace {

constexpr double kRingRadius = 4;
constexpr int kMoonAgeLabelItem = 15;  // 6 o'clock on a ring of 30

constexpr const char* kWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};


void AddTick(TGLDummyCube& dial, const TGLMaterialLibrary& library, int k, double stepDegrees, float height) {
    auto& tick = dial.NewChild<TGLCube>();
    PlaceOnRing(tick, k, stepDegrees, kRingRadius);
    tick.SetCubeWidth(0.125f);
    tick.SetCubeHeight(height);
    // Rolled clockwise by its ring angle, so the tick's height runs along the radius.
    tick.SetRollAngle(static_cast<float>(-(k * stepDegrees)));
    tick.SetCubeDepth(0.2f);
    tick.UseMaterial(kMainColor, library);
}

TGLSpaceText& AddText(TGLDummyCube& dial, const TGLMaterialLibrary& library, int k, double stepDegrees,
                      float textHeight, const std::string& text) {
    TGLSpaceText& label = AddClockText(dial, text, textHeight, 0.5f, library);
    PlaceOnRing(label, k, stepDegrees, kRingRadius);
    return label;
}

}  // namespace

void PlaceOnRing(TGLBaseSceneObject& item, int k, double stepDegrees, double radius) {
    const RingPoint at = RingPosition(k, stepDegrees, radius);
    item.Position.x = static_cast<float>(at.x);
    item.Position.y = static_cast<float>(at.y);
}

RingPoint RingPosition(int k, double stepDegrees, double radius) {
    const double radians = DegreesToRadians(k * stepDegrees);
    return {radius * std::sin(radians), radius * std::cos(radians)};
}

float SecondsTickHeight(int k) {
    if (k % 15 == 0) return 1.1111112f;  // 10/9
    if (k % 5 == 0) return 0.8333333f;   // 5/6
    return kShortTickHeight;
}

TGLSpaceText* BuildDialRings(const StaticScene& scene, const TGLMaterialLibrary& library, uint16_t dayOfMonth) {
    for (int k = 1; k <= 60; ++k) AddTick(*scene.ssTable, library, k, 6, SecondsTickHeight(k));

    TGLSpaceText* moonAgeLabel = nullptr;
    for (int k = 1; k <= 30; ++k) {
        if (k == kMoonAgeLabelItem)
            moonAgeLabel = &AddText(*scene.ssDay, library, k, 12, 1.2f, std::to_string(dayOfMonth));
        else
            AddTick(*scene.ssDay, library, k, 12, kShortTickHeight);
    }

    for (int k = 1; k <= 7; ++k) AddText(*scene.ssWeek, library, k, 360.0 / 7, 1.0f, kWeekdayNames[k - 1]);
    for (int k = 1; k <= 12; ++k) AddText(*scene.ssMonth, library, k, 30, 0.7f, kMonthNames[k - 1]);
    return moonAgeLabel;
}

}  // namespace orvalde
