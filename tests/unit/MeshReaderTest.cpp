#include "platform/MeshReader.h"

#include "assets/tools/Writer3ds.h"
#include "platform/AssimpLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace orvalde {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class MeshReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / (std::string("orvalde_mesh_") + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(PathOf(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return PathOf(name);
    }

    std::string Write3ds(const std::string& name, const std::vector<Object3ds>& objects) const {
        Write3dsFile(PathOf(name), objects);
        return PathOf(name);
    }

    fs::path dir_;
};

// A tetrahedron off the origin, wound counter-clockwise seen from outside.
Object3ds Tetrahedron(Vec3f at) {
    return {"Tetra",
            {at + Vec3f{0, 0, 0}, at + Vec3f{1, 0, 0}, at + Vec3f{0, 2, 0}, at + Vec3f{0, 0, 3}},
            {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}};
}

std::string MessageOf(const std::string& path) {
    try {
        ReadMesh3ds(path);
    } catch (const MeshFileError& e) {
        return e.what();
    }
    return "(no error)";
}

double SignedVolume(const Mesh& m) {
    double v = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3f a = m.vertices[m.indices[t]].position;
        const Vec3f b = m.vertices[m.indices[t + 1]].position;
        const Vec3f c = m.vertices[m.indices[t + 2]].position;
        v += Dot(a, Cross(b, c));
    }
    return v / 6.0;
}

TEST_F(MeshReaderTest, MissingFileNamesThePathAsGivenInQuotes) {
    const std::string path = PathOf("") + "/qv_moon.3ds";  // doubled separator, kept as given
    EXPECT_EQ(MessageOf(path), "File not found: \"" + path + "\"");
}

TEST_F(MeshReaderTest, FilesThatAreNoReadableMeshAreRefused) {
    Object3ds badIndex = Tetrahedron({});
    badIndex.faces[2] = {0, 3, 4};  // one past the four vertices
    Object3ds noFaces{"Empty", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}};
    std::vector<uint8_t> truncated = Encode3ds(std::vector{Tetrahedron({})});
    truncated.resize(truncated.size() / 2);

    struct Case { const char* name; std::string path; };
    const Case cases[] = {
        {"garbage bytes", WriteBytes("garbage.3ds", {0x13, 0x37, 0xFE, 0x01, 0x00, 0xAA, 0x55, 0x00, 0x7F})},
        {"empty file", WriteBytes("empty.3ds", {})},
        {"face index past the vertex list", Write3ds("bad_index.3ds", {badIndex})},
        {"no triangles", Write3ds("no_faces.3ds", {noFaces})},
        {"cut off half way", WriteBytes("truncated.3ds", truncated)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = MessageOf(c.path);
        EXPECT_NE(message, "(no error)");
        EXPECT_EQ(message.find("File not found"), std::string::npos) << message;
    }
}

// Main chunks each holding the next: 30,000 levels once overflowed the stack of the index check.
std::vector<uint8_t> NestedMainChunks(uint32_t levels) {
    std::vector<uint8_t> bytes;
    for (uint32_t level = 0; level < levels; ++level) {
        const uint32_t length = 6 * (levels - level);
        bytes.insert(bytes.end(), {0x4D, 0x4D, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
                                   uint8_t(length >> 24)});
    }
    return bytes;
}

