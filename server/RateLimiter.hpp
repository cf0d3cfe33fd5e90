// Token buckets by key (an address, a token's hash): a burst, then a steady rate. A refusal says
// how many seconds until the next request would pass, for a Retry-After header.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

struct RateRule {
    double burst = 30;     // requests at once
    double perMinute = 30; // refilled; 0 or less turns the rule off
};

class RateLimiter {
public:
    explicit RateLimiter(RateRule rule) : rule_(rule) {}

    // 0 when the request may pass (and is counted), else the seconds to wait.
    [[nodiscard]] int take(const std::string& key, std::int64_t nowMs);

private:
    struct Bucket {
        double level = 0;
        std::int64_t atMs = 0;
    };

    RateRule rule_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::int64_t sweptMs_ = 0;
};

} // namespace board
