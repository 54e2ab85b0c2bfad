#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace platform {

/// A fixed number of pixel bytes that start as zero without being written: calloc hands a
/// large block out as fresh zero pages, so only the pages an atlas draws into are ever
/// touched, instead of every byte being cleared at start-up. The size never changes, so no
/// byte can come back from an earlier use.
class ZeroedPixels {
public:
    explicit ZeroedPixels(size_t size)
        : bytes_(static_cast<uint8_t*>(std::calloc(size ? size : 1, 1))), size_(size) {
        if (!bytes_) throw std::bad_alloc();
    }

    size_t size() const { return size_; }
    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }
    uint8_t& operator[](size_t i) { return bytes_[i]; }
    const uint8_t& operator[](size_t i) const { return bytes_[i]; }
    uint8_t* begin() { return data(); }
    uint8_t* end() { return data() + size_; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size_; }

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t[], Free> bytes_;
    size_t size_ = 0;
};

}  // namespace platform
