// Our ids for a touch screen's fingers: the browser numbers its touches as it likes; the game gets
// the smallest free id from 1 when a finger goes down (0 is the mouse), and the id is free again
// once that finger is up, so several fingers at once each keep their own.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace web {

class TouchIds {
public:
    // The id of a finger that goes down (a new one) or moves or lifts (its own); -1 for a finger
    // that moves or lifts without ever having gone down here.
    [[nodiscard]] int idOf(long browserId, bool down) {
        const auto known = std::find_if(
            ids_.begin(), ids_.end(), [browserId](const auto& f) { return f.first == browserId; });
        if (known != ids_.end()) {
            return known->second;
        }
        if (!down) {
            return -1;
        }
        int id = 1;
        while (
            std::any_of(ids_.begin(), ids_.end(), [id](const auto& f) { return f.second == id; })) {
            ++id;
        }
        ids_.emplace_back(browserId, id);
        return id;
    }

    // The finger is up: its id goes back.
    void release(long browserId) {
        std::erase_if(ids_, [browserId](const auto& f) { return f.first == browserId; });
    }

    [[nodiscard]] std::size_t down() const { return ids_.size(); }

private:
    std::vector<std::pair<long, int>> ids_; // the browser's id and ours
};

} // namespace web
