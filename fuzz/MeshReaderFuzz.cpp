// libFuzzer entry: every input is handed to the mesh reader as a file; a refusal is fine, anything else is a finding.
#include "platform/MeshReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// One file in memory for the whole run: no disk traffic, and still a real path for the reader to open.
const std::string& InputPath() {
    static const std::string path = [] {
        const int fd = memfd_create("orvalde-fuzz-mesh", 0);
        if (fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

void WriteInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const orvalde::MeshBatch importer;  // the importer library is loaded once for the run, not per input
    WriteInput(data, size);
    try {
        const orvalde::Mesh mesh = orvalde::ReadMesh3ds(InputPath());
        for (uint32_t index : mesh.indices) {
            if (index >= mesh.vertices.size()) std::abort();  // a mesh handed on must be drawable as it is
        }
    } catch (const orvalde::MeshFileError&) {
    }
    return 0;
}
