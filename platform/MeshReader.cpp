#include "platform/MeshReader.h"

#include "platform/AssimpLibrary.h"
#include "platform/RegularFile.h"

#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

// Real meshes nest their chunks five deep; a file nested far deeper is built to exhaust the reader.
constexpr int kMaxChunkDepth = 32;

uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(U16(b, at)) | (static_cast<uint32_t>(U16(b, at + 2)) << 16);
}

bool StartsWithMainChunk(const std::vector<uint8_t>& b) { return b.size() >= 6 && U16(b, 0) == kMainChunk; }

// Assimp quietly clamps a face index past the vertex list, so the file's own lists are checked first.
std::optional<std::string> FindBadFaceIndex(const std::vector<uint8_t>& b, size_t begin, size_t end, int depth) {
    if (depth > kMaxChunkDepth) return "3DS chunks nested deeper than " + std::to_string(kMaxChunkDepth) + " levels";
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
            if (auto error = FindBadFaceIndex(b, body, next, depth + 1)) return error;
        } else if (id == kObjectChunk) {
            size_t afterName = body;
            while (afterName < next && b[afterName] != 0) ++afterName;
            if (auto error = FindBadFaceIndex(b, afterName + 1, next, depth + 1)) return error;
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
    const std::string quoted = "\"" + path + "\"";
    const FileContents file = ReadRegularFile(path, kMaxMeshFileBytes);
    switch (file.result) {
    case FileRead::Ok: break;
    case FileRead::Missing: throw MeshFileError("File not found: " + quoted);
    case FileRead::NotRegular: throw MeshFileError("3DS mesh is not a regular file: " + quoted);
    case FileRead::TooLarge: throw MeshFileError("3DS file is larger than 64 MiB: " + quoted);
    case FileRead::Unreadable: throw MeshFileError("Cannot read 3DS file (" + file.reason + "): " + quoted);
    }
    const std::vector<uint8_t>& bytes = file.bytes;
    if (bytes.empty()) throw MeshFileError("3DS file is empty: " + quoted);
    if (StartsWithMainChunk(bytes)) {
        if (auto error = FindBadFaceIndex(bytes, 0, bytes.size(), 0)) throw MeshFileError(*error + ": " + quoted);
    }

    const std::shared_ptr<const AssimpLibrary> assimp = AssimpLibrary::Hold();
    const std::unique_ptr<aiPropertyStore, void (*)(aiPropertyStore*)> settings(assimp->createPropertyStore(),
                                                                              assimp->releasePropertyStore);
    assimp->setImportPropertyFloat(settings.get(), AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, kCreaseDegrees);
    // No PreTransformVertices: the importer's root node turns the scene, and the vertices are wanted as stored.
    // The bytes already read are what the importer sees: the file is opened once, and only the 3DS reader tries it.
    const std::unique_ptr<const aiScene, void (*)(const aiScene*)> scene(
        assimp->importFileFromMemoryWithProperties(
            reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
            aiProcess_Triangulate | aiProcess_ForceGenNormals | aiProcess_GenSmoothNormals |
                aiProcess_JoinIdenticalVertices | aiProcess_ValidateDataStructure,
            "3ds", settings.get()),
        assimp->releaseImport);
    if (!scene) throw MeshFileError(assimp->getErrorString());
    if (!StartsWithMainChunk(bytes)) throw MeshFileError("Not a 3D Studio mesh: \"" + path + "\"");
    return MergeMeshes(*scene, path);
}

MeshBatch::MeshBatch() {
    // A library that cannot be loaded is reported by each read, after the file's own checks.
    try {
        importer_ = AssimpLibrary::Hold();
    } catch (const MeshFileError&) {
    }
}

}  // namespace orvalde
