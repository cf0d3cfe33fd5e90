// Resolution-folder lookup over the file system.
#include "engine/resources/FileLookup.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

bool FileLookup::isContainedRelative(const fs::path& path) {
    if (path.empty() || path.has_root_path()) {
        return false;
    }
    const fs::path normal = path.lexically_normal();
    if (normal.empty() || normal == ".") {
        return false;
    }
    return *normal.begin() != "..";
}

std::optional<fs::path> FileLookup::resolve(std::string_view name) const {
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const fs::path wanted(name);
    if (wanted.is_absolute()) {
        return isRegularFile(wanted) ? std::optional<fs::path>(wanted) : std::nullopt;
    }
    if (!isContainedRelative(wanted)) {
        return std::nullopt;
    }
    for (const std::string& folder : folders_) {
        if (!folder.empty() && !isContainedRelative(folder)) {
            continue; // a folder that climbs out of the root is never searched
        }
        fs::path candidate = root_ / folder / wanted;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    fs::path candidate = root_ / wanted;
    if (isRegularFile(candidate)) {
        return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> FileLookup::readFile(std::string_view name) const {
    const std::optional<fs::path> path = resolve(name);
    if (!path) {
        return std::nullopt;
    }
    return readPath(*path);
}

std::optional<std::string> FileLookup::readPath(const fs::path& path) {
    if (!isRegularFile(path)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Its size read first, then the whole at once: a character at a time through the stream's
    // iterators was most of the cost of reading a font. What a file gained meanwhile follows.
    std::string content;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && in) {
        content.resize(static_cast<std::size_t>(size));
        in.read(content.data(), static_cast<std::streamsize>(size));
        content.resize(static_cast<std::size_t>(in.gcount()));
    }
    in.clear(in.rdstate() & std::ios::badbit);
    content.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return content;
}

} // namespace engine
