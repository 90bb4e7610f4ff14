// Counts the buffer swaps of any OpenGL program it is preloaded into (LD_PRELOAD), through GLX or EGL,
// so programs that report nothing themselves are timed the same way as ours. At the first swap it
// writes "first-swap-seconds S", the wall time since ORVALDE_EXEC_TIME (seconds since the epoch, as
// bash's EPOCHREALTIME gives it, stamped by the runner as it starts the program). After ORVALDE_SWAP_SKIP
// swaps (default 30) it times the next ORVALDE_SWAP_FRAMES (default 200), or with ORVALDE_SWAP_SECONDS
// the swaps of that many seconds, writes "swaps-per-second N", "cpu-ms-per-frame C" (user + system time
// of all the process's threads over the timed swaps) and "swaps-total T" to standard error and ends
// the process.
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using GlxSwap = void (*)(void*, unsigned long);
using EglSwap = unsigned (*)(void*, void*);

long swaps = 0;
double started = 0.0;
double cpuStarted = 0.0;

double Now(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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
    if (swaps == 1) {
        // Read before anything else, so the stamp costs the program nothing before its first swap.
        if (const char* exec = std::getenv("ORVALDE_EXEC_TIME")) {
            std::fprintf(stderr, "first-swap-seconds %.4f\n", Now(CLOCK_REALTIME) - std::strtod(exec, nullptr));
        }
    }
    if (swaps == skip) {
        started = Now(CLOCK_MONOTONIC);
        cpuStarted = CpuSeconds();
    }
    if (swaps <= skip) return;
    const double elapsed = Now(CLOCK_MONOTONIC) - started;
    const long timed = swaps - skip;
    if (seconds > 0 ? elapsed >= static_cast<double>(seconds) : timed == frames) {
        std::fprintf(stderr, "swaps-per-second %.2f\n", static_cast<double>(timed) / elapsed);
        std::fprintf(stderr, "cpu-ms-per-frame %.3f\n", (CpuSeconds() - cpuStarted) * 1000.0 / static_cast<double>(timed));
        std::fprintf(stderr, "swaps-total %ld\n", swaps);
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
