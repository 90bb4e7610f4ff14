#include "platform/AssimpLibrary.h"

#include "platform/MeshReader.h"

#include <dlfcn.h>

#include <mutex>

namespace orvalde {
namespace {

// A leak checker's report at exit names the code that made the memory only while the library is mapped.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKeepForLeakReports = RTLD_NODELETE;
#else
constexpr int kKeepForLeakReports = 0;
#endif

std::string LastLoaderError() {
    const char* error = dlerror();
    return error != nullptr ? error : "no reason given";
}

template <typename Function>
void Bind(void* handle, const std::string& soname, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr)
        throw MeshFileError("The 3DS importer library " + soname + " has no " + name + " (" + LastLoaderError() + ")");
}

}  // namespace

void AssimpLibrary::Closer::operator()(void* handle) const { dlclose(handle); }

AssimpLibrary::AssimpLibrary(const std::string& soname)
    : handle_(dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL | kKeepForLeakReports)) {
    if (!handle_) throw MeshFileError("Cannot load the 3DS importer library " + soname + " (" + LastLoaderError() + ")");
    Bind(handle_.get(), soname, "aiImportFileFromMemoryWithProperties", importFileFromMemoryWithProperties);
    Bind(handle_.get(), soname, "aiCreatePropertyStore", createPropertyStore);
    Bind(handle_.get(), soname, "aiSetImportPropertyFloat", setImportPropertyFloat);
    Bind(handle_.get(), soname, "aiReleasePropertyStore", releasePropertyStore);
    Bind(handle_.get(), soname, "aiReleaseImport", releaseImport);
    Bind(handle_.get(), soname, "aiGetErrorString", getErrorString);
}

std::shared_ptr<const AssimpLibrary> AssimpLibrary::Hold() {
    static std::mutex mutex;
    static std::weak_ptr<const AssimpLibrary> held;
    const std::lock_guard lock(mutex);
    if (auto library = held.lock()) return library;
    auto library = std::make_shared<const AssimpLibrary>(ORVALDE_ASSIMP_SONAME);
    held = library;
    return library;
}

}  // namespace orvalde
