#include "render/GpuMesh.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace orvalde {

namespace {

const void* AttributeOffset(size_t bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); }

template <class Element>
void UploadElements(GlFunctions& gl, GLenum target, const std::vector<Element>& elements) {
    gl.glBufferData(target, GLsizeiptr(elements.size() * sizeof(Element)), elements.data(), GL_STATIC_DRAW);
}

}  // namespace

CornerForm CornerFormFor(size_t vertexCount, bool uintIndices) {
    if (uintIndices) return CornerForm::Indices32;
    if (vertexCount <= size_t(std::numeric_limits<uint16_t>::max()) + 1) return CornerForm::Indices16;
    return CornerForm::Unindexed;
}

GpuMesh::GpuMesh(GlFunctions& gl, const GlCapabilities& offered, const Mesh& mesh)
    : gl_(gl), vertexArray_(offered.vertexArrays), uintIndices_(offered.uintIndices) {
    gl_.glGenBuffers(1, &vbo_);
    gl_.glGenBuffers(1, &ibo_);
    if (vertexArray_) {
        gl_.glGenVertexArrays(1, &vao_);
        gl_.glBindVertexArray(vao_);
        SetUpAttributes();
        gl_.glBindVertexArray(0);
    }
    Upload(mesh);
}

GpuMesh::~GpuMesh() {
    if (vertexArray_) gl_.glDeleteVertexArrays(1, &vao_);
    gl_.glDeleteBuffers(1, &vbo_);
    gl_.glDeleteBuffers(1, &ibo_);
}

// The locations are the ones the scene shader binds its attributes to.
void GpuMesh::SetUpAttributes() {
    gl_.glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    constexpr GLsizei stride = sizeof(MeshVertex);
    gl_.glEnableVertexAttribArray(0);
    gl_.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, AttributeOffset(offsetof(MeshVertex, position)));
    gl_.glEnableVertexAttribArray(1);
    gl_.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, AttributeOffset(offsetof(MeshVertex, normal)));
    gl_.glEnableVertexAttribArray(2);
    gl_.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, AttributeOffset(offsetof(MeshVertex, u)));
}

void GpuMesh::Upload(const Mesh& mesh) {
    // The index buffer binding is part of the vertex array, so it is bound with the array.
    if (vertexArray_) gl_.glBindVertexArray(vao_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    corners_ = CornerFormFor(mesh.vertices.size(), uintIndices_);
    switch (corners_) {
    case CornerForm::Indices32:
        UploadElements(gl_, GL_ARRAY_BUFFER, mesh.vertices);
        UploadElements(gl_, GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        break;
    case CornerForm::Indices16:
        UploadElements(gl_, GL_ARRAY_BUFFER, mesh.vertices);
        UploadElements(gl_, GL_ELEMENT_ARRAY_BUFFER, std::vector<uint16_t>(mesh.indices.begin(), mesh.indices.end()));
        break;
    case CornerForm::Unindexed: {
        std::vector<MeshVertex> corners;
        corners.reserve(mesh.indices.size());
        for (const uint32_t index : mesh.indices) corners.push_back(mesh.vertices.at(index));
        UploadElements(gl_, GL_ARRAY_BUFFER, corners);
        break;
    }
    }
    if (vertexArray_) gl_.glBindVertexArray(0);
    cornerCount_ = GLsizei(mesh.indices.size());
}

void GpuMesh::Draw() {
    if (cornerCount_ == 0) return;
    if (vertexArray_) {
        gl_.glBindVertexArray(vao_);
    } else {
        SetUpAttributes();
    }
    switch (corners_) {
    case CornerForm::Indices32: gl_.glDrawElements(GL_TRIANGLES, cornerCount_, GL_UNSIGNED_INT, nullptr); break;
    case CornerForm::Indices16: gl_.glDrawElements(GL_TRIANGLES, cornerCount_, GL_UNSIGNED_SHORT, nullptr); break;
    case CornerForm::Unindexed: gl_.glDrawArrays(GL_TRIANGLES, 0, cornerCount_); break;
    }
}

}  // namespace orvalde
