#pragma once

#include <assimp/cimport.h>

#include <memory>
#include <string>

namespace orvalde {

// Assimp's C entry points, from the shared library loaded at run time: the program maps the importer
// only while it reads meshes, not for the whole run.
class AssimpLibrary {
public:
    // Loads the library by its soname. Throws MeshFileError naming the library when it cannot be
    // loaded or lacks one of the entry points.
    explicit AssimpLibrary(const std::string& soname);
    AssimpLibrary(const AssimpLibrary&) = delete;
    AssimpLibrary& operator=(const AssimpLibrary&) = delete;

    // The library the program was built against, shared by every holder: loaded by the first, closed
    // when the last lets go. Throws as the constructor does.
    static std::shared_ptr<const AssimpLibrary> Hold();

    decltype(&::aiImportFileFromMemoryWithProperties) importFileFromMemoryWithProperties = nullptr;
    decltype(&::aiCreatePropertyStore) createPropertyStore = nullptr;
    decltype(&::aiSetImportPropertyFloat) setImportPropertyFloat = nullptr;
    decltype(&::aiReleasePropertyStore) releasePropertyStore = nullptr;
    decltype(&::aiReleaseImport) releaseImport = nullptr;
    decltype(&::aiGetErrorString) getErrorString = nullptr;

private:
    struct Closer {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, Closer> handle_;
};

}  // namespace orvalde
