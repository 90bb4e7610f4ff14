// One frame of the moving clock. Without drawing: the progress of the whole tree plus the frame handler,
// and the allocations a steady frame makes (none expected), against the clock without its hour stations.
// Drawn at 1920x1080 in the viewer: the moving clock against the still clock of before (no stations,
// no frame progress) and a floor frame that draws only the background, frame by frame in turn.
#include "AllocationCount.h"
#include "app/SimulatedForm.h"
#include "GuiApplication.h"
#include "motion/FrameAnimation.h"
#include "motion/HandPlacement.h"
#include "platform/SystemClock.h"
#include "render/ViewerWindow.h"
#include "scene/DialRings.h"
#include "scene/HourStations.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace orvalde {
namespace {

const LocalDateTime kMoment{2025, 6, 14, 7, 22, 47, 10, 0};

struct Clockwork {
    TGLScene scene;
    TGLMaterialLibrary library;
    StaticScene s = BuildStaticLayout(scene, library, {});
    SimulatedClock clock{kMoment};
    TClockDate date;

    explicit Clockwork(bool stations) {
        RefreshClockDate(date, clock);
        PlaceHands(s, date, clock);
        BuildDialRings(s, library, date.day);
        if (stations) BuildHourStations(*s.Table, library, clock);
    }
};

void BM_FrameProgress(benchmark::State& state) {
    Clockwork w(state.range(0) != 0);
    double t = 10;
    w.scene.Progress(t, t);  // the first frame, as at start-up
    const long long before = AllocationsSoFar();
    for (auto _ : state) {
        t += 1.0 / 60;
        w.scene.Progress(1.0 / 60, t);
        GLCadencer1Progress(w.s, w.date, t);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(AllocationsSoFar() - before) / double(state.iterations()));
}
BENCHMARK(BM_FrameProgress)->ArgName("stations")->Arg(0)->Arg(1);

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The clock as the program starts it in scene mode, from the files beside the benchmark.
struct StartedForm {
    bool application = EnsureGuiApplication();
    SimulatedForm simulated{kMoment};
    TForm1& form = simulated.form;

    StartedForm() {
        form.FormCreate();
        form.FormResize(kWidth, kHeight);
    }
    ~StartedForm() { form.FormDestroy(); }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Per iteration one frame of each, timed on its own: moving (a frame of progress, then drawn), still
// (stations hidden, nothing progressed: the clock before it moved) and floor (the background alone).
void BM_DrawnFrameAt1080(benchmark::State& state) {
    StartedForm moving;
    StartedForm still;
    still.form.Scene.Table->Visible = false;
    StartedForm floor;
    floor.form.Scene.Space->Visible = false;
    ViewerWindow window;
    window.setGeometry(0, 0, kWidth, kHeight);
    window.show();
    for (int i = 0; i < 200 && !window.isExposed(); ++i) QGuiApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!window.isExposed()) {
        state.SkipWithError("the viewer window was never exposed");
        return;
    }
    StartedForm* forms[] = {&moving, &still, &floor};
    for (StartedForm* f : forms) {  // every buffer and texture is made once, before timing
        window.SetScene(&f->form.GLScene1, f->form.Scene.Camera);
        window.RenderNow();
    }
    double seconds[3] = {0, 0, 0};
    FrameStats stats[3];
    double t = 10;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            window.SetScene(&forms[i]->form.GLScene1, forms[i]->form.Scene.Camera);
            const auto start = std::chrono::steady_clock::now();
            if (i == 0) {
                t += 1.0 / 60;
                moving.simulated.clock.SetMonotonicSeconds(t);
                moving.simulated.running.Tick();
            }
            window.RenderNow();
            seconds[i] += Seconds(std::chrono::steady_clock::now() - start);
            stats[i] = window.LastFrame();
        }
        QGuiApplication::processEvents();
    }
    const double frames = double(state.iterations());
    state.counters["moving_fps"] = frames / seconds[0];
    state.counters["still_fps"] = frames / seconds[1];
    state.counters["floor_fps"] = frames / seconds[2];
    state.counters["moving_triangles"] = double(stats[0].triangles);
    state.counters["still_triangles"] = double(stats[1].triangles);
    state.counters["moving_draw_calls"] = double(stats[0].drawCalls);
    state.counters["still_draw_calls"] = double(stats[1].drawCalls);
}
BENCHMARK(BM_DrawnFrameAt1080)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace orvalde
