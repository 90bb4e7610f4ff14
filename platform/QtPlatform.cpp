#include "platform/QtPlatform.h"

#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QMessageBox>
#include <QString>

#include <cstdio>

namespace orvalde {

namespace {

// The largest font families ship in files of a few tens of MiB.
constexpr uint64_t kMaxFontFileBytes = uint64_t{64} << 20;

QString Title() { return QString::fromStdString(ApplicationTitle(RunningProgramPath())); }

}  // namespace

QtPlatform::QtPlatform(const Clock& clock, std::vector<std::string> arguments)
    : clock_(clock), arguments_(std::move(arguments)) {}

std::string QtPlatform::ProgramFolder() const { return RunningProgramFolder(); }

// The file is read here rather than by Qt, which would wait forever on a FIFO and read a device without end.
bool QtPlatform::InstallFont(const std::string& path) {
    const FileContents file = ReadRegularFile(path, kMaxFontFileBytes);
    if (file.result != FileRead::Ok) return false;
    const QByteArray bytes(reinterpret_cast<const char*>(file.bytes.data()), static_cast<qsizetype>(file.bytes.size()));
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0) return false;
    installedFonts_[path] = id;
    return true;
}

void QtPlatform::RemoveFont(const std::string& path) {
    const auto it = installedFonts_.find(path);
    if (it == installedFonts_.end()) return;
    QFontDatabase::removeApplicationFont(it->second);
    installedFonts_.erase(it);
}

// Application fonts belong to this process alone, so no other window needs telling.
void QtPlatform::AnnounceFontChange() {}

void QtPlatform::ShowMessage(const std::string& text) {
    if (!interactive_) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, Title(), QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

void QtPlatform::ShowError(const std::string& text) {
    if (!interactive_) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::Critical, Title(), QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace orvalde
