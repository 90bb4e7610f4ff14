#include "scene/HourStations.h"

#include "scene/ClockText.h"
#include "scene/DialRings.h"
#include "scene/Ornaments.h"
#include "scene/SpaceText.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace orvalde {

namespace {

constexpr double kStationRadius = 20;
constexpr double kHourStep = 30;  // degrees

void AddNumeral(TGLDummyCube& station, int hour, const TGLMaterialLibrary& library) {
    TGLSpaceText& numeral = AddClockText(station, std::to_string(hour), 5, 1, library);
    numeral.Name = "N" + std::to_string(hour);
}

}  // namespace

double StationSwayAngle(int32_t tag, double seconds) {
    const double hour = std::abs(tag);
    return 5 * std::cos(seconds) * (hour / tag);
}

double StationX(int hour, double seconds) {
    return std::sin(DegreesToRadians(kHourStep * hour)) * (21 + std::sin(seconds));
}

double StationY(int hour, double seconds) {
    return std::cos(DegreesToRadians(kHourStep * hour)) * (21 + std::cos(seconds));
}

void StationSway(TGLBaseSceneObject& sender, double /*deltaTime*/, double newTime) {
    auto& station = CheckedCast<TGLDummyCube>(sender);
    const int hour = std::abs(station.Tag);
    const auto sway = static_cast<float>(StationSwayAngle(station.Tag, newTime));
    // Three turns about moving axes do not cancel over a swing: frame by frame they would tip the station
    // further every swing, the more slowly the higher the frame rate. Each frame therefore turns it from rest.
    station.ResetOrientation();
    station.SetTurnAngle(sway);
    station.SetRollAngle(sway);
    station.SetPitchAngle(sway);
    station.Position.x = static_cast<float>(StationX(hour, newTime));
    station.Position.y = static_cast<float>(StationY(hour, newTime));
}

void BuildHourStations(TGLDummyCube& table, const TGLMaterialLibrary& library, const Clock& clock) {
    for (int k = 1; k <= 12; ++k) {
        auto& station = table.NewChild<TGLDummyCube>();
        PlaceOnRing(station, k, kHourStep, kStationRadius);
        station.Tag = k % 2 == 1 ? k : -k;
        station.OnProgress = StationSway;
        AddNumeral(station, k, library);
        BuildOrnament(station, k, library, clock);
    }
}

}  // namespace orvalde
