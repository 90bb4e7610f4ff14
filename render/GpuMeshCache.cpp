#include "render/GpuMeshCache.h"

#include "render/GpuMesh.h"

namespace orvalde {

GpuMeshCache::GpuMeshCache(GlFunctions& gl, const GlCapabilities& offered) : gl_(gl), offered_(offered) {}

GpuMeshCache::~GpuMeshCache() = default;

void GpuMeshCache::Forget() {
    objects_.clear();
    sharedMeshes_.clear();  // every user is forgotten
}

size_t GpuMeshCache::Held() const {
    size_t held = sharedMeshes_.size();
    for (const auto& [object, entry] : objects_) held += entry.own ? 1 : 0;
    return held;
}

GpuMesh* GpuMeshCache::MeshFor(TGLBaseSceneObject& object) {
    ObjectEntry& entry = objects_[&object];
    const uint64_t revision = object.GeometryRevision();
    if (entry.fetched && entry.revision == revision) return entry.mesh;

    entry.fetched = true;
    entry.revision = revision;
    std::string key = object.ShapeKey();
    // A shape already on the GPU under its key is not built again for another object that draws it.
    if (!key.empty() && key != entry.shapeKey) {
        if (const auto shared = sharedMeshes_.find(key); shared != sharedMeshes_.end()) {
            LeaveSharedMesh(entry);
            entry.own.reset();
            ++shared->second.users;
            entry.mesh = shared->second.mesh.get();
            entry.shapeKey = std::move(key);
            return entry.mesh;
        }
    }
    const Mesh* geometry = object.Geometry();
    if (geometry == nullptr || geometry->Empty()) {
        LeaveSharedMesh(entry);
        entry.own.reset();
        entry.mesh = nullptr;
        return nullptr;
    }
    entry.mesh = Upload(entry, *geometry, std::move(key));
    // The GPU holds the shape now; the object builds it again only when it changes.
    object.ReleaseGeometry();
    return entry.mesh;
}

GpuMesh* GpuMeshCache::Upload(ObjectEntry& entry, const Mesh& geometry, std::string key) {
    ++uploads_;
    if (key.empty()) {
        LeaveSharedMesh(entry);
        if (entry.own) {
            entry.own->Upload(geometry);
        } else {
            entry.own = std::make_unique<GpuMesh>(gl_, offered_, geometry);
        }
        return entry.own.get();
    }
    entry.own.reset();
    if (entry.shapeKey == key) {
        // This object's shape changed although its key did not: the key's buffer follows it.
        GpuMesh& shared = *sharedMeshes_.at(key).mesh;
        shared.Upload(geometry);
        return &shared;
    }
    LeaveSharedMesh(entry);
    SharedMesh& shared = sharedMeshes_[key];
    shared.mesh = std::make_unique<GpuMesh>(gl_, offered_, geometry);
    ++shared.users;
    entry.shapeKey = std::move(key);
    return shared.mesh.get();
}

void GpuMeshCache::LeaveSharedMesh(ObjectEntry& entry) {
    if (entry.shapeKey.empty()) return;
    const auto found = sharedMeshes_.find(entry.shapeKey);
    if (found != sharedMeshes_.end() && --found->second.users == 0) sharedMeshes_.erase(found);
    entry.shapeKey.clear();
    entry.mesh = nullptr;
}

}  // namespace orvalde
