// Shows a list of sprite frames on a sprite, each for the same time, and gives the sprite back
// the frame it showed before when the run ends or is stopped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.hpp"
#include "engine/resources/SpriteFrame.hpp"

namespace engine {

class FrameAnimation final : public Action {
public:
    FrameAnimation(std::vector<SpriteFrame> frames, float secondsPerFrame);
    [[nodiscard]] static std::unique_ptr<FrameAnimation> create(std::vector<SpriteFrame> frames,
                                                                float secondsPerFrame);
    // Frames by name from the application's sprite-frame cache; unknown names are logged and
    // left out.
    [[nodiscard]] static std::unique_ptr<FrameAnimation>
    createWithFrameNames(const std::vector<std::string>& names, float secondsPerFrame);

    [[nodiscard]] std::unique_ptr<Action> clone() const override;
    [[nodiscard]] double duration() const override;
    [[nodiscard]] std::size_t frameCount() const { return frames_.size(); }

private:
    void onStart() override;
    double onStep(double dt) override;
    void onStop() override;
    void show(std::size_t index);
    void restore();

    using Frames = std::vector<std::shared_ptr<const SpriteFrame>>;
    FrameAnimation(Frames frames, double perFrame);

    // Shared with the sprites that show them and with clones: showing one copies nothing.
    Frames frames_;
    double perFrame_;
    double elapsed_ = 0.0;
    std::size_t shown_ = 0;
    bool onSprite_ = false;
    std::shared_ptr<const SpriteFrame> original_;
};

} // namespace engine
