// Tags name nodes and actions so that the game can find or stop them later.
#pragma once

namespace engine {

// The tag of a node or an action that was given none.
inline constexpr int kNoTag = -1;

} // namespace engine
