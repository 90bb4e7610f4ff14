/* Counts the buffer swaps of any OpenGL program it is preloaded into (LD_PRELOAD), through GLX or EGL,
 * so programs that report nothing themselves are timed the same way as ours. After
 * ORVALDE_SWAP_SKIP swaps (default 30) it times the next ORVALDE_SWAP_FRAMES (default 200), writes
 * "swaps-per-second N" to standard error and ends the process. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*GlxSwap)(void*, unsigned long);
typedef unsigned (*EglSwap)(void*, void*);

static long swaps;
static double started;

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static long Setting(const char* name, long fallback) {
    const char* text = getenv(name);
    long value = text != NULL ? atol(text) : 0;
    return value > 0 ? value : fallback;
}

static void Counted(void) {
    static long skip = -1;
    static long frames = -1;
    if (skip < 0) {
        skip = Setting("ORVALDE_SWAP_SKIP", 30);
        frames = Setting("ORVALDE_SWAP_FRAMES", 200);
    }
    ++swaps;
    if (swaps == skip) started = Now();
    if (swaps == skip + frames) {
        fprintf(stderr, "swaps-per-second %.2f\n", (double)frames / (Now() - started));
        _exit(0);
    }
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static GlxSwap real;
    if (real == NULL) real = (GlxSwap)dlsym(RTLD_NEXT, "glXSwapBuffers");
    real(display, drawable);
    Counted();
}

unsigned eglSwapBuffers(void* display, void* surface) {
    static EglSwap real;
    if (real == NULL) real = (EglSwap)dlsym(RTLD_NEXT, "eglSwapBuffers");
    const unsigned result = real(display, surface);
    Counted();
    return result;
}
