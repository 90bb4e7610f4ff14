#include "platform/DesktopSettings.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <cstdlib>

namespace orvalde {

std::string DesktopSettingsPath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // A relative value is invalid by the base-directory rules and is ignored.
    if (configHome != nullptr && configHome[0] == '/') {
        folder = configHome;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home != nullptr ? home : "") + "/.config";
    }
    return folder + "/Orvalde/Desktop.ini";
}

DesktopValue ReadDesktopValue(const std::string& iniPath, const std::string& name) {
    const QSettings settings(QString::fromStdString(iniPath), QSettings::IniFormat);
    const QVariant value = settings.value("Desktop/" + QString::fromStdString(name));
    if (!value.isValid()) return {};
    bool integer = false;
    const long long number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong(&integer, 10)
                                                                  : 0;
    if (!integer) return {DesktopValue::Kind::OtherType, 0};
    return {DesktopValue::Kind::Integer, number};
}

}  // namespace orvalde
