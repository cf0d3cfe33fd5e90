// Pictures named by a small number for the life of the process. A draw quad carries the number,
// so building a frame copies no path, and a backend finds its texture by index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TextureHandle {
public:
    // No picture: a plain coloured quad.
    constexpr TextureHandle() = default;
    // The same path always gives the same handle; "" gives no picture. Safe from any thread.
    [[nodiscard]] static TextureHandle intern(std::string_view path);

    [[nodiscard]] bool empty() const { return index_ == 0; }
    // 0 for no picture, then 1, 2, ... in order of first use: dense enough to index a table.
    [[nodiscard]] std::uint32_t index() const { return index_; }
    // The path it was made from ("" for none); the reference lives as long as the process.
    [[nodiscard]] const std::string& path() const;

    friend bool operator==(TextureHandle, TextureHandle) = default;

private:
    explicit constexpr TextureHandle(std::uint32_t index) : index_(index) {}

    std::uint32_t index_ = 0;
};

} // namespace engine
