#include "platform/DialogSize.h"

#include <QGuiApplication>
#include <QSize>
#include <QWidget>

namespace orvalde {

void SizeDialogForTheDesktop(QWidget& dialog, const QSize& size) {
    dialog.resize(size);
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) dialog.setFixedSize(size);
}

}  // namespace orvalde
