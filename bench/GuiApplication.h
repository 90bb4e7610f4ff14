#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

namespace orvalde {

// The benchmark runner owns main, so the GUI application is made on first need.
inline bool EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) return true;
    static int argc = 1;
    static char name[] = "orvalde_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return true;
}

}  // namespace orvalde
