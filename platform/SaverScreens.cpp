#include "platform/SaverScreens.h"

#include "platform/UnpaintedWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvalde {

QScreen& ShapeOverItsScreen(UnpaintedWindow& window) {
    QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setScreen(screen);
    window.setGeometry(screen->geometry());
    window.setWindowState(Qt::WindowFullScreen);
    return *screen;
}

std::vector<std::unique_ptr<UnpaintedWindow>> CoversOfOtherScreens(const QScreen& screen) {
    std::vector<std::unique_ptr<UnpaintedWindow>> covers;
    for (QScreen* other : QGuiApplication::screens()) {
        if (other != &screen) covers.push_back(CoverOf(*other));
    }
    return covers;
}

std::unique_ptr<UnpaintedWindow> CoverOf(QScreen& screen) {
    auto cover = std::make_unique<UnpaintedWindow>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    cover->setObjectName("BlankScreen");
    cover->setAttribute(Qt::WA_QuitOnClose, false);
    cover->setScreen(&screen);
    cover->setGeometry(screen.geometry());
    cover->setCursor(Qt::BlankCursor);
    return cover;
}

void ProgramCursor::Show(bool show) {
    if (show == !hidden_) return;
    hidden_ = !show;
    if (hidden_) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

}  // namespace orvalde
