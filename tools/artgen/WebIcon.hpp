// The icon a phone shows for the web page on its home screen: the game's apple on a green field,
// square and full-bleed (the launcher rounds it).
#pragma once

#include <filesystem>
#include <string>

namespace artgen {

// PNG bytes of the icon, `size` pixels a side.
[[nodiscard]] std::string webIconPng(int size);

// icon-192.png and icon-512.png into the folder.
void writeWebIcons(const std::filesystem::path& folder);

} // namespace artgen
