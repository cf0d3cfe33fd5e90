// Named sprite frames loaded from sprite sheets (a property list and its texture), looked up by
// frame name when sprites are made.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Result.hpp"
#include "engine/resources/FileLookup.hpp"
#include "engine/resources/SpriteFrame.hpp"

namespace engine {

class SpriteFrameCache {
public:
    // Reads the sheet and adds its frames; a frame of the same name is replaced. The texture is
    // textureName when given, else the sheet's own texture name (beside the sheet file), else
    // the sheet's name ending in ".png"; names resolve through the lookup. A sheet that cannot
    // be read, names a texture that is not a PNG, or has a frame outside its texture adds nothing.
    Status addSheet(std::string_view plistName, std::string_view textureName,
                    const FileLookup& lookup);

    // Null when unknown. The pointer stays valid until clear(); re-adding the name updates it.
    [[nodiscard]] const SpriteFrame* find(std::string_view name) const;
    // The frame as sprites hold it: one copy made on first use and shared by all of them, so
    // giving a sprite a frame copies no path. Re-adding the name leaves the copies already
    // given as they were. Null when unknown.
    [[nodiscard]] std::shared_ptr<const SpriteFrame> share(std::string_view name) const;
    [[nodiscard]] std::size_t size() const { return frames_.size(); }
    void clear() {
        shared_.clear();
        frames_.clear();
    }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, SpriteFrame, NameHash, std::equal_to<>> frames_;
    // The copies share() made, by the cached frame they copy; made when sprites first ask, so
    // a sheet costs nothing more while it loads.
    mutable std::unordered_map<const SpriteFrame*, std::shared_ptr<const SpriteFrame>> shared_;
};

} // namespace engine
