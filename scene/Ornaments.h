#pragma once

#include "clocktime/Clock.h"
#include "scene/Material.h"
#include "scene/SceneObject.h"

namespace orvalde {

// The mechanism of each hour, in the order of the hours.
enum class OrnamentKind {
    TiltingRings = 1,
    CirclingBeads,
    SwingingStars,
    SlidingBlock,
    CounterSpinners,
    RingChain,
    Gyroscope,
    MiniClock,
    OrbitingPair,
    DrumCarousel,
    SeesawPair,
    PistonRow,
};

// Adds the objects of the ornament of the given hour (1 to 12) to its station and attaches the kind's
// progress handler to those that move; builds nothing for any other hour. The small clock at 8 reads
// the clock once per hand, as each hand's offset is set.
void BuildOrnament(TGLDummyCube& station, int hour, const TGLMaterialLibrary& library, const Clock& clock);

// One progress handler per kind; each reads only its sender's tag and the frame time, and a sender of
// another kind than it moves raises InvalidCast.
void TiltingRingsProgress(TGLBaseSceneObject& sender, double deltaTime, double newTime);
void CirclingBeadsProgress(TGLBaseSceneObject& sender, double deltaTime, double newTime);
void SwingingStarsProgress(TGLBaseSceneObject& sender, double deltaTime, double newTime);
void SlidingBlockProgress(TGLBaseSceneObject& sender, double deltaTime, double newTime);
void CounterSpinnersProgress(TGLBaseSceneObject& sender, double deltaTime, double newTime);
// Tells its tori from its sphere by kind.
void RingChainProgress(TGLBaseSceneObject& sender, double deltaTime, double newTime);
void GyroscopeProgress(TGLBaseSceneObject& sender, double deltaTime, double newTime);
void MiniClockProgress(TGLBaseSceneObject& sender, double deltaTime, double newTime);
void OrbitingPairProgress(TGLBaseSceneObject& sender, double deltaTime, double newTime);
void DrumCarouselProgress(TGLBaseSceneObject& sender, double deltaTime, double newTime);
void SeesawPairProgress(TGLBaseSceneObject& sender, double deltaTime, double newTime);
void PistonRowProgress(TGLBaseSceneObject& sender, double deltaTime, double newTime);

}  // namespace orvalde
