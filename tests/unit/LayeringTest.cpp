// Which folder may include which. The layers run clocktime -> scene -> motion and platform -> render ->
// host -> app, with the tools, benchmarks and tests above them; every library exports the source root,
// so only this reading of the includes keeps an arrow from running back up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvalde {
namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string folder;
    std::set<std::string> mayInclude;  // besides itself
    // Plain C++: builds and runs without a display, so neither Qt, OpenGL nor a window system enters.
    bool plain = false;
};

const std::vector<Layer> kLayers = {
    {"clocktime", {}, true},
    {"scene", {"clocktime"}, true},
    {"motion", {"clocktime", "scene"}, true},
    {"platform", {"clocktime", "scene"}},
    {"platform/x11", {"clocktime", "scene", "platform"}},
    {"platform/wayland", {"clocktime", "scene", "platform"}},
    {"render", {"clocktime", "scene", "platform"}},
    {"assets", {"clocktime", "scene"}},
    {"host", {"clocktime", "scene", "platform", "render"}},
    {"app", {"clocktime", "scene", "motion", "platform", "platform/x11", "platform/wayland", "render", "assets", "host"}},
    {"tools/snapshot",
     {"clocktime", "scene", "motion", "platform", "platform/x11", "platform/wayland", "render", "assets", "host", "app"}},
    {"fuzz", {"clocktime", "scene", "platform"}},
    {"bench",
     {"clocktime", "scene", "motion", "platform", "platform/x11", "platform/wayland", "render", "assets", "host", "app",
      "tools/snapshot"}},
    {"tests",
     {"clocktime", "scene", "motion", "platform", "platform/x11", "platform/wayland", "render", "assets", "host", "app",
      "tools/snapshot", "bench"}},
};

// Single files that may include more than their folder: the one place that picks the window system.
struct Exception {
    std::string file;
    std::set<std::string> mayInclude;
};
const std::vector<Exception> kExceptions = {
    {"platform/SaverWindowSystem.cpp", {"platform/x11", "platform/wayland"}},
};

struct Include {
    bool angled = false;
    std::string path;
};

// The include a line of code makes, if it makes one: "#include <a/b.h>", "  #  include \"b.h\"".
std::optional<Include> IncludeOn(std::string_view line) {
    const auto skipBlanks = [&line] { line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size())); };
    skipBlanks();
    if (!line.starts_with('#')) return std::nullopt;
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("include")) return std::nullopt;
    line.remove_prefix(7);
    skipBlanks();
    if (line.empty() || (line.front() != '<' && line.front() != '"')) return std::nullopt;
    const char close = line.front() == '<' ? '>' : '"';
    const auto end = line.find(close, 1);
    if (end == std::string_view::npos) return std::nullopt;
    return Include{close == '>', std::string(line.substr(1, end - 1))};
}

// Headers of Qt, OpenGL, X11 and Wayland, kept out of the plain layers.
bool IsDisplayHeader(std::string_view path) {
    for (const std::string_view prefix : {"Q", "GL/", "GLES", "EGL/", "KHR/", "X11/", "xcb/", "wayland-", "epoxy/"}) {
        if (path.starts_with(prefix)) return true;
    }
    return false;
}

// The layer a path inside the source tree belongs to: the longest folder of the table it lies in.
const Layer* LayerOf(const std::string& path) {
    const Layer* found = nullptr;
    for (const Layer& layer : kLayers) {
        if (path.rfind(layer.folder + "/", 0) != 0) continue;
        if (found == nullptr || layer.folder.size() > found->folder.size()) found = &layer;
    }
    return found;
}

bool IsCode(const fs::path& file) {
    static const std::set<std::string> kExtensions = {".h", ".hpp", ".c", ".cc", ".cpp", ".in"};
    return kExtensions.count(file.extension().string()) > 0;
}

