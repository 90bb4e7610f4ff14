#include "app/ErrorReport.h"
#include "app/Form1.h"
#include "app/ManualSecondTimer.h"
#include "assets/tools/Writer3ds.h"
#include "host/LaunchSwitch.h"
#include "platform/MeshReader.h"
#include "platform/ProgramFolder.h"
#include "platform/SystemClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/SceneWalk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvalde {
namespace {

// A program folder with small stand-in meshes, so start-up reads real files.
class StartupFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("orvalde-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        WriteMesh("qv_strl1.3ds");
        WriteMesh("qv_moon.3ds");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void WriteMesh(const char* name) {
        const Object3ds tetrahedron{"t", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}}};
        Write3dsFile((folder_ / name).string(), std::span(&tetrahedron, 1));
    }

    std::string Folder() const { return folder_.string() + "/"; }

    std::filesystem::path folder_;
};

TEST(LaunchSwitch, TheSecondCharacterUpperCasedIsTheLetter) {
    struct Case { std::vector<std::string> args; std::optional<char> letter; bool scene; };
    const Case cases[] = {
        {{"/s"}, 'S', true},        {{"/S"}, 'S', true},  {{"-s"}, 'S', true},   {{"/s", "0"}, 'S', true},
        {{"/c:1234"}, 'C', false},  {{"/p"}, 'P', false}, {{"/a"}, 'A', false},  {{"/x"}, 'X', false},
        {{"s"}, std::nullopt, false}, {{}, std::nullopt, false}, {{""}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        EXPECT_EQ(LaunchLetter(c.args), c.letter);
        EXPECT_EQ(IsSceneMode(c.args), c.scene);
    }
}

TEST(ErrorBoxes, AFullStopOnlyAfterALetterOrDigitAndACaptionFromTheProgramName) {
    EXPECT_EQ(ErrorBoxText("File not found: \"/x//qv_moon.3ds\""), "File not found: \"/x//qv_moon.3ds\"");
    EXPECT_EQ(ErrorBoxText("3DS file is either empty or corrupt"), "3DS file is either empty or corrupt.");
    EXPECT_EQ(ErrorBoxText("Done."), "Done.");
    EXPECT_EQ(ErrorBoxText("(see above)"), "(see above)");
    EXPECT_EQ(ApplicationTitle("/opt/saver/ORVALDE.SCR"), "Orvalde");
    EXPECT_EQ(ApplicationTitle("/usr/bin/orvalde"), "orvalde");
    EXPECT_EQ(ApplicationTitle("Clock.v2.bin"), "Clock");
}

TEST_F(StartupFolder, SceneModeInstallsTheFontThenBuildsAndShowsTheClock) {
    FakePlatform platform({"/s"}, Folder());
    ManualSecondTimer timer;
    TForm1 form(platform, timer, {});
    form.FormCreate();
    const std::vector<std::string> expected{"install " + Folder() + "JOKERMAN.TTF", "announce"};
    EXPECT_EQ(platform.calls, expected);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_TRUE(form.ViewerVisible());
    EXPECT_EQ(form.ClockDate.year, 2025);
    for (TGLFreeForm* mesh : {form.Scene.Strelka1, form.Scene.Strelka2, form.Scene.Strelkass, form.Scene.StrelkaDay,
                              form.Scene.StrelkaWeek, form.Scene.Strelkamonth, form.Scene.Moon}) {
        SCOPED_TRACE(mesh->Name);
        EXPECT_NE(mesh->Geometry(), nullptr);
    }
    ASSERT_NE(form.MoonAgeLabel, nullptr);
    EXPECT_EQ(form.MoonAgeLabel->Text(), "14");
    EXPECT_EQ(form.Scene.Year->Text(), "2025");

    platform.calls.clear();
    form.FormDestroy();
    const std::vector<std::string> shutdown{"remove " + Folder() + "JOKERMAN.TTF", "announce"};
    EXPECT_EQ(platform.calls, shutdown);
}

TEST_F(StartupFolder, AFontThatWillNotInstallIsReportedOnceAndStartUpGoesOn) {
    FakePlatform platform({"/s"}, Folder());
    platform.fontInstalls = false;
    ManualSecondTimer timer;
    TForm1 form(platform, timer, {});
    form.FormCreate();
    const std::vector<std::string> expected{"install " + Folder() + "JOKERMAN.TTF", "message Font not install!!!",
                                            "announce"};
    EXPECT_EQ(platform.calls, expected);
    EXPECT_TRUE(form.ViewerVisible());
    platform.calls.clear();
    form.FormDestroy();
    EXPECT_EQ(platform.calls.front(), "remove " + Folder() + "JOKERMAN.TTF");
}

TEST_F(StartupFolder, AMissingHandMeshNamesItsPathWithTheDoubledSeparator) {
    std::filesystem::remove(folder_ / "qv_strl1.3ds");
    FakePlatform platform({"/s"}, Folder());
    ManualSecondTimer timer;
    TForm1 form(platform, timer, {});
    try {
        form.FormCreate();
        FAIL() << "start-up went on without the hand mesh";
    } catch (const MeshFileError& error) {
        EXPECT_EQ(std::string(error.what()), "File not found: \"" + Folder() + "/qv_strl1.3ds\"");
    }
    EXPECT_EQ(form.Scene.Strelka1->Geometry(), nullptr);
    EXPECT_FALSE(form.ViewerVisible());
}

TEST_F(StartupFolder, AMissingMoonMeshStopsStartUpAfterTheSixHands) {
    std::filesystem::remove(folder_ / "qv_moon.3ds");
    FakePlatform platform({"/s"}, Folder());
    ManualSecondTimer timer;
    TForm1 form(platform, timer, {});
    EXPECT_THROW(form.FormCreate(), MeshFileError);
    for (TGLFreeForm* hand : {form.Scene.Strelka1, form.Scene.Strelka2, form.Scene.Strelkass, form.Scene.StrelkaDay,
                              form.Scene.StrelkaWeek, form.Scene.Strelkamonth}) {
        SCOPED_TRACE(hand->Name);
        EXPECT_NE(hand->Geometry(), nullptr);
    }
    EXPECT_EQ(form.Scene.Moon->Geometry(), nullptr);
    EXPECT_FLOAT_EQ(form.Scene.Strelka1->TurnAngle(), 0.f) << "no hand is placed";
    EXPECT_EQ(form.Scene.Year->Text(), "0000");
    EXPECT_EQ(form.Scene.ssTable->Children().size(), 1u) << "no ring is built";
    EXPECT_EQ(form.MoonAgeLabel, nullptr);
    EXPECT_FALSE(form.ViewerVisible());

    // The timer already runs: its ticks keep the static date parts current and skip the missing label.
    ASSERT_TRUE(timer.Enabled());
    timer.Tick();
    EXPECT_EQ(form.Scene.DDay->Text(), "14");
    EXPECT_EQ(form.Scene.Year->Text(), "2025");
}

// A clock that fails once the window is up: the one-second tick's handler meets the error.
class BrokenClockPlatform final : public FakePlatform {
public:
    BrokenClockPlatform() : FakePlatform({"/s"}) {}
    const Clock& InjectedClock() const override { return clock_; }

private:
    class Broken final : public Clock {
    public:
        LocalDateTime Now() const override { throw std::runtime_error("Clock unreadable"); }
        double MonotonicSeconds() const override { return 0; }
    } clock_;
};

TEST(Startup, AnErrorInTheOneSecondTickIsShownInAnErrorBoxAndTicksGoOn) {
    BrokenClockPlatform platform;
    ManualSecondTimer timer;
    TForm1 form(platform, timer, {});
    timer.SetEnabled(true);
    EXPECT_NO_THROW(timer.Tick());
    EXPECT_NO_THROW(timer.Tick());
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"error Clock unreadable.", "error Clock unreadable."}));
}

