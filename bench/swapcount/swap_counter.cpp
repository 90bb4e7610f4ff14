// Counts the buffer swaps of any OpenGL program it is preloaded into (LD_PRELOAD), through GLX or EGL,
// so programs that report nothing themselves are timed the same way as ours. After ORVALDE_SWAP_SKIP
// swaps (default 30) it times the next ORVALDE_SWAP_FRAMES (default 200), or with ORVALDE_SWAP_SECONDS
// the swaps of that many seconds, writes "swaps-per-second N" to standard error and ends the process.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using GlxSwap = void (*)(void*, unsigned long);
using EglSwap = unsigned (*)(void*, void*);

long swaps = 0;
double started = 0.0;

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long Setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    const long value = text != nullptr ? std::atol(text) : 0;
    return value > 0 ? value : fallback;
}

void Counted() {
    static long skip = -1;
    static long frames = -1;
    static long seconds = -1;
    if (skip < 0) {
        skip = Setting("ORVALDE_SWAP_SKIP", 30);
        frames = Setting("ORVALDE_SWAP_FRAMES", 200);
        seconds = Setting("ORVALDE_SWAP_SECONDS", 0);
    }
    ++swaps;
    if (swaps == skip) started = Now();
    if (swaps <= skip) return;
    const double elapsed = Now() - started;
    const long timed = swaps - skip;
    if (seconds > 0 ? elapsed >= static_cast<double>(seconds) : timed == frames) {
        std::fprintf(stderr, "swaps-per-second %.2f\n", static_cast<double>(timed) / elapsed);
        _exit(0);
    }
}

}  // namespace

extern "C" {

void glXSwapBuffers(void* display, unsigned long drawable) {
    static GlxSwap real = nullptr;
    if (real == nullptr) real = reinterpret_cast<GlxSwap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    real(display, drawable);
    Counted();
}

unsigned eglSwapBuffers(void* display, void* surface) {
    static EglSwap real = nullptr;
    if (real == nullptr) real = reinterpret_cast<EglSwap>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    const unsigned result = real(display, surface);
    Counted();
    return result;
}

}  // extern "C"
