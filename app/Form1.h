#pragma once

#include "app/MouseInput.h"
#include "motion/Calendar.h"
#include "motion/FrameDriver.h"
#include "platform/Platform.h"
#include "platform/SecondTimer.h"
#include "scene/StaticLayout.h"

#include <cstdint>
#include <functional>

namespace orvalde {

// The main window's behaviour and components, apart from any window system: the scene tree, the
// material library, the frame driver and the one-second timer, with the handlers that drive them.
class TForm1 {
public:
    // Creating the form reads the stored layout; frame time 0 is this moment. Without glyphs the
    // scene's texts have no shapes to draw.
    TForm1(Platform& platform, SecondTimer& secondTimer, const LayoutPictures& pictures,
           GlyphSource* glyphs = nullptr);
    // Once destruction has begun, a pending tick of the one-second timer runs nothing.
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Start-up: in scene mode installs the font, reads the date, starts the one-second timer, loads
    // the meshes, places the hands, builds the dials and hour stations, then shows the viewer.
    // Errors leave it as exceptions; the steps after a failure do not run.
    void FormCreate();
    // Shutdown: in scene mode removes the font again.
    void FormDestroy();
    // Matches the view and the background to the window's outer size.
    void FormResize(int width, int height);
    // A press of any button over the viewer remembers the pointer position (viewer pixels, y down).
    void GLSceneViewer1MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    // With the left button held, the pointer's movement orbits the camera, a degree a pixel.
    void GLSceneViewer1MouseMove(TShiftState shift, int x, int y);
    // The wheel zooms: 120 per notch, positive away from the user, moves the camera 1.1 times farther.
    void FormMouseWheel(TShiftState shift, int wheelDelta);
    // The one-second update of the date dials; an error leaving it is shown in an error box.
    void AsyncTimer1Timer();
    // Runs after every frame's scene progress: rolls the hand pivots and sets the moon discs.
    void GLCadencer1Progress(double deltaTime, double newTime);

    bool ViewerVisible() const { return viewerVisible_; }
    // Called when start-up reveals the viewer.
    std::function<void()> OnShowViewer;

    TGLScene GLScene1;
    TGLMaterialLibrary GLMaterialLibrary1;
    StaticScene Scene;
    TGLCadencer GLCadencer1;
    TClockDate ClockDate;
    TGLSpaceText* MoonAgeLabel = nullptr;
    // The last pointer position the viewer's mouse handlers saw.
    int32_t LastMouseX = 0;
    int32_t LastMouseY = 0;

private:
    Mesh ReadProgramMesh(const char* fileName) const;
    void LoadMeshes();
    void LoadHandMeshes();
    std::string FontPath() const;
    void PlaceHandsStep();
    void BuildDialRingsStep();
    void BuildHourStationsStep();

    Platform& platform_;
    SecondTimer& AsyncTimer1;
    bool viewerVisible_ = false;
};

}  // namespace orvalde