TEST_F(StartupFolder, SceneModeBuildsTheTwelveStationsAndTheFirstFrameMovesThem) {
    FakePlatform platform({"/s"}, Folder());
    ManualSecondTimer timer;
    TForm1 form(platform, timer, {});
    form.FormCreate();
    ASSERT_EQ(form.Scene.Table->Children().size(), 12u);
    EXPECT_NE(FindObject(form.GLScene1, "N12"), nullptr);
    form.GLScene1.Progress(kPi / 2, kPi / 2);
    form.GLCadencer1Progress(kPi / 2, kPi / 2);
    EXPECT_NEAR(form.Scene.Table->Children()[2]->Position.x, 22.f, 1e-5f) << "3 o'clock out at 22";
    EXPECT_NEAR(form.Scene.ss->RollAngle(), -6 * kPi / 2, 1e-4);
}

TEST(Startup, OutsideSceneModeNothingIsInstalledReadOrShown) {
    const std::vector<std::vector<std::string>> switches{{"/c"}, {"/p"}, {"/a"}, {}, {"s"}, {"/x"}, {"/c:1234"}};
    for (const auto& args : switches) {
        SCOPED_TRACE(args.empty() ? "(none)" : args.front());
        // A folder that does not exist: reading anything from it would fail.
        FakePlatform platform(args, "/nonexistent-orvalde-folder/");
        ManualSecondTimer timer;
        TForm1 form(platform, timer, {});
        EXPECT_NO_THROW(form.FormCreate());
        form.FormDestroy();
        EXPECT_TRUE(platform.calls.empty());
        EXPECT_FALSE(timer.Enabled());
        EXPECT_FALSE(form.ViewerVisible());
        EXPECT_EQ(form.ClockDate.year, 0);
    }
}

}  // namespace
}  // namespace orvalde
