#pragma once

#include "render/GlCapabilities.h"
#include "render/GlFunctions.h"
#include "scene/Mesh.h"

#include <cstddef>

namespace orvalde {

// How a mesh's triangle corners go to a context: as 32-bit indices where it takes them, as 16-bit ones where
// those reach every vertex, and otherwise each corner as a vertex of its own.
enum class CornerForm { Indices32, Indices16, Unindexed };
CornerForm CornerFormFor(size_t vertexCount, bool uintIndices);

// One mesh on the GPU: its vertex buffer and index buffer, set up in a vertex array where the context has
// them and at every draw otherwise; freed with it. Made and destroyed with the owning context current.
class GpuMesh {
public:
    GpuMesh(GlFunctions& gl, const GlCapabilities& offered, const Mesh& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the buffers' contents with another mesh.
    void Upload(const Mesh& mesh);
    // Draws every triangle with the bound program.
    void Draw();

    size_t TriangleCount() const { return size_t(cornerCount_) / 3; }

private:
    void SetUpAttributes();

    GlFunctions& gl_;
    const bool vertexArray_;
    const bool uintIndices_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    CornerForm corners_ = CornerForm::Indices32;
    GLsizei cornerCount_ = 0;
};

}  // namespace orvalde
