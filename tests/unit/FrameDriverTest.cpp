#include "motion/FrameDriver.h"
#include "platform/SystemClock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <time.h>
#include <string>
#include <vector>

namespace orvalde {
namespace {

struct Driven {
    SimulatedClock clock{LocalDateTime{2025, 6, 14, 7, 12, 0, 0, 0}};
    TGLScene scene;
    std::vector<std::string> calls;

    Driven() {
        clock.SetMonotonicSeconds(100.0);  // construction is frame time 0, whatever the counter reads
    }
};

TEST(FrameDriver, FrameTimeCountsFromConstructionAndSkipsABackwardReading) {
    Driven d;
    TGLCadencer cadencer(d.clock, d.scene);
    auto& object = d.scene.Objects().NewChild<TGLDummyCube>();
    object.OnProgress = [&](TGLBaseSceneObject&, double delta, double t) {
        d.calls.push_back("object " + std::to_string(delta) + " " + std::to_string(t));
    };
    cadencer.OnProgress = [&](double delta, double t) {
        d.calls.push_back("frame " + std::to_string(delta) + " " + std::to_string(t));
    };

    d.clock.SetMonotonicSeconds(101.5);
    cadencer.Progress();
    d.clock.SetMonotonicSeconds(101.5);  // the same reading: only the frame handler runs
    cadencer.Progress();
    d.clock.SetMonotonicSeconds(101.0);  // earlier than the last frame: skipped
    cadencer.Progress();
    d.clock.SetMonotonicSeconds(102.0);  // measured from the last frame that ran
    cadencer.Progress();

    const std::vector<std::string> expected{
        "object 1.500000 1.500000", "frame 1.500000 1.500000", "frame 0.000000 1.500000",
        "object 0.500000 2.000000", "frame 0.500000 2.000000",
    };
    EXPECT_EQ(d.calls, expected);
    EXPECT_DOUBLE_EQ(cadencer.CurrentTime(), 2.0);
}

TEST(FrameDriver, AnErrorInAHandlerStopsTheDriverForGoodAndIsReportedOnce) {
    Driven d;
    TGLCadencer cadencer(d.clock, d.scene);
    int frames = 0;
    std::vector<std::string> reported;
    cadencer.OnProgress = [&](double, double) {
        ++frames;
        throw std::runtime_error("gear jammed");
    };
    cadencer.OnError = [&](const std::string& message) { reported.push_back(message); };
    for (double t : {101.0, 102.0, 103.0}) {
        d.clock.SetMonotonicSeconds(t);
        cadencer.Progress();
    }
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(reported, std::vector<std::string>{"gear jammed"});
    EXPECT_FALSE(cadencer.Enabled());
}

TEST(FrameDriver, AFrameStartedInsideAFrameDoesNothing) {
    Driven d;
    TGLCadencer cadencer(d.clock, d.scene);
    int frames = 0;
    cadencer.OnProgress = [&](double, double) {
        ++frames;
        cadencer.Progress();  // as if a modal box ran the message loop inside the handler
    };
    d.clock.SetMonotonicSeconds(101.0);
    cadencer.Progress();
    EXPECT_EQ(frames, 1);
}

TEST(FrameDriver, AnErrorInAnObjectsHandlerFreezesEveryObjectAndSkipsTheFrameHandler) {
    Driven d;
    TGLCadencer cadencer(d.clock, d.scene);
    auto& jammed = d.scene.Objects().NewChild<TGLDummyCube>();
    auto& wheel = d.scene.Objects().NewChild<TGLDummyCube>();  // progressed first: last child first
    wheel.OnProgress = [](TGLBaseSceneObject& sender, double, double t) { sender.Position.x = float(t); };
    jammed.OnProgress = [](TGLBaseSceneObject&, double, double t) {
        if (t > 1.5) throw std::runtime_error("gear jammed");
    };
    int frames = 0;
    cadencer.OnProgress = [&](double, double) { ++frames; };
    std::vector<std::string> reported;
    cadencer.OnError = [&](const std::string& message) { reported.push_back(message); };
    for (double t : {101.0, 102.0, 103.0}) {
        d.clock.SetMonotonicSeconds(t);
        cadencer.Progress();
    }
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(wheel.Position.x, 2.f) << "moved in the frame that failed, then never again";
    EXPECT_EQ(reported, std::vector<std::string>{"gear jammed"});
}

// The reference clock counts on through a suspend, so it is the boot-time clock, not the plain monotonic one.
TEST(SystemClock, MonotonicSecondsReadTheBootTimeClock) {
    timespec before{};
    timespec after{};
    clock_gettime(CLOCK_BOOTTIME, &before);
    const double reading = SystemClock().MonotonicSeconds();
    clock_gettime(CLOCK_BOOTTIME, &after);
    EXPECT_GE(reading, double(before.tv_sec) + double(before.tv_nsec) * 1e-9 - 1e-9);
    EXPECT_LE(reading, double(after.tv_sec) + double(after.tv_nsec) * 1e-9 + 1e-9);
}

}  // namespace
}  // namespace orvalde
