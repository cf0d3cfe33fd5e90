// Sequences and endless repeats, carrying left-over time from part to part.
#include "engine/actions/CompositeActions.hpp"

#include <algorithm>
#include <limits>

namespace engine {

Sequence::Sequence(std::vector<std::unique_ptr<Action>> parts) {
    for (auto& part : parts) {
        if (part) {
            duration_ += part->duration();
            parts_.push_back(std::move(part));
        }
    }
}

std::unique_ptr<Sequence> Sequence::create(std::vector<std::unique_ptr<Action>> parts) {
    return std::make_unique<Sequence>(std::move(parts));
}

std::unique_ptr<Action> Sequence::clone() const {
    std::vector<std::unique_ptr<Action>> parts;
    parts.reserve(parts_.size());
    for (const auto& part : parts_) {
        parts.push_back(part->clone());
    }
    auto copy = std::make_unique<Sequence>(std::move(parts));
    copy->setTag(tag());
    return copy;
}

void Sequence::onStart() {
    current_ = 0;
    if (!parts_.empty()) {
        startPart(*parts_.front());
    }
}

double Sequence::onStep(double dt) {
    double left = dt;
    while (current_ < parts_.size()) {
        Action& part = *parts_[current_];
        left = part.step(left);
        if (!part.isDone()) {
            return 0.0;
        }
        if (++current_ == parts_.size()) {
            break;
        }
        if (cancelled()) {
            // Stopped at this moment: the instant parts that follow are due now and still run,
            // at the same moment (what is left of the step is unchanged).
            if (parts_[current_]->duration() > kTimeEpsilon) {
                return 0.0;
            }
        }
        startPart(*parts_[current_]);
    }
    finish();
    return left;
}

void Sequence::onStop() {
    if (current_ < parts_.size()) {
        parts_[current_]->stop();
    }
}

RepeatForever::RepeatForever(std::unique_ptr<Action> part) : part_(std::move(part)) {}

std::unique_ptr<RepeatForever> RepeatForever::create(std::unique_ptr<Action> part) {
    if (!part) {
        return nullptr;
    }
    return std::make_unique<RepeatForever>(std::move(part));
}

std::unique_ptr<Action> RepeatForever::clone() const {
    auto copy = std::make_unique<RepeatForever>(part_->clone());
    copy->setTag(tag());
    return copy;
}

double RepeatForever::duration() const {
    return std::numeric_limits<double>::infinity();
}

void RepeatForever::onStart() {
    startPart(*part_);
}

double RepeatForever::onStep(double dt) {
    double left = dt;
    for (;;) {
        const double before = left;
        left = part_->step(left);
        if (cancelled() || !part_->isDone()) {
            return 0.0;
        }
        startPart(*part_);
        // Runs that take (next to) no time would spin within one step: one a step is enough.
        if (left <= 0.0 || before - left < kTimeEpsilon) {
            return 0.0;
        }
    }
}

void RepeatForever::onStop() {
    part_->stop();
}

} // namespace engine
