// What a page test sees beside the event lines, as one JSON object: the scores card's lines (none
// while it is down) and where the menu's buttons can be pressed now, in frame pixels (null where
// one cannot; no buttons off the menu): {"scores": ["Best games", ...], "menu": [[x, y], ...]};
// with the extras also the picture of their card that is up ("" for none) and whether the Enter
// cap is shown: "card": "help-touch.png", "enterHint": false.
#pragma once

#include <string>

namespace engine {
class SceneRunner;
}

namespace drive {
class Extras;
class HostCards;
} // namespace drive

namespace web {

// `extras`: null when they are off.
[[nodiscard]] std::string pageView(const engine::SceneRunner& runner, const drive::HostCards& cards,
                                   const drive::Extras* extras);

} // namespace web
