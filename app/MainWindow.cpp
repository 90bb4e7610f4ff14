#include "app/MainWindow.h"

#include "app/ErrorReport.h"
#include "app/FrameReportHook.h"
#include "app/SaverWindowEvents.h"
#include "app/ViewerInput.h"
#include "assets/Pictures.h"
#include "render/JpegPicture.h"
#include "render/OpenGlCheck.h"
#include "render/ViewerWindow.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QWheelEvent>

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
    : platform_(platform), clock_(platform, secondTimer) {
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
    ReportFramesIfAsked(clock_, *viewer_, [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); });
}

MainWindow::~MainWindow() {
    form_.FormDestroy();
    windowSystem_->ShowCursor(true);
    // Our native window goes before the preview window that is its parent in Qt's tree.
    if (windowSystem_->Embedded()) destroy();
}

void MainWindow::Start() {
    ReportingErrors(platform_, [this] { form_.FormCreate(); });
    // Decoded while the window is shown and its OpenGL context made.
    viewer_->PreparePictures(form_.GLMaterialLibrary1);
}

// Only the revealed clock animates: the still picture, the dialog and the preview wait for events.
void MainWindow::ShowViewer() {
    // Only now, in scene mode, is the display asked which OpenGL it offers: the viewer is made when first shown.
    if (const std::optional<GlDialect>& dialect = ChosenOpenGl().dialect) viewer_->UseDialect(*dialect);
    viewerContainer_->setGeometry(rect());
    viewerContainer_->show();
    viewer_->RunFrames([this] { clock_.Tick(viewer_); }, windowSystem_->PacesFrames()
                                                             ? ViewerWindow::FrameClock::CompositorCallbacks
                                                             : ViewerWindow::FrameClock::RefreshPeriod);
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

void MainWindow::keyPressEvent(QKeyEvent* event) { SaverKeyPressed(*event, *this, *windowSystem_, ScreenSaver1); }

void MainWindow::closeEvent(QCloseEvent* event) { SaverCloseAsked(*event, *this, ScreenSaver1); }

void MainWindow::showEvent(QShowEvent* event) {
    UnpaintedWindow::showEvent(event);
    windowSystem_->Shown();
}

void MainWindow::hideEvent(QHideEvent* event) {
    windowSystem_->Hidden();
    UnpaintedWindow::hideEvent(event);
}

}  // namespace orvalde
