#include "app/MainWindow.h"

#include "app/ErrorReport.h"
#include "assets/Pictures.h"
#include "platform/FrameReport.h"
#include "render/JpegPicture.h"
#include "render/ViewerWindow.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPixmap>

#include <chrono>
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

}  // namespace

MainWindow::MainWindow(Platform& platform, SecondTimer& secondTimer)
    : platform_(platform), form_(platform, secondTimer, {&PictureA(), &PictureB()}) {
    setObjectName("Form1");
    setWindowTitle("Orvalde");
    setGeometry(297, 176, 781, 584);
    setAutoFillBackground(true);
    form_.GLScene1.SetGlyphSource(&glyphs_);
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
}

void MainWindow::Start() {
    ReportingErrors(platform_, [this] { form_.FormCreate(); });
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
    const auto progressStart = std::chrono::steady_clock::now();
    form_.GLCadencer1.Progress();
    progressSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - progressStart).count();
    if (form_.ViewerVisible() && viewerContainer_->isVisible()) viewer_->RenderNow();
}

void MainWindow::Resized() {
    viewerContainer_->setGeometry(rect());
    const QRect outer = frameGeometry();
    ReportingErrors(platform_, [&] { form_.FormResize(outer.width(), outer.height()); });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Resized();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    Resized();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // A key that types a character ends the saver.
    if (!event->text().isEmpty()) close();
}

}  // namespace orvalde
