/*
 * Runs the linked tests inside a widget application and returns their result.
 */
#include "tests/support/QtTestMain.h"

int main(int argc, char** argv) { return orvalde::RunTestsInWidgetApplication(argc, argv); }
