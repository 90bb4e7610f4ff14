// The windows at a device pixel ratio of 2: Qt reads the scale factor when the application starts.
#include "tests/support/QtTestMain.h"

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    return orvalde::RunTestsInWidgetApplication(argc, argv);
}
