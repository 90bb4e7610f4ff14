#include "app/Form1.h"

#include "app/ErrorReport.h"
#include "host/LaunchSwitch.h"
#include "motion/CameraOrbit.h"
#include "motion/FrameAnimation.h"
#include "motion/HandPlacement.h"
#include "platform/MeshReader.h"
#include "scene/DialRings.h"
#include "scene/HourStations.h"

#include <memory>

namespace orvalde {

namespace {
constexpr const char* kFontFile = "JOKERMAN.TTF";
constexpr const char* kHandMesh = "qv_strl1.3ds";
constexpr const char* kMoonMesh = "qv_moon.3ds";
}  // namespace

TForm1::TForm1(Platform& platform, SecondTimer& secondTimer, const LayoutPictures& pictures, GlyphSource* glyphs)
    : Scene(BuildStaticLayout(GLScene1, GLMaterialLibrary1, pictures)),
      GLCadencer1(platform.InjectedClock(), GLScene1),
      platform_(platform),
      AsyncTimer1(secondTimer) {
    GLScene1.SetGlyphSource(glyphs);
    GLCadencer1.OnProgress = [this](double deltaTime, double newTime) { GLCadencer1Progress(deltaTime, newTime); };
    AsyncTimer1.OnTimer = [this] { ReportingErrors(platform_, [this] { AsyncTimer1Timer(); }); };
}

TForm1::~TForm1() {
    AsyncTimer1.SetEnabled(false);
    AsyncTimer1.OnTimer = nullptr;
}

std::string TForm1::FontPath() const { return platform_.ProgramFolder() + kFontFile; }

void TForm1::FormCreate() {
    if (!IsSceneMode(platform_.Arguments())) return;
    if (!platform_.InstallFont(FontPath())) platform_.ShowMessage("Font not install!!!");
    platform_.AnnounceFontChange();
    RefreshClockDate(ClockDate, platform_.InjectedClock());
    AsyncTimer1.SetEnabled(true);
    LoadMeshes();
    PlaceHandsStep();
    BuildDialRingsStep();
    BuildHourStationsStep();
    viewerVisible_ = true;
    if (OnShowViewer) OnShowViewer();
}

void TForm1::FormDestroy() {
    if (!IsSceneMode(platform_.Arguments())) return;
    platform_.RemoveFont(FontPath());
    platform_.AnnounceFontChange();
}

// The folder already ends in a separator, so the path holds a doubled one, which the file system accepts.
Mesh TForm1::ReadProgramMesh(const char* fileName) const {
    return ReadMesh3ds(platform_.ProgramFolder() + "/" + fileName);
}

// The importer library is loaded once for both files and closed before the scene is built further.
void TForm1::LoadMeshes() {
    const MeshBatch batch;
    LoadHandMeshes();
    Scene.Moon->SetMesh(ReadProgramMesh(kMoonMesh), kMoonMesh);
}

// The six hands share one mesh file, read once.
void TForm1::LoadHandMeshes() {
    const auto hand = std::make_shared<const Mesh>(ReadProgramMesh(kHandMesh));
    for (TGLFreeForm* object :
         {Scene.Strelka1, Scene.Strelka2, Scene.Strelkass, Scene.StrelkaDay, Scene.StrelkaWeek, Scene.Strelkamonth}) {
        object->SetMesh(hand, kHandMesh);
    }
}

void TForm1::PlaceHandsStep() { PlaceHands(Scene, ClockDate, platform_.InjectedClock()); }

void TForm1::BuildDialRingsStep() { MoonAgeLabel = BuildDialRings(Scene, GLMaterialLibrary1, ClockDate.day); }

void TForm1::BuildHourStationsStep() {
    BuildHourStations(*Scene.Table, GLMaterialLibrary1, platform_.InjectedClock());
}

void TForm1::AsyncTimer1Timer() { OnSecondTick(Scene, MoonAgeLabel, ClockDate, platform_.InjectedClock()); }

void TForm1::GLCadencer1Progress(double /*deltaTime*/, double newTime) {
    orvalde::GLCadencer1Progress(Scene, ClockDate, newTime);
}

void TForm1::FormResize(int width, int height) {
    Scene.Camera->SetFocalLength(static_cast<float>(width) / 3.f);
    Scene.MyFon->Width = static_cast<float>(width);
    Scene.MyFon->Position.x = static_cast<float>(width) / 2.f;
    Scene.MyFon->Height = static_cast<float>(height);
    Scene.MyFon->Position.y = static_cast<float>(height) / 2.f;
}

void TForm1::GLSceneViewer1MouseDown(TMouseButton /*button*/, TShiftState /*shift*/, int x, int y) {
    LastMouseX = x;
    LastMouseY = y;
}

void TForm1::GLSceneViewer1MouseMove(TShiftState shift, int x, int y) {
    if ((shift & ssLeft) != 0) {
        OrbitTarget(*Scene.Camera, DragDegrees(LastMouseY, y), DragDegrees(LastMouseX, x));
    }
    LastMouseX = x;
    LastMouseY = y;
}

void TForm1::FormMouseWheel(TShiftState /*shift*/, int wheelDelta) {
    ScaleTargetDistance(*Scene.Camera, WheelZoomRatio(wheelDelta));
}

}  // namespace orvalde