// The source tree's own files with code, relative to its root; build trees and hidden folders are none of it.
std::vector<std::string> CodeFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.front() == '.' || name.rfind("build", 0) == 0)) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && IsCode(it->path())) files.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// What goes wrong in the tree, one line each: an include that runs up or sideways, a display header in a
// plain layer, a file in a folder the table does not know.
std::vector<std::string> LayeringFaults(const fs::path& root) {
    std::vector<std::string> faults;
    for (const std::string& file : CodeFiles(root)) {
        const Layer* layer = LayerOf(file);
        if (layer == nullptr) {
            faults.push_back(file + ": its folder has no row in the layer table");
            continue;
        }
        std::set<std::string> allowed = layer->mayInclude;
        allowed.insert(layer->folder);
        for (const Exception& exception : kExceptions) {
            if (exception.file == file) allowed.insert(exception.mayInclude.begin(), exception.mayInclude.end());
        }
        std::ifstream in(root / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::optional<Include> include = IncludeOn(line);
            if (!include) continue;
            const std::string& included = include->path;
            const std::string where = file + ":" + std::to_string(number) + " includes " + included;
            if (layer->plain && IsDisplayHeader(included)) {
                faults.push_back(where + ", which " + layer->folder + " must build without");
                continue;
            }
            // A path beside the including file, or one from the source root; anything else is the system's.
            std::string target = (fs::path(file).parent_path() / included).lexically_normal().generic_string();
            if (include->angled || !fs::exists(root / target)) target = fs::path(included).lexically_normal().generic_string();
            const Layer* to = LayerOf(target);
            if (to == nullptr || allowed.count(to->folder) > 0) continue;
            faults.push_back(where + ", but " + layer->folder + " may not include " + to->folder);
        }
    }
    return faults;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

TEST(Layering, NoIncludeRunsUpOrSidewaysBetweenFolders) {
    const fs::path root = ORVALDE_SOURCE_DIR;
    const std::vector<std::string> files = CodeFiles(root);
    for (const Layer& layer : kLayers) {
        SCOPED_TRACE(layer.folder);
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const std::string& f) { return LayerOf(f) == &layer; }))
            << "no file read in a folder of the table: the tree was not found, or the row is stale";
    }
    const std::vector<std::string> faults = LayeringFaults(root);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// A tree of a few files shows that each way of writing an include is followed to where it points.
class LayeringOfATree : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("orvalde-layering-" + std::to_string(getpid()));
        fs::remove_all(root_);
        Write("clocktime/Clock.h", "");
        Write("scene/Mesh.h", "#include \"clocktime/Clock.h\"\n");
        Write("platform/MeshReader.h", "#include \"scene/Mesh.h\"\n");
        Write("platform/x11/KeyboardHold.h", "#include \"platform/MeshReader.h\"\n");
        Write("platform/wayland/Session.h", "");
        Write("bench/Counter.h", "");
        Write("bench/Bench.cpp", "#include \"Counter.h\"\n#include \"scene/Mesh.h\"\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file) << text;
    }

    fs::path root_;
};

TEST_F(LayeringOfATree, EachWayOfWritingAnIncludeThatRunsUpIsFound) {
    EXPECT_TRUE(LayeringFaults(root_).empty()) << Lines(LayeringFaults(root_));
    struct Case { const char* name; const char* file; const char* text; const char* fault; };
    const Case cases[] = {
        {"from the source root", "scene/Ornaments.h", "#include \"platform/MeshReader.h\"\n",
         "scene/Ornaments.h:1 includes platform/MeshReader.h, but scene may not include platform"},
        {"beside the file, climbing out", "scene/Ornaments.h", "#include <vector>\n#include \"../platform/MeshReader.h\"\n",
         "scene/Ornaments.h:2 includes ../platform/MeshReader.h, but scene may not include platform"},
        {"in angle brackets, spaced", "motion/Calendar.h", "  #  include <platform/MeshReader.h>\n",
         "motion/Calendar.h:1 includes platform/MeshReader.h, but motion may not include platform"},
        {"into a subfolder its parent may not reach", "platform/UnpaintedWindow.cpp",
         "#include \"platform/wayland/Session.h\"\n",
         "platform/UnpaintedWindow.cpp:1 includes platform/wayland/Session.h, but platform may not include "
         "platform/wayland"},
        {"between sibling window systems", "platform/x11/Window.cpp", "#include \"platform/wayland/Session.h\"\n",
         "platform/x11/Window.cpp:1 includes platform/wayland/Session.h, but platform/x11 may not include "
         "platform/wayland"},
        {"from the program into the benchmarks", "app/Main.cpp", "#include \"bench/Counter.h\"\n",
         "app/Main.cpp:1 includes bench/Counter.h, but app may not include bench"},
        {"Qt in a plain layer", "scene/Text.h", "#include <QString>\n",
         "scene/Text.h:1 includes QString, which scene must build without"},
        {"OpenGL in a plain layer", "motion/Draw.h", "#include <GL/gl.h>\n",
         "motion/Draw.h:1 includes GL/gl.h, which motion must build without"},
        {"a folder without a row", "extras/Extra.cpp", "", "extras/Extra.cpp: its folder has no row in the layer table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.file, c.text);
        EXPECT_EQ(LayeringFaults(root_), std::vector<std::string>{c.fault});
        fs::remove(root_ / c.file);
    }
}

}  // namespace
}  // namespace orvalde
