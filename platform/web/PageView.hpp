// What a page test sees beside the event lines, as one JSON object: the scores card's lines (none
// while it is down) and where the menu's buttons can be pressed now, in frame pixels (null where
// one cannot; no buttons off the menu): {"scores": ["Best games", ...], "menu": [[x, y], ...]}.
#pragma once

#include <string>

namespace engine {
class SceneRunner;
}

namespace drive {
class HostCards;
}

namespace web {

[[nodiscard]] std::string pageView(const engine::SceneRunner& runner,
                                   const drive::HostCards& cards);

} // namespace web
