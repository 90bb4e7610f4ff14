// The allocation tests draw offscreen, which needs an application object and a display.
#include "platform/KeepLibraries.h"
#include "platform/SessionBus.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    orvalde::StartNoSessionBus();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Closing the display unloads the GL driver; pinned, a leak report at exit can still name it.
    orvalde::KeepLoadedLibrariesToTheEnd();
    return result;
}
