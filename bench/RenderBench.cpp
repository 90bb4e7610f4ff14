// Drawing cost of a clock-sized tree in the viewer window at 1920x1080, against a floor frame that only
// clears and draws the background; both are timed in the same run, frame by frame in turn.
#include "GuiApplication.h"
#include "assets/Pictures.h"
#include "render/GlyphBuilder.h"
#include "render/ViewerWindow.h"
#include "scene/HUDSprite.h"
#include "scene/LayoutNames.h"
#include "scene/LightSource.h"
#include "scene/Primitives.h"
#include "scene/SpaceText.h"
#include "scene/StaticLayout.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace orvalde {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A tree like the running clock's: the background, the light and camera of the layout, a few hundred
// primitives in the two bronze materials and thirty extruded texts, spread over the face and the stations.
struct BenchScene {
    TGLScene scene;
    TGLMaterialLibrary library;
    OutlineGlyphSource glyphs;
    TGLCamera* camera = nullptr;

    explicit BenchScene(bool clock) {
        scene.SetGlyphSource(&glyphs);
        auto add = [&](TGLLibMaterial& m, const EmbeddedPicture& p, float brightness, MappingMode mapping) {
            m.Picture = &p;
            m.ImageBrightness = brightness;
            m.Mapping = mapping;
        };
        add(library.AddMaterial(kMainColor), PictureA(), 3.f, MappingMode::tmmSphere);
        add(library.AddMaterial(kHandColor), PictureA(), 4.f, MappingMode::tmmSphere);
        add(library.AddMaterial(kBackgroundColor), PictureB(), 1.f, MappingMode::tmmUser);

        auto& background = scene.Objects().NewChild<TGLHUDSprite>();
        background.Width = kWidth;
        background.Height = kHeight;
        background.Position = {kWidth / 2.f, kHeight / 2.f, 0.f};
        Use(background, kBackgroundColor);
        auto& space = scene.Objects().NewChild<TGLDummyCube>();
        if (clock) Populate(space);
        auto& light = scene.Objects().NewChild<TGLDummyCube>().NewChild<TGLLightSource>();
        light.Position = {0.f, 0.f, 20.f};
        light.LinearAttenuation = 0.005f;
        camera = &scene.Objects().NewChild<TGLCamera>();
        camera->Position = {0.f, 0.f, 200.f};
        camera->TargetObject = &space;
        camera->SetFocalLength(kWidth / 3.f);
        camera->DepthOfView = 5000.f;
    }

    void Use(TGLBaseSceneObject& object, const char* material) {
        object.SetMaterialName(material);
        object.SetMaterialLibrary(&library);
    }

    void Populate(TGLDummyCube& space) {
        for (int station = 0; station < 12; ++station) {
            const double angle = station * 30.0 * 3.14159265358979 / 180.0;
            auto& holder = space.NewChild<TGLDummyCube>();
            holder.Position = {float(20 * std::sin(angle)), float(20 * std::cos(angle)), 0.f};
            auto& numeral = holder.NewChild<TGLSpaceText>();
            numeral.SetText(std::to_string(station + 1));
            numeral.SetTextHeight(3.f);
            numeral.SetExtrusion(0.5f);
            numeral.SetAdjust(HorzAdjust::haCenter, VertAdjust::vaCenter);
            Use(numeral, kMainColor);
            // The ornament: a ring of beads, spokes and a hub.
            for (int part = 0; part < 24; ++part) {
                const double a = part * 15.0 * 3.14159265358979 / 180.0;
                TGLBaseSceneObject* object = nullptr;
                switch (part % 4) {
                    case 0: object = &holder.NewChild<TGLSphere>(); break;
                    case 1: object = &holder.NewChild<TGLCube>(); break;
                    case 2: object = &holder.NewChild<TGLCylinder>(); break;
                    default: object = &holder.NewChild<TGLTorus>(); break;
                }
                object->Position = {float(3.5 * std::sin(a)), float(3.5 * std::cos(a)), -1.f};
                object->Scale = {0.8f, 0.8f, 0.8f};
                object->SetRollAngle(float(part * 15));
                Use(*object, part % 3 == 0 ? kHandColor : kMainColor);
            }
        }
        // The small dials' labels.
        const char* labels[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Jan", "Feb", "Mar",
                                "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "2024", "17"};
        for (int i = 0; i < 20; ++i) {
            auto& text = space.NewChild<TGLSpaceText>();
            text.Position = {float(i % 5) * 4.f - 8.f, float(i / 5) * 4.f - 8.f, -2.f};
            text.SetText(labels[i]);
            text.SetTextHeight(0.6f);
            text.SetExtrusion(0.1f);
            text.SetFontStyle(FontStyle::fsBold);
            Use(text, kHandColor);
        }
    }
};

class BenchViewer {
public:
    BenchViewer() {
        window_.setGeometry(0, 0, kWidth, kHeight);  // sized before showing: without a window manager
        window_.show();
        for (int i = 0; i < 200 && !window_.isExposed(); ++i) {
            QGuiApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    ViewerWindow& Window() { return window_; }

private:
    bool application_ = EnsureGuiApplication();  // before the window, which needs it
    ViewerWindow window_;
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One clock frame and one floor frame per iteration, each timed on its own; the ratio is clock / floor rate.
void BM_ViewerClockAgainstFloor(benchmark::State& state) {
    BenchViewer viewer;
    BenchScene clock(true);
    BenchScene floor(false);
    ViewerWindow& window = viewer.Window();
    if (!window.isExposed()) {
        state.SkipWithError("the viewer window was never exposed");
        return;
    }
    // Warm up: every buffer and texture is made once, before timing.
    for (BenchScene* s : {&clock, &floor}) {
        window.SetScene(&s->scene, s->camera);
        window.RenderNow();
    }
    double clockSeconds = 0;
    double floorSeconds = 0;
    FrameStats clockFrame;
    for (auto _ : state) {
        window.SetScene(&floor.scene, floor.camera);
        auto t0 = std::chrono::steady_clock::now();
        window.RenderNow();
        auto t1 = std::chrono::steady_clock::now();
        window.SetScene(&clock.scene, clock.camera);
        window.RenderNow();
        auto t2 = std::chrono::steady_clock::now();
        floorSeconds += Seconds(t1 - t0);
        clockSeconds += Seconds(t2 - t1);
        clockFrame = window.LastFrame();
        QGuiApplication::processEvents();
    }
    const double frames = double(state.iterations());
    state.counters["clock_fps"] = frames / clockSeconds;
    state.counters["floor_fps"] = frames / floorSeconds;
    state.counters["ratio"] = floorSeconds / clockSeconds;
    state.counters["triangles"] = double(clockFrame.triangles);
    state.counters["draw_calls"] = double(clockFrame.drawCalls);
}
BENCHMARK(BM_ViewerClockAgainstFloor)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
}  // namespace orvalde
