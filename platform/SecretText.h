#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace orvalde {

// A password while it is typed and checked: a fixed buffer that never moves, so no copy is left
// behind by growing, and that is wiped when cleared or freed.
class SecretText {
public:
    static constexpr std::size_t kCapacity = 511;

    SecretText() = default;
    ~SecretText() { Clear(); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;

    // Appends what fits; false when something did not.
    bool Append(std::string_view text);
    // Removes the last character (a whole UTF-8 sequence).
    void RemoveLast();
    void Clear();

    const char* CString() const { return buffer_.data(); }
    std::size_t Size() const { return size_; }
    // Characters, not bytes, for the dots a prompt shows.
    std::size_t Characters() const;

private:
    std::array<char, kCapacity + 1> buffer_{};
    std::size_t size_ = 0;
};

// Overwrites memory in a way the compiler may not drop.
void WipeMemory(void* data, std::size_t size);

}  // namespace orvalde
