#include "platform/SecretText.h"

#include <cstring>

namespace orvalde {

namespace {
bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

void WipeMemory(void* data, std::size_t size) { explicit_bzero(data, size); }

bool SecretText::Append(std::string_view text) {
    if (text.size() > kCapacity - size_) return false;
    std::memcpy(buffer_.data() + size_, text.data(), text.size());
    size_ += text.size();
    buffer_[size_] = '\0';
    return true;
}

void SecretText::RemoveLast() {
    while (size_ > 0) {
        const char removed = buffer_[--size_];
        buffer_[size_] = '\0';
        if (!ContinuationByte(removed)) break;
    }
}

void SecretText::Clear() {
    WipeMemory(buffer_.data(), buffer_.size());
    size_ = 0;
}

std::size_t SecretText::Characters() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < size_; ++i) count += ContinuationByte(buffer_[i]) ? 0 : 1;
    return count;
}

}  // namespace orvalde
