#pragma once

#include <string>

class QPaintDevice;

namespace orvalde {

// Frames shown over at least a second, as frames per second; 0 until the first second has passed.
class FrameRateMeter {
public:
    // A frame has been shown at this monotonic time in seconds.
    void FrameShown(double seconds);
    double Rate() const { return rate_; }

private:
    int frames_ = 0;
    double start_ = -1.0;
    double rate_ = 0.0;
};

// The overlay's text for a rate: "FPS: 59.9".
std::string FrameRateText(double framesPerSecond);

// The text's size, scaled with the desktop's font resolution (Xft.dpi): 18 pixels at 96 dpi, never less.
int FrameRateFontPixels(double fontDpi);

// Writes the text white on a black shadow at the bottom-left corner of a device heightPx tall.
void DrawFrameRate(QPaintDevice& device, double framesPerSecond, double fontDpi, int heightPx);

}  // namespace orvalde
