// Finds resource files by name: a relative name is tried in each resolution folder in order, then
// at the resource root, so one name serves every screen tier.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileLookup {
public:
    // Default: the current folder, no resolution folders.
    void setResourceRoot(std::filesystem::path root) { root_ = std::move(root); }
    [[nodiscard]] const std::filesystem::path& resourceRoot() const { return root_; }

    // Folder names relative to the root, most specific first.
    void setResolutionFolders(std::vector<std::string> folders) { folders_ = std::move(folders); }
    [[nodiscard]] const std::vector<std::string>& resolutionFolders() const { return folders_; }

    // The first existing regular file for the name. Absolute names are taken as they are; a
    // relative name that climbs out of its folder with ".." is refused, as is the empty name.
    [[nodiscard]] std::optional<std::filesystem::path> resolve(std::string_view name) const;

    // The whole content of the file the name resolves to.
    [[nodiscard]] std::optional<std::string> readFile(std::string_view name) const;

    // The whole content of a file by path, without lookup.
    [[nodiscard]] static std::optional<std::string> readPath(const std::filesystem::path& path);

    // True for a relative path that stays inside the folder it is relative to.
    [[nodiscard]] static bool isContainedRelative(const std::filesystem::path& path);

private:
    std::filesystem::path root_;
    std::vector<std::string> folders_;
};

} // namespace engine
