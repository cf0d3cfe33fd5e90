// What the scores card shows of a day's board as the board answered it (GET /api/board).
#pragma once

#include <string>
#include <vector>

namespace drive {

// The top three and the player's own rank ("You: #12, 31 (Brave Otter)"); nothing when the answer
// does not read.
[[nodiscard]] std::vector<std::string> boardSummary(const std::string& answer);

} // namespace drive
