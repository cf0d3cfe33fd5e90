// Buckets fill at the rule's rate up to its burst; full ones are forgotten now and then, so the
// map holds only the keys of the last few minutes.
#include "server/RateLimiter.hpp"

#include <algorithm>
#include <cmath>

namespace board {

int RateLimiter::take(const std::string& key, std::int64_t nowMs) {
    if (rule_.perMinute <= 0) {
        return 0;
    }
    const double perMs = rule_.perMinute / 60000.0;
    const std::lock_guard lock(mutex_);
    if (nowMs - sweptMs_ > 60'000) {
        std::erase_if(buckets_, [&](const auto& item) {
            return item.second.level + static_cast<double>(nowMs - item.second.atMs) * perMs >=
                   rule_.burst;
        });
        sweptMs_ = nowMs;
    }
    auto [it, added] = buckets_.try_emplace(key, Bucket{rule_.burst, nowMs});
    Bucket& b = it->second;
    b.level =
        std::min(rule_.burst,
                 b.level + static_cast<double>(std::max<std::int64_t>(0, nowMs - b.atMs)) * perMs);
    b.atMs = std::max(b.atMs, nowMs);
    if (b.level >= 1.0) {
        b.level -= 1.0;
        return 0;
    }
    return std::max(1, static_cast<int>(std::ceil((1.0 - b.level) / perMs / 1000.0)));
}

} // namespace board
