#include "platform/MeshReader.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace orvalde {
namespace {

constexpr uint16_t kMainChunk = 0x4D4D;
constexpr uint16_t kEditorChunk = 0x3D3D;
constexpr uint16_t kObjectChunk = 0x4000;
constexpr uint16_t kTriMeshChunk = 0x4100;
constexpr uint16_t kVertexListChunk = 0x4110;
constexpr uint16_t kFaceListChunk = 0x4120;

// Faces meeting at more than this angle keep separate normals, so bevels stay crisp.
constexpr float kCreaseDegrees = 35.f;

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(U16(b, at)) | (static_cast<uint32_t>(U16(b, at + 2)) << 16);
}

bool StartsWithMainChunk(const std::vector<uint8_t>& b) { return b.size() >= 6 && U16(b, 0) == kMainChunk; }

// Assimp quietly clamps a face index past the vertex list, so the file's own lists are checked first.
std::optional<std::string> FindBadFaceIndex(const std::vector<uint8_t>& b, size_t begin, size_t end) {
    uint32_t vertexCount = 0;
    uint32_t highestIndex = 0;
    bool hasFaces = false;
    for (size_t at = begin; at + 6 <= end;) {
        const uint16_t id = U16(b, at);
        const uint32_t length = U32(b, at + 2);
        if (length < 6 || length > end - at) break;  // a broken chunk is the importer's to report
        const size_t body = at + 6;
        const size_t next = at + length;
        if (id == kMainChunk || id == kEditorChunk || id == kTriMeshChunk) {
            if (auto error = FindBadFaceIndex(b, body, next)) return error;
        } else if (id == kObjectChunk) {
            size_t afterName = body;
            while (afterName < next && b[afterName] != 0) ++afterName;
            if (auto error = FindBadFaceIndex(b, afterName + 1, next)) return error;
        } else if (id == kVertexListChunk && body + 2 <= next) {
            vertexCount = U16(b, body);
        } else if (id == kFaceListChunk && body + 2 <= next) {
            const uint16_t faceCount = U16(b, body);
            for (size_t f = 0; f < faceCount && body + 2 + 8 * f + 8 <= next; ++f) {
                for (size_t k = 0; k < 3; ++k) {
                    highestIndex = std::max<uint32_t>(highestIndex, U16(b, body + 2 + 8 * f + 2 * k));
                }
                hasFaces = true;
            }
        }
        at = next;
    }
    if (hasFaces && highestIndex >= vertexCount) {
        return "3DS face index " + std::to_string(highestIndex) + " lies past the " + std::to_string(vertexCount) +
               " vertices of its mesh";
    }
    return std::nullopt;
}

bool Finite(const aiVector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Mesh MergeMeshes(const aiScene& scene, const std::string& path) {
    Mesh mesh;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& part = *scene.mMeshes[m];
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        for (unsigned i = 0; i < part.mNumVertices; ++i) {
            const aiVector3D& p = part.mVertices[i];
            const aiVector3D n = part.mNormals ? part.mNormals[i] : aiVector3D();
            if (!Finite(p) || !Finite(n)) throw MeshFileError("3DS mesh has a vertex that is not a number: \"" + path + "\"");
            MeshVertex v;
            v.position = {p.x, p.y, p.z};
            v.normal = {n.x, n.y, n.z};
            if (part.mTextureCoords[0]) {
                v.u = part.mTextureCoords[0][i].x;
                v.v = part.mTextureCoords[0][i].y;
            }
            mesh.vertices.push_back(v);
        }
        for (unsigned f = 0; f < part.mNumFaces; ++f) {
            const aiFace& face = part.mFaces[f];
            if (face.mNumIndices != 3) continue;  // stray points and lines have no surface to draw
            for (unsigned k = 0; k < 3; ++k) {
                if (face.mIndices[k] >= part.mNumVertices)
                    throw MeshFileError("3DS mesh has a face index past its vertices: \"" + path + "\"");
                mesh.indices.push_back(base + face.mIndices[k]);
            }
        }
    }
    if (mesh.Empty()) throw MeshFileError("3DS file holds no triangles: \"" + path + "\"");
    return mesh;
}

}  // namespace

Mesh ReadMesh3ds(const std::string& path) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) throw MeshFileError("File not found: \"" + path + "\"");

    const std::vector<uint8_t> bytes = ReadBytes(path);
    if (StartsWithMainChunk(bytes)) {
        if (auto error = FindBadFaceIndex(bytes, 0, bytes.size())) throw MeshFileError(*error + ": \"" + path + "\"");
    }

    Assimp::Importer importer;
    importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, kCreaseDegrees);
    // No PreTransformVertices: the importer's root node turns the scene, and the vertices are wanted as stored.
    const aiScene* scene = importer.ReadFile(
        path, aiProcess_Triangulate | aiProcess_ForceGenNormals | aiProcess_GenSmoothNormals |
                  aiProcess_JoinIdenticalVertices | aiProcess_ValidateDataStructure);
    if (!scene) throw MeshFileError(importer.GetErrorString());
    if (!StartsWithMainChunk(bytes)) throw MeshFileError("Not a 3D Studio mesh: \"" + path + "\"");
    return MergeMeshes(*scene, path);
}

}  // namespace orvalde
