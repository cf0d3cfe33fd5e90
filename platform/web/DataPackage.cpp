// Reading the page's data packages and putting their files in place.
#include "platform/web/DataPackage.hpp"

#include <charconv>
#include <fstream>
#include <set>
#include <system_error>

#include "engine/resources/FileLookup.hpp"

namespace web {

namespace {

constexpr std::string_view kFirstLine = "krodwell-data 1";
constexpr std::size_t kLongestLine = 256;
constexpr std::size_t kMostFiles = 1000;

std::string byteCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

bool isPathCharacter(char c) {
    return c > ' ' && c < 0x7f; // printable ASCII, no space (the index's separator)
}

} // namespace

std::string dataPackageName(std::string_view folder) {
    return "krodwell-" + std::string(folder) + ".data";
}

engine::Result<std::vector<PackedFile>> readDataPackage(std::string_view package) {
    std::size_t at = 0;
    int lineNumber = 0;
    const auto fault = [&lineNumber](const std::string& what) {
        return engine::Failure{"line " + std::to_string(lineNumber) + ": " + what};
    };
    // The next line of the index, without its line end; false at the end of the bytes.
    const auto nextLine = [&](std::string_view& line) {
        const std::size_t end = package.find('\n', at);
        if (end == std::string_view::npos) {
            return false;
        }
        line = package.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        return true;
    };

    std::string_view line;
    if (!nextLine(line) || line != kFirstLine) {
        lineNumber = 1;
        return fault("not a data package (it does not begin with \"" + std::string(kFirstLine) +
                     "\")");
    }
    std::vector<PackedFile> files;
    std::vector<std::size_t> sizes;
    std::set<std::string, std::less<>> seen;
    while (true) {
        if (!nextLine(line)) {
            return engine::Failure{"the index ends without its \"end\" line"};
        }
        if (line.size() > kLongestLine) {
            return fault("longer than " + std::to_string(kLongestLine) + " bytes");
        }
        if (line == "end") {
            break;
        }
        if (files.size() == kMostFiles) {
            return fault("more than " + std::to_string(kMostFiles) + " files");
        }
        const std::size_t space = line.rfind(' ');
        if (space == std::string_view::npos) {
            return fault("not a path and a size");
        }
        const std::string_view path = line.substr(0, space);
        const std::string_view digits = line.substr(space + 1);
        for (const char c : path) {
            if (!isPathCharacter(c)) {
                return fault("the path holds a space or a byte that is not printable ASCII");
            }
        }
        if (!engine::FileLookup::isContainedRelative(std::string(path))) {
            return fault("the path \"" + std::string(path) + "\" leaves the resource tree");
        }
        if (!seen.emplace(path).second) {
            return fault("\"" + std::string(path) + "\" a second time");
        }
        std::size_t size = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), size);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
            return fault("the size \"" + std::string(digits) + "\" is not a whole number of bytes");
        }
        files.push_back({std::string(path), {}});
        sizes.push_back(size);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (sizes[i] > package.size() - at) {
            return engine::Failure{files[i].path + ": the package ends " +
                                   byteCount(sizes[i] - (package.size() - at)) +
                                   " before the file does"};
        }
        files[i].bytes = package.substr(at, sizes[i]);
        at += sizes[i];
    }
    if (at != package.size()) {
        return engine::Failure{byteCount(package.size() - at) + " after the last file"};
    }
    return files;
}

engine::Status writeFiles(const std::vector<PackedFile>& files, const std::filesystem::path& root) {
    for (const PackedFile& file : files) {
        const std::filesystem::path path = root / file.path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            return engine::Failure{path.parent_path().string() + ": " + error.message()};
        }
        // A fresh tree in the page's memory: nothing there to replace with care.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        out.close();
        if (!out) {
            return engine::Failure{path.string() + ": cannot be written"};
        }
    }
    return {};
}

engine::Status unpackDataPackage(std::string_view package, const std::filesystem::path& root) {
    const auto files = readDataPackage(package);
    if (!files) {
        return engine::Failure{files.error()};
    }
    return writeFiles(*files, root);
}

} // namespace web
