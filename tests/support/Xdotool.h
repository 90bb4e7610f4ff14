#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>

namespace orvalde {

// Input sent through the X server as a user's keyboard and mouse send it (XTest), and windows found by
// their name or owner.
inline void Xdotool(const QStringList& arguments) {
    ASSERT_EQ(QProcess::execute("xdotool", arguments), 0) << "xdotool is needed (tools/setup installs it)";
}
inline void Key(const char* key) { Xdotool({"key", key}); }
inline void Type(const char* text) { Xdotool({"type", "--delay", "30", text}); }

// The first window "xdotool search" finds with these arguments, such as {"--name", "^Config$"}; 0 for none.
inline std::uint32_t FoundWindow(const QStringList& search) {
    QProcess xdotool;
    xdotool.start("xdotool", QStringList{"search"} + search);
    if (!xdotool.waitForFinished() || xdotool.exitCode() != 0) return 0;
    return QString::fromLatin1(xdotool.readAllStandardOutput()).split('\n').front().toUInt();
}

}  // namespace orvalde
