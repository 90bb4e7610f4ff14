#include "platform/DialogSize.h"

#include "platform/SessionEnvironment.h"

#include <QSize>
#include <QWidget>

namespace orvalde {

void SizeDialogForTheDesktop(QWidget& dialog, const QSize& size) {
    dialog.resize(size);
    if (OnWayland()) dialog.setFixedSize(size);
}

}  // namespace orvalde
