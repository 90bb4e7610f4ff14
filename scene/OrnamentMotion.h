#pragma once

#include "clocktime/Clock.h"

#include <cstdint>

// What the ornaments' progress handlers set, each a function of the frame time t in seconds and the
// object's tag. Angles of sine and cosine are radians; the angles returned are degrees.
namespace orvalde {

// The phase most ornaments run on: a = 5 * t radians.
double OrnamentPhase(double seconds);

struct OrnamentPoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

// Hour 1: ring i bobs by 1 about Y = i - 2.5 and tilts by 30 degrees about a pitch of 90, at i radians a second.
double TiltingRingY(int32_t tag, double seconds);
double TiltingRingPitch(int32_t tag, double seconds);

// Hour 2: where bead 1 to 4 runs; a coordinate it holds reads the value it is held at.
OrnamentPoint CirclingBeadPosition(int32_t tag, double seconds);

// Hour 3: stars 2 and 3 slide along X; all three swing their roll by 30 degrees.
double SwingingStarX(int32_t tag, double seconds);
double SwingingStarRoll(int32_t tag, double seconds);

// Hour 4: the block slides on a straight segment, both coordinates following cos(a).
double SlidingBlockX(double seconds);
double SlidingBlockY(double seconds);

// Hour 5: cone 1 spins at 100 degrees a second, any other the opposite way.
double CounterSpinnerTurn(int32_t tag, double seconds);

// Hour 6: the sphere's pitch, and the one angle torus 2 to 5 sets (torus 3 its turn, the others their pitch).
double RingChainSpherePitch(double seconds);
double RingChainTorusAngle(int32_t tag, double seconds);

// Hour 7: both rings' angles run at 100 degrees a second.
double GyroscopeAngle(double seconds);

// Hour 8: the roll an offset node of hand 1 (second), 2 (minute) or 3 (hour) takes from the time it is
// built at, with the readings of the main hands; and the roll of the hand's pivot by frame time.
double MiniClockOffsetRoll(int hand, const LocalDateTime& now);
double MiniClockPivotRoll(int32_t tag, double seconds);

// Hour 9: each sphere runs on an ellipse in the X-Z plane; Y is not touched.
OrnamentPoint OrbitingSpherePosition(int32_t tag, double seconds);

// Hour 10: drum i runs round one ellipse at i times the speed of drum 1, and all rock their pitch together.
OrnamentPoint DrumPosition(int32_t tag, double seconds);
double DrumPitch(double seconds);

// Hour 11: two spheres circle in the X-Z plane, mirrored in X, and rise and fall in opposite phase.
OrnamentPoint SeesawSpherePosition(int32_t tag, double seconds);

// Hour 12: piston i moves between Z = -1.5 and 0.5 at 5 / i radians a second.
double PistonZ(int32_t tag, double seconds);

}  // namespace orvalde
