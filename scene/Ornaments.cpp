#include "scene/Ornaments.h"

#include "scene/ClockText.h"
#include "scene/LayoutNames.h"
#include "scene/OrnamentMotion.h"
#include "scene/Primitives.h"
#include "scene/SpaceText.h"

namespace orvalde {

namespace {

// Scene values are float; every formula is worked in double and rounded once, here.
float SceneFloat(double v) { return static_cast<float>(v); }

// A new part of an ornament in the common bronze.
template <class Kind>
Kind& Part(TGLBaseSceneObject& parent, const TGLMaterialLibrary& library) {
    Kind& part = parent.NewChild<Kind>();
    part.UseMaterial(kMainColor, library);
    return part;
}

void BuildTiltingRings(TGLDummyCube& station, const TGLMaterialLibrary& library) {
    for (int i = 1; i <= 3; ++i) {
        auto& ring = Part<TGLTorus>(station, library);
        ring.SetMajorRadius(SceneFloat(i / 5.0 + 0.5));
        ring.SetMinorRadius(SceneFloat(i / 30.0 + 0.1));
        ring.Tag = i;
        ring.OnProgress = TiltingRingsProgress;
    }
}

void BuildCirclingBeads(TGLDummyCube& station, const TGLMaterialLibrary& library) {
    for (int i = 1; i <= 4; ++i) {
        auto& bead = Part<TGLSphere>(station, library);
        bead.SetRadius(0.3f);
        bead.Tag = i;
        bead.OnProgress = CirclingBeadsProgress;
    }
}

void BuildSwingingStars(TGLDummyCube& station, const TGLMaterialLibrary& library) {
    struct Star { float x, y; };
    constexpr Star kStars[] = {{0.8f, -2.f}, {0.f, -4.f}, {0.f, -5.85f}};
    for (int i = 1; i <= 3; ++i) {
        TGLSpaceText& star = AddClockText(station, "*", SceneFloat(6 - i), 1, library);
        star.Position.x = kStars[i - 1].x;
        star.Position.y = kStars[i - 1].y;
        star.Tag = i;
        star.OnProgress = SwingingStarsProgress;
    }
}

void BuildSlidingBlock(TGLDummyCube& station, const TGLMaterialLibrary& library) {
    auto& block = Part<TGLCube>(station, library);
    block.SetCubeWidth(0.4f);
    block.SetRollAngle(-20);
    block.OnProgress = SlidingBlockProgress;
}

void BuildCounterSpinners(TGLDummyCube& station, const TGLMaterialLibrary& library) {
    struct Spot { float x, y; };
    constexpr Spot kSpots[] = {{-0.4f, -0.95f}, {0.3f, 1.2f}};
    for (int i = 1; i <= 2; ++i) {
        auto& cone = Part<TGLCylinder>(station, library);
        cone.Position.x = kSpots[i - 1].x;
        cone.Position.y = kSpots[i - 1].y;
        cone.SetPitchAngle(90);
        cone.SetTopRadius(0.1f);
        cone.SetBottomRadius(0.6f);
        cone.SetSlices(3);
        cone.Tag = i;
        cone.OnProgress = CounterSpinnersProgress;
    }
}

void BuildRingChain(TGLDummyCube& station, const TGLMaterialLibrary& library) {
    auto& sphere = Part<TGLSphere>(station, library);
    sphere.Position.x = 3.95f;
    sphere.Position.y = 2.1f;
    sphere.SetRadius(0.8f);
    sphere.Tag = 5;
    sphere.OnProgress = RingChainProgress;
    constexpr float kLinkX[] = {0.9f, 1.5f, 2.1f, 2.7f, 3.3f};
    for (int i = 1; i <= 5; ++i) {
        auto& link = Part<TGLTorus>(station, library);
        link.Position.x = kLinkX[i - 1];
        link.Position.y = 2.1f;
        link.Tag = i;
        link.OnProgress = RingChainProgress;
    }
}

void BuildGyroscope(TGLDummyCube& station, const TGLMaterialLibrary& library) {
    for (int i = 0; i <= 1; ++i) {
        auto& ring = Part<TGLTorus>(station, library);
        ring.Position.x = -0.885f;
        ring.Position.y = 0.4f;
        ring.SetMinorRadius(0.1f);
        ring.SetMajorRadius(SceneFloat(i / 4.8 + 0.7));
        ring.Tag = i;
        ring.OnProgress = GyroscopeProgress;
    }
}

void BuildMiniClock(TGLDummyCube& station, const TGLMaterialLibrary& library, const Clock& clock) {
    auto& hub = Part<TGLSphere>(station, library);
    hub.Position = {-0.15f, -0.85f, 0.7f};
    hub.SetRadius(0.2f);
    struct HandSize { float height, width, depth, y; };
    constexpr HandSize kHands[] = {{2.f, 0.15f, 0.1f, 1.0f}, {1.8f, 0.2f, 0.1f, 0.9f}, {1.5f, 0.2f, 0.1f, 0.725f}};
    for (int h = 1; h <= 3; ++h) {
        auto& pivot = Part<TGLDummyCube>(station, library);
        pivot.Position = {-0.15f, -0.85f, 0.6f};
        auto& offset = Part<TGLDummyCube>(pivot, library);
        offset.SetRollAngle(SceneFloat(MiniClockOffsetRoll(h, clock.Now())));
        auto& hand = offset.NewChild<TGLCube>();
        const HandSize& size = kHands[h - 1];
        hand.SetCubeHeight(size.height);
        hand.SetCubeWidth(size.width);
        hand.SetCubeDepth(size.depth);
        hand.Position.y = size.y;
        hand.Position.z = SceneFloat(0.3 - h / 10.0);
        hand.UseMaterial(kHandColor, library);
        pivot.Tag = h;
        pivot.OnProgress = MiniClockProgress;
    }
}

void BuildOrbitingPair(TGLDummyCube& station, const TGLMaterialLibrary& library) {
    for (int i = 1; i <= 2; ++i) {
        auto& sphere = Part<TGLSphere>(station, library);
        sphere.Position.y = 0.8f;
        sphere.SetRadius(0.7f);
        sphere.Tag = i;
        sphere.OnProgress = OrbitingPairProgress;
    }
}

void BuildDrumCarousel(TGLDummyCube& station, const TGLMaterialLibrary& library) {
    for (int i = 1; i <= 6; ++i) {
        auto& drum = Part<TGLCylinder>(station, library);
        drum.SetHeight(1);
        drum.SetBottomRadius(0.4f);
        drum.SetTopRadius(0.4f);
        drum.Tag = i;
        drum.OnProgress = DrumCarouselProgress;
    }
}

void BuildSeesawPair(TGLDummyCube& station, const TGLMaterialLibrary& library) {
    for (int i = 0; i <= 1; ++i) {
        auto& sphere = Part<TGLSphere>(station, library);
        sphere.Tag = i;
        sphere.SetRadius(0.4f);
        sphere.OnProgress = SeesawPairProgress;
    }
}

void BuildPistonRow(TGLDummyCube& station, const TGLMaterialLibrary& library) {
    struct Piston { float x, y, radius; };
    constexpr Piston kPistons[] = {{1.9f, 0.7f, 0.3f}, {2.08f, 1.35f, 0.25f}, {1.45f, 0.2f, 0.25f}};
    for (int i = 1; i <= 3; ++i) {
        auto& piston = Part<TGLCylinder>(station, library);
        piston.SetPitchAngle(90);
        piston.SetHeight(2);
        piston.Position.x = kPistons[i - 1].x;
        piston.Position.y = kPistons[i - 1].y;
        piston.SetBottomRadius(kPistons[i - 1].radius);
        piston.SetTopRadius(kPistons[i - 1].radius);
        piston.Tag = i;
        piston.OnProgress = PistonRowProgress;
    }
}

}  // namespace

void BuildOrnament(TGLDummyCube& station, int hour, const TGLMaterialLibrary& library, const Clock& clock) {
    switch (static_cast<OrnamentKind>(hour)) {
        case OrnamentKind::TiltingRings: return BuildTiltingRings(station, library);
        case OrnamentKind::CirclingBeads: return BuildCirclingBeads(station, library);
        case OrnamentKind::SwingingStars: return BuildSwingingStars(station, library);
        case OrnamentKind::SlidingBlock: return BuildSlidingBlock(station, library);
        case OrnamentKind::CounterSpinners: return BuildCounterSpinners(station, library);
        case OrnamentKind::RingChain: return BuildRingChain(station, library);
        case OrnamentKind::Gyroscope: return BuildGyroscope(station, library);
        case OrnamentKind::MiniClock: return BuildMiniClock(station, library, clock);
        case OrnamentKind::OrbitingPair: return BuildOrbitingPair(station, library);
        case OrnamentKind::DrumCarousel: return BuildDrumCarousel(station, library);
        case OrnamentKind::SeesawPair: return BuildSeesawPair(station, library);
        case OrnamentKind::PistonRow: return BuildPistonRow(station, library);
    }
}

void TiltingRingsProgress(TGLBaseSceneObject& sender, double, double newTime) {
    auto& ring = CheckedCast<TGLTorus>(sender);
    ring.Position.y = SceneFloat(TiltingRingY(ring.Tag, newTime));
    ring.SetPitchAngle(SceneFloat(TiltingRingPitch(ring.Tag, newTime)));
}

void CirclingBeadsProgress(TGLBaseSceneObject& sender, double, double newTime) {
    auto& bead = CheckedCast<TGLSphere>(sender);
    if (bead.Tag < 1 || bead.Tag > 4) return;
    const OrnamentPoint p = CirclingBeadPosition(bead.Tag, newTime);
    bead.Position = {SceneFloat(p.x), SceneFloat(p.y), SceneFloat(p.z)};
}

void SwingingStarsProgress(TGLBaseSceneObject& sender, double, double newTime) {
    auto& star = CheckedCast<TGLSpaceText>(sender);
    if (star.Tag < 1 || star.Tag > 3) return;
    if (star.Tag != 1) star.Position.x = SceneFloat(SwingingStarX(star.Tag, newTime));
    star.SetRollAngle(SceneFloat(SwingingStarRoll(star.Tag, newTime)));
}

void SlidingBlockProgress(TGLBaseSceneObject& sender, double, double newTime) {
    auto& block = CheckedCast<TGLCube>(sender);
    block.Position.x = SceneFloat(SlidingBlockX(newTime));
    block.Position.y = SceneFloat(SlidingBlockY(newTime));
}

void CounterSpinnersProgress(TGLBaseSceneObject& sender, double, double newTime) {
    auto& cone = CheckedCast<TGLCylinder>(sender);
    cone.SetTurnAngle(SceneFloat(CounterSpinnerTurn(cone.Tag, newTime)));
}

void RingChainProgress(TGLBaseSceneObject& sender, double, double newTime) {
    if (auto* link = dynamic_cast<TGLTorus*>(&sender)) {
        if (link->Tag == 3) {
            link->SetTurnAngle(SceneFloat(RingChainTorusAngle(link->Tag, newTime)));
        } else if (link->Tag >= 2 && link->Tag <= 5) {
            link->SetPitchAngle(SceneFloat(RingChainTorusAngle(link->Tag, newTime)));
        }
        return;
    }
    auto& sphere = CheckedCast<TGLSphere>(sender);
    sphere.SetPitchAngle(SceneFloat(RingChainSpherePitch(newTime)));
}

void GyroscopeProgress(TGLBaseSceneObject& sender, double, double newTime) {
    auto& ring = CheckedCast<TGLTorus>(sender);
    const float angle = SceneFloat(GyroscopeAngle(newTime));
    if (ring.Tag == 0) {
        ring.SetPitchAngle(angle);
    } else if (ring.Tag == 1) {
        ring.SetTurnAngle(angle);
        ring.SetRollAngle(angle);
    }
}

void MiniClockProgress(TGLBaseSceneObject& sender, double, double newTime) {
    auto& pivot = CheckedCast<TGLDummyCube>(sender);
    if (pivot.Tag < 1 || pivot.Tag > 3) return;
    pivot.SetRollAngle(SceneFloat(MiniClockPivotRoll(pivot.Tag, newTime)));
}

void OrbitingPairProgress(TGLBaseSceneObject& sender, double, double newTime) {
    auto& sphere = CheckedCast<TGLSphere>(sender);
    const OrnamentPoint p = OrbitingSpherePosition(sphere.Tag, newTime);
    sphere.Position.x = SceneFloat(p.x);
    sphere.Position.z = SceneFloat(p.z);
}

void DrumCarouselProgress(TGLBaseSceneObject& sender, double, double newTime) {
    auto& drum = CheckedCast<TGLCylinder>(sender);
    const OrnamentPoint p = DrumPosition(drum.Tag, newTime);
    drum.Position.x = SceneFloat(p.x);
    drum.Position.y = SceneFloat(p.y);
    drum.SetPitchAngle(SceneFloat(DrumPitch(newTime)));
}

void SeesawPairProgress(TGLBaseSceneObject& sender, double, double newTime) {
    auto& sphere = CheckedCast<TGLSphere>(sender);
    const OrnamentPoint p = SeesawSpherePosition(sphere.Tag, newTime);
    sphere.Position.x = SceneFloat(p.x);
    sphere.Position.y = SceneFloat(p.y);
    sphere.Position.z = SceneFloat(p.z);
}

void PistonRowProgress(TGLBaseSceneObject& sender, double, double newTime) {
    auto& piston = CheckedCast<TGLCylinder>(sender);
    piston.Position.z = SceneFloat(PistonZ(piston.Tag, newTime));
}

}  // namespace orvalde
