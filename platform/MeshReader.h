#pragma once

#include "scene/Mesh.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace orvalde {

class AssimpLibrary;

// A mesh file that is missing or cannot be read; what() is the message shown to the user.
class MeshFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Far beyond any mesh the clock could draw; a larger file is refused before it is read.
constexpr uint64_t kMaxMeshFileBytes = uint64_t{64} << 20;

// Reads every mesh of a 3D Studio file into one mesh, with the vertices as the file stores them:
// no node transform, re-centring or rescaling. The file's materials are ignored.
// Throws MeshFileError: `File not found: "<path>"` when the file is missing, the reader's own
// message when it is no readable 3D Studio mesh, and a message of its own for a file that is no regular
// file, larger than kMaxMeshFileBytes, unreadable, empty or nested past any real mesh, and when the
// importer library cannot be loaded.
// The importer library is loaded for the read and closed after it, unless a MeshBatch holds it.
Mesh ReadMesh3ds(const std::string& path);

// Keeps the importer library loaded while it lives, so that meshes read in a row load it once; the
// library is closed when the last batch and the last read under way are done.
class MeshBatch {
public:
    MeshBatch();

private:
    std::shared_ptr<const AssimpLibrary> importer_;
};

}  // namespace orvalde
