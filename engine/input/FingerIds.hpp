// Our ids for a touch screen's fingers, whatever the platform numbers them: a finger that goes
// down gets the smallest free id from 1 (0 is the mouse), keeps it while it is down, and the id is
// free again once it lifts, so several fingers at once each keep their own. The desktop window
// and the page both number their fingers so.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.hpp"

namespace engine {

class FingerIds {
public:
    struct Finger {
        std::int64_t platformId = 0;
        int id = 0;
        Vec2 point; // where it was last, for a cancel that ends it there
    };

    // The finger that goes down (a new one) or moves or lifts (its own); null for a finger that
    // moves or lifts without ever having gone down here.
    [[nodiscard]] Finger* finger(std::int64_t platformId, bool down) {
        const auto known =
            std::find_if(fingers_.begin(), fingers_.end(),
                         [platformId](const Finger& f) { return f.platformId == platformId; });
        if (known != fingers_.end()) {
            return &*known;
        }
        if (!down) {
            return nullptr;
        }
        int id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [id](const Finger& f) { return f.id == id; })) {
            ++id;
        }
        return &fingers_.emplace_back(Finger{platformId, id, {}});
    }
    // The id of finger(): -1 for a finger never seen going down.
    [[nodiscard]] int idOf(std::int64_t platformId, bool down) {
        const Finger* f = finger(platformId, down);
        return f != nullptr ? f->id : -1;
    }

    // The finger is up: its id goes back.
    void release(std::int64_t platformId) {
        std::erase_if(fingers_,
                      [platformId](const Finger& f) { return f.platformId == platformId; });
    }
    void clear() { fingers_.clear(); }

    [[nodiscard]] const std::vector<Finger>& down() const { return fingers_; }

private:
    std::vector<Finger> fingers_;
};

} // namespace engine
