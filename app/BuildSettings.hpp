// Values fixed when the game is built: the two links of the main menu and the best score's
// digest. The salt itself stays inside the one file that digests, never in a public header.
#pragma once

#include <string>
#include <string_view>

namespace app {

// The game's page on a social network (the like button).
[[nodiscard]] std::string_view socialPageLink();
// The game's page in the application store, where players rate and comment.
[[nodiscard]] std::string_view storePageLink();

// The stored digest of a score text: MD5 of the salt and the text, in lower-case hex.
[[nodiscard]] std::string scoreDigest(std::string_view scoreText);

} // namespace app
