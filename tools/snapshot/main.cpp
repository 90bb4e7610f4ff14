// Builds the clock at a simulated moment and writes a picture and/or a dump of its scene tree.
#include "app/SimulatedForm.h"
#include "host/CommandLine.h"
#include "host/PrintableText.h"
#include "platform/KeepLibraries.h"
#include "render/OffscreenRenderer.h"
#include "render/OpenGlCheck.h"
#include "tools/snapshot/InputScript.h"
#include "tools/snapshot/SceneDump.h"
#include "tools/snapshot/SnapshotRun.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

using namespace orvalde;

namespace {

constexpr const char* kUsage =
    "usage: orvalde-snapshot [--at YYYY-MM-DDTHH:MM:SS] [--frame-time SECONDS] [--frames N]\n"
    "                        [--size WxH] [--input FILE|-] [--png FILE] [--dump FILE|-]\n";

constexpr const char* kHelp =
    "\n"
    "Builds the Orvalde clock at a simulated moment and writes a picture and/or a dump of its scene.\n"
    "\n"
    "  --at YYYY-MM-DDTHH:MM:SS  the clock's start, local time (default: now)\n"
    "  --frame-time SECONDS      frame time the replay runs up to (default 0)\n"
    "  --frames N                frames run over that time (default 1)\n"
    "  --size WxH                picture size in pixels (default 800x600)\n"
    "  --input FILE|-            mouse input to replay first, one event a line (see orvalde(6))\n"
    "  --png FILE                write the picture (needs an X display; Xvfb will do)\n"
    "  --dump FILE|-             write the scene tree as JSON (needs no display)\n"
    "  --help, --version         this text, the version\n";

// The fields of --at as written, before any normalising.
LocalDateTime WrittenMoment(const std::string& at) {
    LocalDateTime t;
    std::sscanf(at.c_str(), "%d-%d-%dT%d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second);
    return t;
}

LocalDateTime StartMoment(const SnapshotOptions& options) {
    if (!options.at) {
        LocalDateTime now = SystemClock().Now();
        now.millisecond = 0;
        return now;
    }
    // Normalises the date and fills in the day of the week.
    return AddSeconds(WrittenMoment(*options.at), 0);
}

bool ValidMoment(const SnapshotOptions& options) {
    if (!options.at) return true;
    const LocalDateTime t = WrittenMoment(*options.at);
    const LocalDateTime n = AddSeconds(t, 0);
    return t.year >= 1 && t.year <= 9999 && n.year == t.year && n.month == t.month && n.day == t.day &&
           t.hour < 24 && t.minute < 60 && t.second < 60;
}

// A closed standard output would otherwise be taken by the next file opened (the display connection),
// and the dump written into it; /dev/null holds its place, and the dump refuses to go there.
bool HoldStandardOutput() {
    if (::fcntl(STDOUT_FILENO, F_GETFD) != -1) return true;
    const int placeholder = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (placeholder >= 0 && placeholder != STDOUT_FILENO) ::close(placeholder);
    return false;
}

// A full disk shows in the write itself or only when the buffer is flushed or the file closed.
bool WriteDump(const std::string& target, const std::string& json, bool stdoutOpen) {
    if (target == "-") {
        if (!stdoutOpen) return false;
        const bool written = std::fwrite(json.data(), 1, json.size(), stdout) == json.size();
        return (std::fflush(stdout) == 0) && written && !std::ferror(stdout);
    }
    std::ofstream out(target, std::ios::binary);
    out << json;
    out.close();
    return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
    const bool stdoutOpen = HoldStandardOutput();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::printf("%s%s", kUsage, kHelp);
            return 0;
        }
        if (argument == "--version") {
            std::printf("orvalde-snapshot %s\n", ProgramVersion().c_str());
            return 0;
        }
    }
    std::string error;
    const auto options = ParseSnapshotOptions(arguments, error);
    if (!options || !ValidMoment(*options)) {
        std::fprintf(stderr, "orvalde-snapshot: %s\n%s", options ? "--at is no valid date and time" : error.c_str(),
                     kUsage);
        return 2;
    }
    std::vector<InputEvent> input;
    if (options->input) {
        auto script = ReadInputScript(*options->input, error);
        if (!script) {
            std::fprintf(stderr, "orvalde-snapshot: --input %s: %s\n", PrintableText(*options->input).c_str(), error.c_str());
            return 2;
        }
        input = std::move(*script);
    }
    // A dump needs no display; without one, Qt runs off-screen, and a picture reports that it cannot draw.
    const bool noDisplay = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
    if (noDisplay && std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PrepareOpenGlPlatform();
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);

    SimulatedForm simulated(StartMoment(*options));
    TForm1& form = simulated.form;

    try {
        form.FormCreate();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        form.FormDestroy();
        return 1;
    }
    form.FormResize(options->width, options->height);
    ReplayInput(input, form);

    for (const ReplayStep& step : ReplaySteps(options->frameTime, options->frames)) {
        simulated.clock.SetMonotonicSeconds(step.time);
        if (step.isTick) {
            simulated.secondTimer.Tick();
        } else {
            simulated.running.Tick();
        }
    }

    int status = 0;
    if (options->dump &&
        !WriteDump(*options->dump, DumpScene(form.GLScene1, *form.Scene.Camera, form.ClockDate,
                                             form.GLCadencer1.CurrentTime()),
                   stdoutOpen)) {
        std::fprintf(stderr, "orvalde-snapshot: cannot write %s\n",
                     *options->dump == "-" ? "the dump to standard output" : PrintableText(*options->dump).c_str());
        status = 1;
    }
    const std::optional<std::string> missingOpenGl = options->png ? MissingOpenGl() : std::nullopt;
    if (options->png && missingOpenGl && !noDisplay) {
        std::fprintf(stderr, "orvalde-snapshot: cannot draw: %s\n", missingOpenGl->c_str());
        status = 1;
    } else if (options->png) {
        OffscreenRenderer renderer;
        const QImage image = renderer.IsValid() ? renderer.Render(form.GLScene1, *form.Scene.Camera, options->width,
                                                                  options->height)
                                                : QImage();
        if (image.isNull()) {
            std::fprintf(stderr, "orvalde-snapshot: cannot draw: %s%s\n", renderer.Error().c_str(),
                         noDisplay ? " (drawing needs an X display; Xvfb will do)" : "");
            status = 1;
        } else if (!SavePng(image, QString::fromStdString(*options->png))) {
            std::fprintf(stderr, "orvalde-snapshot: cannot write %s\n", PrintableText(*options->png).c_str());
            status = 1;
        }
    }
    form.FormDestroy();
    // The picture's GL driver is unloaded at exit; pinned, a leak report can still name it.
    KeepLibrariesForLeakReports();
    return status;
}
