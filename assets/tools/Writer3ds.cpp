#include "assets/tools/Writer3ds.h"

#include <bit>
#include <fstream>
#include <stdexcept>

namespace orvalde {
namespace {

enum : uint16_t {
    kMain = 0x4D4D,
    kVersion = 0x0002,
    kEditor = 0x3D3D,
    kMeshVersion = 0x3D3E,
    kObject = 0x4000,
    kTriMesh = 0x4100,
    kVertexList = 0x4110,
    kFaceList = 0x4120,
    kLocalFrame = 0x4160,
};

// 3D Studio files are little-endian whatever the machine.
class ChunkStream {
public:
    void U16(uint16_t v) { Bytes(v, 2); }
    void U32(uint32_t v) { Bytes(v, 4); }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Name(const std::string& s) {
        out_.insert(out_.end(), s.begin(), s.end());
        out_.push_back(0);
    }

    // A chunk is its id and its whole length, header included; the length is filled in by End.
    size_t Begin(uint16_t id) {
        const size_t at = out_.size();
        U16(id);
        U32(0);
        return at;
    }
    void End(size_t at) {
        const auto length = static_cast<uint32_t>(out_.size() - at);
        for (int i = 0; i < 4; ++i) out_[at + 2 + i] = static_cast<uint8_t>(length >> (8 * i));
    }

    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    void Bytes(uint32_t v, int count) {
        for (int i = 0; i < count; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> out_;
};

void WriteObject(ChunkStream& s, const Object3ds& object) {
    const size_t obj = s.Begin(kObject);
    s.Name(object.name);
    const size_t mesh = s.Begin(kTriMesh);

    const size_t vertices = s.Begin(kVertexList);
    s.U16(static_cast<uint16_t>(object.vertices.size()));
    for (const Vec3f& v : object.vertices) {
        s.F32(v.x);
        s.F32(v.y);
        s.F32(v.z);
    }
    s.End(vertices);

    const size_t frame = s.Begin(kLocalFrame);
    const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (float f : identity) s.F32(f);
    s.End(frame);

    const size_t faces = s.Begin(kFaceList);
    s.U16(static_cast<uint16_t>(object.faces.size()));
    for (const auto& f : object.faces) {
        s.U16(f[0]);
        s.U16(f[1]);
        s.U16(f[2]);
        s.U16(0x0007);  // all three edges visible
    }
    s.End(faces);

    s.End(mesh);
    s.End(obj);
}

}  // namespace

std::vector<uint8_t> Encode3ds(std::span<const Object3ds> objects) {
    ChunkStream s;
    const size_t main = s.Begin(kMain);
    const size_t version = s.Begin(kVersion);
    s.U32(3);
    s.End(version);
    const size_t editor = s.Begin(kEditor);
    const size_t meshVersion = s.Begin(kMeshVersion);
    s.U32(3);
    s.End(meshVersion);
    for (const Object3ds& object : objects) {
        if (object.vertices.size() > 0xFFFF || object.faces.size() > 0xFFFF)
            throw std::runtime_error("3DS object \"" + object.name + "\" has more than 65535 vertices or faces");
        WriteObject(s, object);
    }
    s.End(editor);
    s.End(main);
    return s.Take();
}

void Write3dsFile(const std::string& path, std::span<const Object3ds> objects) {
    const std::vector<uint8_t> bytes = Encode3ds(objects);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) throw std::runtime_error("Cannot write \"" + path + "\"");
}

}  // namespace orvalde
