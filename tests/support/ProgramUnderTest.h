#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTest>

#include <functional>

namespace orvalde {

// The built program, from the folder the test runner names.
inline QString Program() { return QString::fromLocal8Bit(qgetenv("ORVALDE_BIN_DIR")) + "/orvalde"; }

// Polls until done() or the time is up, handling this process's events meanwhile.
inline bool WaitFor(const std::function<bool()>& done, int milliseconds = 15000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QTest::qWait(20);
    }
    return true;
}

}  // namespace orvalde
