#pragma once

#include "render/GlCapabilities.h"
#include "render/GlFunctions.h"
#include "scene/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace orvalde {

class GpuMesh;

// The GPU buffers of a scene's objects, made on first use and again only when an object's shape changes.
// Objects whose shapes share a key share one buffer, counted by its users and freed with the last of them.
// Made, used and destroyed with the same OpenGL context current.
class GpuMeshCache {
public:
    GpuMeshCache(GlFunctions& gl, const GlCapabilities& offered);
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The object's shape on the GPU; nullptr when it has none to draw.
    GpuMesh* MeshFor(TGLBaseSceneObject& object);
    // Forgets every object and frees their buffers; a tree made after another was freed may reuse its addresses.
    void Forget();

    // Shapes sent to the GPU so far, and buffers held now.
    size_t Uploads() const { return uploads_; }
    size_t Held() const;

private:
    struct ObjectEntry {
        uint64_t revision = 0;
        bool fetched = false;
        GpuMesh* mesh = nullptr;         // shared by shape key, or own
        std::unique_ptr<GpuMesh> own;    // for shapes without a key
        std::string shapeKey;
    };
    struct SharedMesh {
        std::unique_ptr<GpuMesh> mesh;
        size_t users = 0;
    };

    // Sends the object's shape to the GPU, into its own buffer or the one its key shares.
    GpuMesh* Upload(ObjectEntry& entry, const Mesh& geometry, std::string key);
    // The object stops using its shared mesh; the mesh goes with its last user.
    void LeaveSharedMesh(ObjectEntry& entry);

    GlFunctions& gl_;
    const GlCapabilities offered_;
    std::unordered_map<const TGLBaseSceneObject*, ObjectEntry> objects_;
    std::unordered_map<std::string, SharedMesh> sharedMeshes_;
    size_t uploads_ = 0;
};

}  // namespace orvalde
