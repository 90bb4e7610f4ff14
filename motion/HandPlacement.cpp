#include "motion/HandPlacement.h"

#include <string>
#include <string_view>

namespace orvalde {

namespace {

// Replaces the text only when it differs: a replaced 3D text rebuilds its extruded geometry.
void ShowText(TGLSpaceText& text, std::string_view wanted) {
    if (text.Text() != wanted) text.SetText(std::string(wanted));
}

// Sets the turn angle only when it differs from the recorded float, compared in extended precision.
void TurnTo(TGLBaseSceneObject& hand, long double degrees) {
    if (static_cast<long double>(hand.TurnAngle()) != degrees) hand.SetTurnAngle(static_cast<float>(degrees));
}

}  // namespace

long double SecondHandAngle(int32_t s) { return static_cast<long double>(180 - 6 * s); }

void PlaceHands(const StaticScene& scene, const TClockDate& date, const Clock& clock) {
    scene.Strelka1->SetTurnAngle(static_cast<float>(MinuteHandAngle(T24Reading(clock.Now()))));
    scene.Strelka2->SetTurnAngle(static_cast<float>(HourHandAngle(T12Reading(clock.Now()))));
    scene.Strelkass->SetTurnAngle(static_cast<float>(SecondHandAngle(SReading(clock.Now()))));
    scene.StrelkaWeek->SetTurnAngle(static_cast<float>(WeekdayHandAngle(date.dayOfWeek)));
    scene.Strelkamonth->SetTurnAngle(static_cast<float>(MonthHandAngle(date.month)));
    scene.Day->SetRollAngle(static_cast<float>(MoonDiscRoll(MoonAge(date))));
    scene.Year->SetText(std::string(IntegerText(date.year).View()));
}

void OnSecondTick(const StaticScene& scene, TGLSpaceText* moonAgeLabel, TClockDate& date, const Clock& clock) {
    RefreshClockDate(date, clock);
    TurnTo(*scene.Strelkamonth, MonthHandAngle(date.month));
    // The float recorded never equals the extended weekday angle, so this sets it every tick; an unchanged float turns nothing.
    TurnTo(*scene.StrelkaWeek, WeekdayHandAngle(date.dayOfWeek));
    ShowText(*scene.Year, IntegerText(date.year).View());
    ShowText(*scene.DDay, IntegerText(date.day).View());
    if (moonAgeLabel) ShowText(*moonAgeLabel, MoonAgeChars(MoonAge(date)).View());
}

}  // namespace orvalde
