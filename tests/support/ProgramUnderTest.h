#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTest>

#include <functional>

namespace orvalde {

// The folder of the built programs, as the test runner names it (ORVALDE_BIN_DIR); empty when it names none.
inline QString BinDir() { return QString::fromLocal8Bit(qgetenv("ORVALDE_BIN_DIR")); }
inline QString Program() { return BinDir() + "/orvalde"; }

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
