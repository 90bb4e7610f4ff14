// The display tests draw and open windows and widgets, so they run inside a widget application.
#include "platform/KeepLibraries.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Closing the display unloads the GL driver; pinned, a leak report at exit can still name it.
    orvalde::KeepLoadedLibrariesToTheEnd();
    return result;
}
