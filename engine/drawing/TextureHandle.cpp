// The table behind texture handles: paths in order of first use, never removed.
#include "engine/drawing/TextureHandle.hpp"

#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Paths live in a deque, so the views that key the index stay valid as it grows.
struct Table {
    std::mutex mutex;
    std::deque<std::string> paths{std::string()};
    std::unordered_map<std::string_view, std::uint32_t, ViewHash, std::equal_to<>> index;
};

Table& table() {
    static Table shared;
    return shared;
}

} // namespace

TextureHandle TextureHandle::intern(std::string_view path) {
    if (path.empty()) {
        return {};
    }
    Table& t = table();
    const std::lock_guard lock(t.mutex);
    if (const auto it = t.index.find(path); it != t.index.end()) {
        return TextureHandle(it->second);
    }
    const auto next = static_cast<std::uint32_t>(t.paths.size());
    const std::string& stored = t.paths.emplace_back(path);
    t.index.emplace(stored, next);
    return TextureHandle(next);
}

const std::string& TextureHandle::path() const {
    Table& t = table();
    const std::lock_guard lock(t.mutex);
    return t.paths[index_];
}

} // namespace engine
