#include "scene/OrnamentMotion.h"

#include "clocktime/HandRates.h"
#include "clocktime/TimeOfDay.h"

#include <cmath>

namespace orvalde {

double OrnamentPhase(double seconds) { return 5 * seconds; }

double TiltingRingY(int32_t tag, double seconds) {
    const double u = tag * seconds;
    return std::cos(u) + tag - 2.5;
}

double TiltingRingPitch(int32_t tag, double seconds) {
    const double u = tag * seconds;
    return 30 * std::sin(u) + 90;
}

OrnamentPoint CirclingBeadPosition(int32_t tag, double seconds) {
    const double a = OrnamentPhase(seconds);
    switch (tag) {
        case 1: return {0.25 - std::sin(a), std::sin(a) + 0.5, std::cos(a)};
        case 2: return {std::sin(a) - 0.8, -1, std::cos(a)};
        case 3: return {0.8, std::cos(a) - 2, 1.1 * std::sin(a)};
        case 4: return {-0.2, -std::cos(a) / 1.8 + 2.4, std::sin(a)};
        default: return {};
    }
}

double SwingingStarX(int32_t tag, double seconds) {
    const double a = OrnamentPhase(seconds);
    return tag == 2 ? std::cos(a) + 1.7 : std::sin(a) + 1.95;
}

double SwingingStarRoll(int32_t tag, double seconds) {
    const double a = OrnamentPhase(seconds);
    switch (tag) {
        case 1: return 30 * std::cos(a) + 210;
        case 2: return 30 * std::sin(a) + 210;
        default: return 30 * std::cos(a) + 170;
    }
}

double SlidingBlockX(double seconds) { return std::cos(OrnamentPhase(seconds)) / 1.45 - 1.8; }

double SlidingBlockY(double seconds) { return 2 * std::cos(OrnamentPhase(seconds)) + 1.1; }

double CounterSpinnerTurn(int32_t tag, double seconds) {
    const double turn = seconds * 5 * 20;
    return tag == 1 ? turn : -turn;
}

double RingChainSpherePitch(double seconds) { return 180 - 25 * std::cos(OrnamentPhase(seconds)); }

double RingChainTorusAngle(int32_t tag, double seconds) {
    const double a = OrnamentPhase(seconds);
    switch (tag) {
        case 2: return 30 * std::cos(a) + 90;
        case 4: return 90 - 30 * std::cos(a);
        default: return RingChainSpherePitch(seconds);  // ring 3 and the rest tilt with the sphere
    }
}

double GyroscopeAngle(double seconds) { return seconds * 5 * 20; }

double MiniClockOffsetRoll(int hand, const LocalDateTime& now) {
    switch (hand) {
        case 1: return -6.0 * SReading(now);
        case 2: return static_cast<double>(MinuteHandAngle(T24Reading(now)));
        default: return static_cast<double>(-HourHandAngle(T12Reading(now)));
    }
}

double MiniClockPivotRoll(int32_t tag, double seconds) {
    switch (tag) {
        case 1: return SecondsPivotRoll(seconds);
        case 2: return MinutePivotRoll(seconds);
        default: return HourPivotRoll(seconds);
    }
}

OrnamentPoint OrbitingSpherePosition(int32_t tag, double seconds) {
    const double a = OrnamentPhase(seconds);
    if (tag == 1) return {1.3 * std::cos(a) + 1.15, 0.8, 2 * std::sin(a)};
    return {-1.3 * std::sin(a) - 1.15, 0.8, -2 * std::cos(a)};
}

OrnamentPoint DrumPosition(int32_t tag, double seconds) {
    const double b = (tag / 3.0) * seconds * 5 / 3;
    return {2.4 * std::cos(b) + 1.3, 3 * std::sin(b) + 0.1, 0};
}

double DrumPitch(double seconds) { return 20 * std::cos(OrnamentPhase(seconds)) + 90; }

OrnamentPoint SeesawSpherePosition(int32_t tag, double seconds) {
    const double a = OrnamentPhase(seconds);
    const double sigma = tag == 1 ? -1 : 1;
    return {sigma * std::cos(a) - 1.2 + 2.5 * tag, 1.5 * sigma * std::cos(seconds) - 0.5, std::sin(a)};
}

double PistonZ(int32_t tag, double seconds) { return std::cos(5 * seconds / tag) - 0.5; }

}  // namespace orvalde
