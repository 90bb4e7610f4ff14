#include "app/MainWindow.h"

#include "app/ErrorReport.h"
#include "app/ViewerInput.h"
#include "assets/Pictures.h"
#include "platform/ForeignWindow.h"
#include "platform/FrameReport.h"
#include "platform/KeyboardGrab.h"
#include "platform/wayland/ShortcutsInhibitor.h"
#include "platform/wayland/WaylandSession.h"
#include "render/JpegPicture.h"
#include "render/ViewerWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWheelEvent>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <optional>

namespace orvalde {

namespace {

QPixmap StillPicture() {
    const DecodedPicture picture = DecodeJpegPicture(PictureC().jpeg);
    if (!picture.Ok()) return {};
    const QImage image(picture.rgba.data(), picture.width, picture.height, picture.width * 4,
                       QImage::Format_RGBA8888);
    return QPixmap::fromImage(image.copy());
}

// A key that types a character, as the system reports one; Alt combinations are commands, not typing.
bool ProducesCharacter(const QKeyEvent& event) {
    return !event.text().isEmpty() && !(event.modifiers() & Qt::AltModifier);
}

QWindow& NativeWindow(QWidget& widget) {
    widget.winId();
    return *widget.windowHandle();
}

std::unique_ptr<UnpaintedWindow> BlankScreen(QScreen& screen) {
    auto blank = std::make_unique<UnpaintedWindow>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    blank->setObjectName("BlankScreen");
    blank->setAttribute(Qt::WA_QuitOnClose, false);
    blank->LeaveUnpainted();
    blank->setScreen(&screen);
    blank->setGeometry(screen.geometry());
    // The only way to place a window on a Wayland output.
    blank->setWindowState(Qt::WindowFullScreen);
    blank->setCursor(Qt::BlankCursor);
    return blank;
}

}  // namespace

MainWindow::MainWindow(Platform& platform, SecondTimer& secondTimer)
    : platform_(platform), form_(platform, secondTimer, {&PictureA(), &PictureB()}, &glyphs_) {
    setObjectName("Form1");
    setWindowTitle("Orvalde");
    setGeometry(297, 176, 781, 584);
    setAutoFillBackground(true);
    form_.OnShowViewer = [this] { ShowViewer(); };
    form_.GLCadencer1.OnError = [this](const std::string& message) { platform_.ShowError(ErrorBoxText(message)); };

    const QPixmap still = StillPicture();
    if (!still.isNull()) setWindowIcon(QIcon(still.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    imageConfig_ = new QLabel(this);
    imageConfig_->setObjectName("ImageConfig");
    imageConfig_->setGeometry(0, 0, 152, 112);
    imageConfig_->setPixmap(still);

    viewer_ = new ViewerWindow();
    viewer_->SetScene(&form_.GLScene1, form_.Scene.Camera);
    ConnectViewerInput(*viewer_, form_, platform_);
    viewerContainer_ = QWidget::createWindowContainer(viewer_, this);
    viewerContainer_->setObjectName("GLSceneViewer1");
    viewerContainer_->setGeometry(rect());
    viewerContainer_->setFocusPolicy(Qt::NoFocus);
    viewerContainer_->hide();
    ReportFramesIfAsked();

    connect(&frames_, &QTimer::timeout, this, [this] { Frame(); });
    frames_.start(0);
}

MainWindow::~MainWindow() {
    frames_.stop();
    form_.FormDestroy();
    ShowCursor(true);
    // Our native window goes before the preview window that is its parent in Qt's tree.
    if (previewParent_) destroy();
}

void MainWindow::Start() {
    ReportingErrors(platform_, [this] { form_.FormCreate(); });
    // Decoded while the window is shown and its OpenGL context made.
    viewer_->PreparePictures(form_.GLMaterialLibrary1);
}

void MainWindow::ShowViewer() {
    viewerContainer_->setGeometry(rect());
    viewerContainer_->show();
}

// Opt-in for the start-up benchmark (ORVALDE_REPORT_FIRST_FRAME): every frame is finished before it
// counts, and the window closes once the asked-for frames have run.
void MainWindow::ReportFramesIfAsked() {
    std::optional<FrameReport> report = FrameReport::FromEnvironment("orvalde");
    if (!report) return;
    reportingFrames_ = true;
    viewer_->FrameRendered = [this, report = *report](const FrameStats& stats) mutable {
        const auto finishStart = std::chrono::steady_clock::now();
        if (QOpenGLContext* context = QOpenGLContext::currentContext()) context->functions()->glFinish();
        const double finish = std::chrono::duration<double>(std::chrono::steady_clock::now() - finishStart).count();
        report.FrameCost(progressSeconds_, stats.walkSeconds, stats.submitSeconds, stats.presentSeconds + finish);
        report.FrameLoad(stats.triangles, stats.drawCalls);
        const double ratio = viewer_->devicePixelRatio();
        if (report.FrameShown(qRound(viewer_->width() * ratio), qRound(viewer_->height() * ratio)))
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    };
}

void MainWindow::Frame() {
    if (reportingFrames_) {
        const auto progressStart = std::chrono::steady_clock::now();
        form_.GLCadencer1.Progress();
        progressSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - progressStart).count();
    } else {
        form_.GLCadencer1.Progress();
    }
    if (form_.ViewerVisible() && viewerContainer_->isVisible()) viewer_->RenderNow();
}

void MainWindow::Resized() {
    viewerContainer_->setGeometry(rect());
    const QRect outer = frameGeometry();
    ReportingErrors(platform_, [&] { form_.FormResize(outer.width(), outer.height()); });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    UnpaintedWindow::resizeEvent(event);
    Resized();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    UnpaintedWindow::moveEvent(event);
    Resized();
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    ReportingErrors(platform_, [&] { SendWheel(*event, form_); });
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (keyboardHooked_ && !keyboard_.Dropped(*event) && ProducesCharacter(*event)) ScreenSaver1.CloseRequest();
}

void MainWindow::showEvent(QShowEvent* event) {
    UnpaintedWindow::showEvent(event);
    for (const auto& blank : blankScreens_) blank->show();
    if (keyboardHooked_) keyboard_.Hold(*this);
}

void MainWindow::hideEvent(QHideEvent* event) {
    for (const auto& blank : blankScreens_) blank->hide();
    UnpaintedWindow::hideEvent(event);
}

void MainWindow::ShapeFullScreen() {
    QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setScreen(screen);
    // Sized before it is first shown, so the first frame already covers the screen.
    setGeometry(screen->geometry());
    setWindowState(Qt::WindowFullScreen);
    LeaveUnpainted();
    for (QScreen* other : QGuiApplication::screens()) {
        if (other != screen) blankScreens_.push_back(BlankScreen(*other));
    }
}

void MainWindow::HookKeyboard() {
    keyboardHooked_ = true;
    if (shortcutsInhibitors_.empty()) {
        shortcutsInhibitors_.push_back(std::make_unique<ShortcutsInhibitor>(NativeWindow(*this)));
        for (const auto& blank : blankScreens_)
            shortcutsInhibitors_.push_back(std::make_unique<ShortcutsInhibitor>(NativeWindow(*blank)));
    }
    if (!isVisible()) return;
    keyboard_.Hold(*this);
    keyboard_.DropKeysTypedUntilNow();
}

// The keyboard stays held: a prompt over the saver gets the keys through the same grab.
void MainWindow::UnhookKeyboard() { keyboardHooked_ = false; }

void MainWindow::ShowCursor(bool show) {
    if (show == !cursorHidden_) return;
    cursorHidden_ = !show;
    if (cursorHidden_) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

bool MainWindow::EmbedInPreview(std::uint32_t windowId) {
    previewParent_ = ForeignWindow::Find(windowId);
    if (!previewParent_) return false;
    // Override-redirect: a preview window that redirects its children's map and configure requests
    // to its owner (as xev does) would otherwise leave ours unmapped where it was created.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    setCursor(Qt::BlankCursor);
    FillPreview(previewParent_->Size());
    winId();
    windowHandle()->setParent(previewParent_->Window());
    previewParent_->OnResized = [this](QSize size) { FillPreview(size); };
    // Without its preview window the program has nothing left to draw into.
    previewParent_->OnDestroyed = [this] { TerminateApplication(0, {}); };
    return true;
}

void MainWindow::FillPreview(QSize size) { setGeometry(QRect(QPoint(0, 0), size)); }

void MainWindow::Close() { close(); }

bool MainWindow::HoldsTheSeat() const { return !OnWayland(); }

void MainWindow::TerminateApplication(int exitStatus, const std::string& reason) {
    ending_ = true;
    exitStatus_ = exitStatus;
    if (!reason.empty()) std::fprintf(stderr, "orvalde: %s\n", reason.c_str());
    // Before the message loop the program simply does not enter it; a request queued for the loop
    // would be taken by the first modal box of start-up instead, and lost.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(exitStatus);
}

}  // namespace orvalde
