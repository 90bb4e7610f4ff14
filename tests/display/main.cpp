// The display tests draw and open windows and widgets, so they run inside a widget application.
#include "platform/KeepLibraries.h"
#include "platform/SessionBus.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // As the program does: a bus started for the test display would outlive the run, and meet the next test.
    orvalde::StartNoSessionBus();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Closing the display unloads the GL driver; pinned, a leak report at exit can still name it.
    orvalde::KeepLoadedLibrariesToTheEnd();
    return result;
}
