// The page's art comes in one data package per resource folder (a screen tier's pictures, sheets
// and cards, with the fonts), so a device downloads only its own. A package is a
// text index, then the files' bytes one after another in the index's order:
//
//     krodwell-data 1
//     1280X720_KT/bg.png 24156      a relative path in the resource tree and its size in bytes
//     fonts/fnt_white_40.fnt 16996
//     end
//     <the bytes of bg.png><the bytes of fnt_white_40.fnt>
//
// scripts/pack-web-data.py writes them at build time.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"

namespace web {

// The package of a resource folder: "krodwell-1280X720_KT.data".
[[nodiscard]] std::string dataPackageName(std::string_view folder);

struct PackedFile {
    std::string path;       // relative, inside the resource tree
    std::string_view bytes; // into the package's bytes
};

// The package's files; a damaged or cut package is refused with what is wrong, and where.
[[nodiscard]] engine::Result<std::vector<PackedFile>> readDataPackage(std::string_view package);

// Writes the files under `root`, making folders as needed; the first failure is named.
[[nodiscard]] engine::Status writeFiles(const std::vector<PackedFile>& files,
                                        const std::filesystem::path& root);

// Reads the package and writes its files under `root`.
[[nodiscard]] engine::Status unpackDataPackage(std::string_view package,
                                               const std::filesystem::path& root);

} // namespace web
