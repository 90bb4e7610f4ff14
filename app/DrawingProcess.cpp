/*
 * Starts this same program as a child that draws the clock, and keeps one running while the
 * restart limit allows. Window and pointer lines go to its standard input; its answers are read
 * from standard output, where OpenGL results are stored, boxes queued and finished frames
 * reported. When a child ends by itself, Ended decides between waiting for a new window, starting
 * again and giving up. Children that are stopped on purpose are disconnected first, so they never
 * reach that decision.
 */
#include "app/DrawingProcess.h"

#include "platform/ProgramFolder.h"
#include "platform/x11/X11Window.h"

#include <QProcess>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

namespace orvalde {

namespace {

constexpr int kOpenGlAnswerMilliseconds = 15000;
// Applies to each wait for an end, so End can block for twice this long when a kill has to follow.
constexpr int kEndMilliseconds = 2000;
// A process that lets this much of its input wait has stopped reading: pointer input is dropped then.
constexpr qint64 kMostUnread = 64 * 1024;

}  // namespace

// The clock must run before a child can end, because Ended takes the time of each restart from it.
DrawingProcess::DrawingProcess() {
    clock_.start();
    Start();
}

DrawingProcess::~DrawingProcess() { End(); }

void DrawingProcess::Start() {
    auto process = std::make_unique<QProcess>();
    process->setProgram(QString::fromStdString(RunningProgramPath()));
    // The child gets this process's id as its parent.
    process->setArguments({"--draw-for-locker", QString::number(::getpid())});
    // Its messages reach the same place as the locker's; only its answers come back here.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcess* started = process.get();
    connect(started, &QProcess::readyReadStandardOutput, this, [this, started] {
        // Output of a process that has since been replaced must not be taken for the current
        // one's.
        if (started == process_.get()) Read();
    });
    connect(started, &QProcess::finished, this, [this, started] { Ended(started); });
    process_ = std::move(process);
    // A half line left by the previous process would otherwise be joined to the first answer of
    // the new one.
    lines_ = LineCutter();
    process_->start();
    // A restarted child knows nothing of the window, so it is told again. QProcess buffers the
    // line until the child is up.
    if (window_ != 0) Send(TargetWindow{window_});
}

std::optional<std::string> DrawingProcess::WaitForOpenGl() {
    QElapsedTimer waited;
    waited.start();
    while (!openGlAnswer_ && process_ && process_->state() != QProcess::NotRunning) {
        // The limit covers the whole wait, not each read: after 4000 ms of other output, 11000 ms
        // remain.
        const qint64 left = kOpenGlAnswerMilliseconds - waited.elapsed();
        if (left <= 0 || !process_->waitForReadyRead(static_cast<int>(left))) break;
        Read();
    }
    if (openGlAnswer_) {
        if (const auto* missing = std::get_if<OpenGlMissing>(&*openGlAnswer_)) return missing->reason;
    }
    return std::nullopt;
}

// Repeating the same window does nothing. The first window goes to the child already running,
// while a different one needs a new child, since a child takes only its first.
void DrawingProcess::DrawInto(std::uint32_t window) {
    if (window == window_) return;
    const bool another = window_ != 0;
    window_ = window;
    if (another && process_ && process_->state() != QProcess::NotRunning) {
        // Its window is gone with the old one: this end is no failure of its own.
        QProcess* old = process_.release();
        // Disconnected before the kill, so its end does not reach Ended and use up a restart.
        old->disconnect(this);
        old->kill();
        old->waitForFinished(kEndMilliseconds);
        old->deleteLater();
    }
    // Also taken after giving up: a new window gets a new child without asking the restart limit.
    if (!process_ && !ending_) {
        Start();
        return;
    }
    if (process_) Send(TargetWindow{window_});
}

void DrawingProcess::Send(const LockerLine& line) {
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    const bool pointer = !std::holds_alternative<TargetWindow>(line);
    // Only pointer input may be lost. The window line is written even to a slow child, which could
    // draw nothing without it.
    if (pointer && process_->bytesToWrite() > kMostUnread) return;
    const std::string text = WriteLockerLine(line);
    process_->write(text.data(), static_cast<qint64>(text.size()));
}

// The flag is set first and stays set, so neither Ended nor DrawInto starts another child. Calling
// it again, as the destructor does, is harmless once the process is gone.
void DrawingProcess::End() {
    ending_ = true;
    if (!process_) return;
    process_->disconnect(this);
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(kEndMilliseconds)) {
            process_->kill();
            process_->waitForFinished(kEndMilliseconds);
        }
    }
    process_.reset();
}

void DrawingProcess::Read() {
    lines_.Add(process_->readAllStandardOutput().toStdString());
    while (const std::optional<std::string> text = lines_.Next()) {
        const std::optional<DrawingLine> line = ReadDrawingLine(*text);
        if (!line) continue;
        if (std::holds_alternative<OpenGlReady>(*line) || std::holds_alternative<OpenGlMissing>(*line)) {
            // Only the first answer counts; children started later send theirs too.
            if (!openGlAnswer_) openGlAnswer_ = *line;
        } else if (const auto* box = std::get_if<BoxToShow>(&*line)) {
            boxes_.push_back(*box);
            // Showing a box may run an event loop of its own, so it waits until this read has
            // returned.
            QTimer::singleShot(0, this, [this] { ShowBoxes(); });
        } else if (OnFramesReported) {
            // Only FramesReported is left at this point.
            OnFramesReported();
        }
    }
}

// One box at a time, each over the saver until answered.
void DrawingProcess::ShowBoxes() {
    // A timer that fires while a box is open returns here; the loop already running shows the new
    // box next.
    if (showingBox_) return;
    showingBox_ = true;
    while (!boxes_.empty()) {
        const BoxToShow box = boxes_.front();
        boxes_.pop_front();
        if (OnBox) OnBox(box);
    }
    showingBox_ = false;
}

void DrawingProcess::Ended(QProcess* process) {
    if (process != process_.get() || ending_) return;
    // The process is still sending its signal, so it may only be deleted later. Releasing it
    // leaves the pointer null, which lets DrawInto start the next one.
    process_.release()->deleteLater();
    // Gone with its window, which the locker makes anew: it starts the next one for the new window.
    if (window_ != 0 && !X11IsWindow(window_)) return;
    // The limit counts in seconds: 2500 ms become 2.5.
    if (!restarts_.Allow(static_cast<double>(clock_.elapsed()) / 1000.0)) {
        if (!toldGivingUp_) {
            std::fputs("orvalde: the clock's drawing ended again after 3 new starts within a minute; the screen "
                       "stays black and locked\n",
                       stderr);
            toldGivingUp_ = true;
        }
        return;
    }
    Start();
}

}  // namespace orvalde
