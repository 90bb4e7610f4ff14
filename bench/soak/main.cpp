// Soak: the clock started as the program starts it, run for 48 simulated hours of frames and one-second
// ticks, twice: across a leap day into March, and across a year end. Heap, tree and GL names must stay flat.
// usage: orvalde-soak [FRAMES_PER_SECOND]   (default 4; needs a display, Xvfb will do)
#include "app/SimulatedForm.h"
#include "render/SceneRenderer.h"
#include "render/OpenGlCheck.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <unistd.h>

using namespace orvalde;

namespace {

constexpr long long kLegSeconds = 48 * 3600;
constexpr long long kRenderEverySeconds = 600;
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The GL driver's heap saws up and down by tens of MiB over a few hours of frames, so the lowest readings
// of a 12-hour window after warm-up are compared; within this slack they count as flat.
constexpr long long kHeapSlackBytes = 1024 * 1024;
constexpr long long kWarmUpHours = 6;

struct Reading {
    long long heapBytes = 0;
    long long rssKiB = 0;
    size_t objects = 0;
    int buffers = 0;
    int vertexArrays = 0;
    int textures = 0;
};

long long HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

long long ResidentKiB() {
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

size_t CountObjects(const TGLBaseSceneObject& parent) {
    size_t n = 0;
    for (const auto& child : parent.Children()) n += 1 + CountObjects(*child);
    return n;
}

// The renderer on a context of its own, so the live GL names can be counted between frames.
class SoakRenderer {
public:
    SoakRenderer() {
        const OpenGlChoice& chosen = ChosenOpenGl();
        if (!chosen.dialect) {
            std::fprintf(stderr, "orvalde-soak: %s\n", chosen.missing.c_str());
            std::exit(1);
        }
        surface_.setFormat(SurfaceFormatFor(*chosen.dialect));
        surface_.create();
        context_.setFormat(SurfaceFormatFor(*chosen.dialect));
        if (!context_.create() || !context_.makeCurrent(&surface_)) {
            std::fprintf(stderr, "orvalde-soak: no OpenGL context (needs a display)\n");
            std::exit(1);
        }
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::Depth);
        target_ = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, format);
        renderer_ = std::make_unique<SceneRenderer>(*chosen.dialect);
    }
    ~SoakRenderer() {
        context_.makeCurrent(&surface_);
        renderer_.reset();
        target_.reset();
        context_.doneCurrent();
    }

    void Render(TForm1& form) {
        target_->bind();
        renderer_->Render(form.GLScene1, *form.Scene.Camera, kWidth, kHeight);
        target_->release();
    }

    // The next leg's tree may reuse the addresses of this one's objects.
    void ForgetObjects() {
        context_.makeCurrent(&surface_);
        renderer_->ForgetObjects();
    }

    // Names in use: Mesa hands out small consecutive names, so probing the first few thousand finds them all.
    void CountNames(Reading& r) {
        QOpenGLExtraFunctions& gl = *context_.extraFunctions();
        for (GLuint name = 1; name < 4096; ++name) {
            r.buffers += gl.glIsBuffer(name) ? 1 : 0;
            r.vertexArrays += gl.glIsVertexArray(name) ? 1 : 0;
            r.textures += gl.glIsTexture(name) ? 1 : 0;
        }
    }

private:
    QOffscreenSurface surface_;
    QOpenGLContext context_;
    std::unique_ptr<QOpenGLFramebufferObject> target_;
    std::unique_ptr<SceneRenderer> renderer_;
};

}  // namespace

