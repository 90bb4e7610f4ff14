#include "render/GpuMesh.h"

#include <cstdint>

namespace orvalde {

namespace {

const void* AttributeOffset(size_t bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); }

}  // namespace

GpuMesh::GpuMesh(GlFunctions& gl, const Mesh& mesh) : gl_(gl) {
    gl_.glGenVertexArrays(1, &vao_);
    gl_.glGenBuffers(1, &vbo_);
    gl_.glGenBuffers(1, &ibo_);

    gl_.glBindVertexArray(vao_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    constexpr GLsizei stride = sizeof(MeshVertex);
    gl_.glEnableVertexAttribArray(0);
    gl_.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, AttributeOffset(offsetof(MeshVertex, position)));
    gl_.glEnableVertexAttribArray(1);
    gl_.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, AttributeOffset(offsetof(MeshVertex, normal)));
    gl_.glEnableVertexAttribArray(2);
    gl_.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, AttributeOffset(offsetof(MeshVertex, u)));
    gl_.glBindVertexArray(0);

    Upload(mesh);
}

GpuMesh::~GpuMesh() {
    gl_.glDeleteVertexArrays(1, &vao_);
    gl_.glDeleteBuffers(1, &vbo_);
    gl_.glDeleteBuffers(1, &ibo_);
}

void GpuMesh::Upload(const Mesh& mesh) {
    gl_.glBindVertexArray(vao_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                     GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array, so it is bound with the array.
    gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                     GL_STATIC_DRAW);
    gl_.glBindVertexArray(0);
    indexCount_ = GLsizei(mesh.indices.size());
}

void GpuMesh::Draw() {
    if (indexCount_ == 0) return;
    gl_.glBindVertexArray(vao_);
    gl_.glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace orvalde
