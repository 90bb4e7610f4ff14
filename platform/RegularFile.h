#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvalde {

// What became of reading a file the program depends on.
enum class FileRead { Ok, Missing, NotRegular, TooLarge, Unreadable };

struct FileContents {
    FileRead result = FileRead::Ok;
    std::vector<uint8_t> bytes;
    std::string reason;  // the system's words when the file could not be opened or read
};

// Reads a regular file of at most maxBytes whole. The file is opened without blocking and checked
// on the open descriptor, so a FIFO, device or directory is refused and cannot be swapped in afterwards.
FileContents ReadRegularFile(const std::string& path, uint64_t maxBytes);

}  // namespace orvalde
