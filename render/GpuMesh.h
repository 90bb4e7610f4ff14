#pragma once

#include "render/GlFunctions.h"
#include "scene/Mesh.h"

#include <cstddef>

namespace orvalde {

// One mesh on the GPU: its vertex array, vertex buffer and index buffer, freed with it.
// Made and destroyed with the owning context current.
class GpuMesh {
public:
    GpuMesh(GlFunctions& gl, const Mesh& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the buffers' contents with another mesh.
    void Upload(const Mesh& mesh);
    // Draws every triangle with the bound program.
    void Draw();

    size_t TriangleCount() const { return size_t(indexCount_) / 3; }

private:
    GlFunctions& gl_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace orvalde
