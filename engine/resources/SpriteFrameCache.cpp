// Sheet loading: parse everything and check every frame against its texture before the cache
// changes, so a damaged sheet leaves the cache as it was.
#include "engine/resources/SpriteFrameCache.hpp"

#include "engine/resources/PngInfo.hpp"
#include "engine/resources/PropertyList.hpp"
#include "engine/resources/SpriteSheet.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The first source that is given decides, and a failure there does not fall through to the next: a
// textureName that cannot be resolved gives nothing even when the sheet names a texture. With
// neither name given, "ui/icons.plist" looks up "ui/icons.png".
std::optional<fs::path> findTexture(std::string_view plistName, const fs::path& plistPath,
                                    std::string_view textureName, const std::string& fromSheet,
                                    const FileLookup& lookup) {
    if (!textureName.empty()) {
        return lookup.resolve(textureName);
    }
    if (!fromSheet.empty()) {
        const fs::path relative(fromSheet);
        // This name comes out of the sheet's data, so it must pass the check before it is joined
        // to the sheet's folder.
        if (!FileLookup::isContainedRelative(relative)) {
            return std::nullopt;
        }
        const fs::path beside = plistPath.parent_path() / relative;
        // With an error code, is_regular_file answers false on a file system error instead of
        // throwing.
        std::error_code ec;
        if (fs::is_regular_file(beside, ec)) {
            return beside;
        }
        return std::nullopt;
    }
    return lookup.resolve(fs::path(plistName).replace_extension(".png").string());
}

// A rotated frame swaps its sides: a 30 x 10 picture at (100,50) covers x 100 to 110 and y 50 to
// 80. Touching the far edge passes. Only the right and bottom are tested, because readFrame has
// already refused negative origins and sizes.
bool insideTexture(const SpriteFrame& frame, Size texture) {
    const float w = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
    const float h = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
    return frame.rect.origin.x + w <= texture.width && frame.rect.origin.y + h <= texture.height;
}

} // namespace

Status SpriteFrameCache::addSheet(std::string_view plistName, std::string_view textureName,
                                  const FileLookup& lookup) {
    const std::string name(plistName);
    const std::optional<fs::path> plistPath = lookup.resolve(plistName);
    if (!plistPath) {
        return Failure{"sprite sheet " + name + ": file not found"};
    }
    const std::optional<std::string> text = FileLookup::readPath(*plistPath);
    if (!text) {
        return Failure{"sprite sheet " + name + ": cannot read " + plistPath->string()};
    }
    const Result<PlistValue> plist = parsePropertyList(*text);
    if (!plist) {
        return Failure{"sprite sheet " + name + ": " + plist.error()};
    }
    // Not const, since its frames are filled in and then moved out below.
    Result<SpriteSheet> sheet = parseSpriteSheet(plist.value());
    if (!sheet) {
        return Failure{"sprite sheet " + name + ": " + sheet.error()};
    }
    const std::optional<fs::path> texture =
        findTexture(plistName, *plistPath, textureName, sheet->textureFileName, lookup);
    if (!texture) {
        return Failure{"sprite sheet " + name + ": texture not found"};
    }
    const std::optional<Size> textureSize = readPngSize(*texture);
    if (!textureSize) {
        return Failure{"sprite sheet " + name + ": texture " + texture->string() +
                       " is not a PNG picture"};
    }
    const TextureHandle handle = TextureHandle::intern(texture->native());
    // Changes only the local sheet. Merged with the next loop, a bad fifth frame would leave the
    // first four in the cache.
    for (SpriteFrame& frame : sheet.value().frames) {
        frame.texture = *texture;
        frame.handle = handle;
        frame.textureSize = *textureSize;
        if (!insideTexture(frame, *textureSize)) {
            return Failure{"sprite sheet " + name + ": frame \"" + frame.name +
                           "\" lies outside its texture"};
        }
    }
    for (SpriteFrame& frame : sheet.value().frames) {
        // The key is a string of its own, because the frame is moved into the map, name included,
        // by the same call.
        std::string key = frame.name;
        const auto [it, added] = frames_.insert_or_assign(std::move(key), std::move(frame));
        if (!added) {
            // A replaced frame keeps its address in the map, so without this share() would go on
            // handing out the copy of the old frame.
            shared_.erase(&it->second); // sprites keep the copy they were given
        }
    }
    return {};
}

const SpriteFrame* SpriteFrameCache::find(std::string_view name) const {
    const auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

std::shared_ptr<const SpriteFrame> SpriteFrameCache::share(std::string_view name) const {
    const auto it = frames_.find(name);
    if (it == frames_.end()) {
        return nullptr;
    }
    // On first use this adds an empty entry, filled just below. The address works as a key because
    // an unordered_map does not move its elements when it grows.
    std::shared_ptr<const SpriteFrame>& copy = shared_[&it->second];
    if (!copy) {
        copy = std::make_shared<const SpriteFrame>(it->second);
    }
    return copy;
}

} // namespace engine
