// The host activity's five services as the game sees them. The JNI host is the real one; the
// recording host stands in where there is no JVM (the simulator, tests). Fire and forget: no call
// reports anything back.
#pragma once

#include <string_view>

namespace app {

class Host {
public:
    virtual ~Host() = default;
    virtual void showLeaderBoard() = 0;
    virtual void submitScore(std::string_view score) = 0;
    virtual void showURL(std::string_view link) = 0;
    virtual void openShare(std::string_view text) = 0;
    virtual void showAd() = 0;
};

} // namespace app
