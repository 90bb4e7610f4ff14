#pragma once

#include "platform/KeepLibraries.h"
#include "platform/SessionBus.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace orvalde {

// The tests that draw and open windows and widgets, run inside a widget application.
inline int RunTestsInWidgetApplication(int argc, char** argv) {
    // As the program does: a bus started for the test display would outlive the run, and meet the next test.
    StartNoSessionBus();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Closing the display unloads the GL driver; pinned, a leak report at exit can still name it.
    KeepLoadedLibrariesToTheEnd();
    return result;
}

}  // namespace orvalde