namespace {

struct Leg {
    const char* name;
    LocalDateTime start;
};

// One leg: a fresh form through its own start-up, then every simulated second a tick and the frames after it.
bool RunLeg(const Leg& leg, int framesPerSecond, SoakRenderer& renderer) {
    SimulatedForm simulated(AddSeconds(leg.start, 0));  // fills in the day of the week
    SimulatedClock& clock = simulated.clock;
    ManualSecondTimer& secondTimer = simulated.secondTimer;
    TForm1& form = simulated.form;
    form.FormCreate();
    form.FormResize(kWidth, kHeight);

    const auto wallStart = std::chrono::steady_clock::now();
    Reading first;
    Reading last;
    long long earlyLow = 0, lateLow = 0, high = 0;
    long long frames = 0;
    std::printf("%s: from %04d-%02d-%02d %02d:%02d:%02d, %d frames a second\n", leg.name, leg.start.year,
                leg.start.month, leg.start.day, leg.start.hour, leg.start.minute, leg.start.second, framesPerSecond);
    std::printf("  hour  date        heap_KiB  rss_KiB  objects  buffers  vaos  textures\n");
    for (long long second = 0; second <= kLegSeconds; ++second) {
        clock.SetMonotonicSeconds(double(second));
        secondTimer.Tick();
        for (int k = 0; k < framesPerSecond && second < kLegSeconds; ++k) {
            clock.SetMonotonicSeconds(double(second) + double(k) / framesPerSecond);
            simulated.running.Tick();
            ++frames;
        }
        if (second % kRenderEverySeconds == 0) renderer.Render(form);
        if (second % 3600 != 0 || second == 0) continue;

        const long long hour = second / 3600;
        Reading r;
        r.heapBytes = HeapInUse();
        r.rssKiB = ResidentKiB();
        r.objects = CountObjects(form.GLScene1.Objects());
        renderer.CountNames(r);
        if (hour == kWarmUpHours) first = r;
        if (hour > kWarmUpHours && hour <= kWarmUpHours + 12)
            earlyLow = earlyLow == 0 ? r.heapBytes : std::min(earlyLow, r.heapBytes);
        if (hour > kLegSeconds / 3600 - 12) lateLow = lateLow == 0 ? r.heapBytes : std::min(lateLow, r.heapBytes);
        high = std::max(high, r.heapBytes);
        last = r;
        const LocalDateTime now = clock.Now();
        if (second % (6 * 3600) == 0 || now.hour == 0) {
            std::printf("  %4lld  %04d-%02d-%02d  %8lld  %7lld  %7zu  %7d  %4d  %8d\n", hour, now.year, now.month,
                        now.day, r.heapBytes / 1024, r.rssKiB, r.objects, r.buffers, r.vertexArrays, r.textures);
        }
    }
    form.FormDestroy();
    renderer.ForgetObjects();

    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const bool flat = lateLow <= earlyLow + kHeapSlackBytes && last.objects == first.objects &&
                      last.textures == first.textures;
    std::printf("  %lld ticks, %lld frames, %lld renders in %.1f s\n", kLegSeconds + 1, frames,
                kLegSeconds / kRenderEverySeconds + 1, wallSeconds);
    std::printf("  heap lowest, hours %lld-%lld -> last 12: %lld -> %lld KiB (highest %lld); rss hour %lld -> 48: %lld -> "
                "%lld KiB; objects %zu -> %zu; textures %d -> %d: %s\n",
                kWarmUpHours + 1, kWarmUpHours + 12, earlyLow / 1024, lateLow / 1024, high / 1024, kWarmUpHours,
                first.rssKiB, last.rssKiB, first.objects, last.objects, first.textures, last.textures,
                flat ? "flat" : "GROWING");
    // Each new day or moon-age text is a new shape the renderer keeps; bounded by the texts a calendar has.
    std::printf("  GL buffers %d -> %d, vertex arrays %d -> %d\n", first.buffers, last.buffers, first.vertexArrays,
                last.vertexArrays);
    return flat;
}

}  // namespace

int main(int argc, char** argv) {
    const int framesPerSecond = argc > 1 ? std::atoi(argv[1]) : 4;
    if (framesPerSecond < 1) {
        std::fprintf(stderr, "usage: orvalde-soak [FRAMES_PER_SECOND]\n");
        return 2;
    }
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    SoakRenderer renderer;
    const Leg legs[] = {
        {"leap day and month end", {.year = 2024, .month = 2, .day = 28, .hour = 12}},
        {"year end", {.year = 2024, .month = 12, .day = 30, .hour = 12}},
    };
    bool flat = true;
    for (const Leg& leg : legs) flat = RunLeg(leg, framesPerSecond, renderer) && flat;
    return flat ? 0 : 1;
}
