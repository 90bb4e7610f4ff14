#include "app/FrameRateOverlay.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace orvalde {

void FrameRateMeter::FrameShown(double seconds) {
    ++frames_;
    if (frames_ == 1 && start_ < 0.0) start_ = seconds;
    if (seconds - start_ < 1.0) return;
    rate_ = (frames_ - 1) / (seconds - start_);
    start_ = seconds;
    frames_ = 1;
}

std::string FrameRateText(double framesPerSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %.1f", framesPerSecond);
    return text;
}

int FrameRateFontPixels(double fontDpi) { return std::max(18, static_cast<int>(18.0 * fontDpi / 96.0 + 0.5)); }

void DrawFrameRate(QPaintDevice& device, double framesPerSecond, double fontDpi, int heightPx) {
    QPainter painter(&device);
    QFont font = painter.font();
    font.setPixelSize(FrameRateFontPixels(fontDpi));
    painter.setFont(font);
    const QString text = QString::fromStdString(FrameRateText(framesPerSecond));
    const int line = font.pixelSize() * 4 / 3;
    const QRect corner(line / 2, heightPx - line * 3 / 2, line * 10, line);
    painter.setPen(Qt::black);
    painter.drawText(corner.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.setPen(Qt::white);
    painter.drawText(corner, Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace orvalde