TEST_F(MeshReaderTest, HostileFilesAreRefusedWithTheirReasonBeforeTheImporterSeesThem) {
    const std::string oversized = PathOf("oversized.3ds");
    WriteBytes("oversized.3ds", Encode3ds(std::vector{Tetrahedron({})}));
    fs::resize_file(oversized, kMaxMeshFileBytes + 1);  // sparse: costs no disk, and must cost no memory
    const std::string fifo = PathOf("fifo.3ds");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // nobody writes to it: opening it must not wait
    fs::create_directory(PathOf("folder.3ds"));

    struct Case { const char* name; std::string path; std::string message; };
    const Case cases[] = {
        {"deeply nested chunks", WriteBytes("nested.3ds", NestedMainChunks(30000)),
         "3DS chunks nested deeper than 32 levels: \"" + PathOf("nested.3ds") + "\""},
        {"larger than any mesh", oversized, "3DS file is larger than 64 MiB: \"" + oversized + "\""},
        {"a FIFO", fifo, "3DS mesh is not a regular file: \"" + fifo + "\""},
        {"a directory", PathOf("folder.3ds"), "3DS mesh is not a regular file: \"" + PathOf("folder.3ds") + "\""},
        {"a device", "/dev/zero", "3DS mesh is not a regular file: \"/dev/zero\""},
        {"empty", WriteBytes("empty.3ds", {}), "3DS file is empty: \"" + PathOf("empty.3ds") + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageOf(c.path), c.message);
    }
}

TEST_F(MeshReaderTest, VerticesComeAsStoredNotTurnedByTheImporter) {
    const Vec3f at{5, 6, 7};
    const Object3ds tetra = Tetrahedron(at);
    const Mesh mesh = ReadMesh3ds(Write3ds("tetra.3ds", {tetra}));

    ASSERT_EQ(mesh.TriangleCount(), 4u);
    for (const Vec3f& stored : tetra.vertices) {
        SCOPED_TRACE(::testing::Message() << stored.x << ", " << stored.y << ", " << stored.z);
        bool found = false;
        for (const MeshVertex& v : mesh.vertices) found = found || Length(v.position - stored) < 1e-6f;
        EXPECT_TRUE(found);
    }
    // Winding survives: the solid still faces outward, and every normal points away from its centre.
    EXPECT_NEAR(SignedVolume(mesh), 1.0, 1e-5);
    const Vec3f centre = at + Vec3f{0.25f, 0.5f, 0.75f};
    for (const MeshVertex& v : mesh.vertices) EXPECT_GT(Dot(v.normal, v.position - centre), 0.f);
}

TEST_F(MeshReaderTest, AllMeshesOfTheFileAreMergedIntoOne) {
    const Mesh mesh = ReadMesh3ds(Write3ds("two.3ds", {Tetrahedron({0, 0, 0}), Tetrahedron({10, 0, 0})}));

    ASSERT_EQ(mesh.TriangleCount(), 8u);
    EXPECT_NEAR(SignedVolume(mesh), 2.0, 1e-5);
    for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
}

bool ImporterMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libassimp") != std::string::npos) return true;
    }
    return false;
}

// The importer's pages would stay resident for the whole run if a holder were kept past the reads.
TEST_F(MeshReaderTest, ImporterStaysLoadedThroughABatchAndIsClosedAfterIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer the library stays loaded for the leak report";
#endif
    const std::string path = Write3ds("tetra.3ds", {Tetrahedron({})});
    ReadMesh3ds(path);
    EXPECT_FALSE(ImporterMapped()) << "a read alone closes the library after it";
    {
        const MeshBatch batch;
        ReadMesh3ds(path);
        EXPECT_TRUE(ImporterMapped()) << "the batch keeps it between reads";
        ReadMesh3ds(path);
    }
    EXPECT_FALSE(ImporterMapped()) << "the end of the batch closes it";
}

TEST(AssimpLibraryTest, ALibraryThatCannotServeIsRefusedByName) {
    struct Case { const char* name; const char* soname; std::string message; };
    const Case cases[] = {
        {"missing", "liborvalde-missing.so.0", "Cannot load the 3DS importer library liborvalde-missing.so.0 ("},
        {"not the importer", "libc.so.6", "The 3DS importer library libc.so.6 has no aiImportFileFromMemoryWithProperties"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AssimpLibrary library(c.soname);
            ADD_FAILURE() << "loaded";
        } catch (const MeshFileError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith(c.message));
        }
    }
}

}  // namespace
}  // namespace orvalde
