// The generated header spells every byte as an escape, so neither the salt nor the links show up
// as compiler flags, in compile_commands.json or in build logs.
#include "app/BuildSettings.hpp"

#include "app/Md5.hpp"
#include "krodwell/GeneratedBuildSettings.hpp"

namespace app {

namespace {
constexpr std::string_view salt(generated::scoreSalt, sizeof generated::scoreSalt - 1);
static_assert(salt.size() == 27);
} // namespace

std::string_view socialPageLink() {
    return {generated::socialPageLink, sizeof generated::socialPageLink - 1};
}

std::string_view storePageLink() {
    return {generated::storePageLink, sizeof generated::storePageLink - 1};
}

std::string scoreDigest(std::string_view scoreText) {
    std::string input(salt);
    input += scoreText;
    return MD5(input).hexdigest();
}

} // namespace app
