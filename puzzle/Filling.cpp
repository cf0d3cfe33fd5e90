// The draw loop of the filling. Its sequence of lrand48 calls is part of the game: a seeded
// game must replay draw for draw.
#include "puzzle/Filling.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace puzzle {

namespace {

[[gnu::always_inline]] inline std::optional<int> answerOf(double result) {
    // Converting NaN, infinities or out-of-range values to float or int is undefined; anything
    // this large is rejected by the magnitude test anyway.
    if (!(std::fabs(result) < 1.0e9)) {
        return std::nullopt;
    }
    const float x = static_cast<float>(result);
    const float magnitude = std::fabs(x);
    if (!(magnitude < 100.0f)) {
        return std::nullopt;
    }
    if (magnitude - static_cast<float>(static_cast<int>(magnitude)) != 0.0f) {
        return std::nullopt;
    }
    return static_cast<int>(x);
}

} // namespace

std::optional<int> answerValue(double result) {
    return answerOf(result);
}

namespace {

// acceptedValue's tests on an evaluation already made; inlined into the filling's loop, where
// it runs once an attempt.
[[gnu::always_inline]] inline std::optional<int>
acceptedEvaluation(const SchemaProgram& program, const SlotDraw& draw, const Evaluation& evaluation,
                   std::span<const int> excluded, bool limited, int centre,
                   std::int64_t tolerance) {
    if (evaluation.dividesByZero) {
        return std::nullopt;
    }
    const std::optional<int> value = answerOf(evaluation.value);
    if (!value) {
        return std::nullopt;
    }
    if (limited && !(centre - tolerance < *value && *value < centre + tolerance)) {
        return std::nullopt;
    }
    if (std::find(excluded.begin(), excluded.end(), *value) != excluded.end()) {
        return std::nullopt;
    }
    // Few attempts get this far, so the exact value costs next to nothing.
    const std::optional<Fraction> exact = program.exactValue(draw);
    if (!exact || !exact->isWhole()) {
        return std::nullopt;
    }
    return value;
}

constexpr std::size_t kLanes = SchemaProgram::kLanes;
constexpr std::size_t kDrawsPerAttempt = 22;

} // namespace

std::optional<int> acceptedValue(const SchemaProgram& program, const SlotDraw& draw,
                                 std::span<const int> excluded, bool limited, int centre,
                                 std::int64_t tolerance) {
    return acceptedEvaluation(program, draw, program.evaluate(draw), excluded, limited, centre,
                              tolerance);
}

Filling fill(const SchemaProgram& program, std::span<const int> excluded, bool limited, int centre,
             int tolerance) {
    Lrand48Draws draws;
    return fill(program, excluded, limited, centre, tolerance, draws);
}

Filling fill(const SchemaProgram& program, std::span<const int> excluded, bool limited, int centre,
             int tolerance, Lrand48Draws& draws) {
    // Wide enough that neither the growth nor centre +- tolerance can overflow.
    std::int64_t reach = tolerance;
    std::int64_t attempts = 0;
    int counter = 0;
    // Attempts are drawn and evaluated kLanes at a time, then tested one by one in their order.
    // When one is accepted the stream goes back to just after its draws, so the attempts drawn
    // beyond it were never made.
    std::array<SlotDraw, kLanes> batch{};
    std::array<std::uint64_t, kLanes> after{};
    std::array<Evaluation, kLanes> evaluations{};
    std::array<std::uint32_t, kDrawsPerAttempt> raw{};
    // Only the draws of the template's slots are worked out (digit 1, operator 1, ... digit n);
    // the slots above stay 0 and are never read.
    const std::size_t slots = std::min<std::size_t>(program.operandCount(), 11);
    const std::size_t wanted = 2 * slots - 1;
    for (;;) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            draws.nextBlock(raw, wanted);
            for (std::size_t slot = 1; slot <= slots; ++slot) {
                batch[lane].digit[slot] = static_cast<std::uint8_t>(raw[2 * slot - 2] % 10u);
                if (slot < slots) {
                    batch[lane].op[slot] = static_cast<std::uint8_t>(raw[2 * slot - 1] % 4u);
                }
            }
            after[lane] = draws.state();
        }
        program.evaluateLanes(batch, evaluations);
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            ++attempts;
            if (++counter > 1000) {
                reach += 10;
                counter = 0;
            }
            if (const std::optional<int> value = acceptedEvaluation(
                    program, batch[lane], evaluations[lane], excluded, limited, centre, reach)) {
                draws.setState(after[lane]);
                return {program.format(batch[lane]), *value, attempts};
            }
        }
    }
}

std::string setnumandop(std::string schema, std::vector<int> excluded, bool limited, int centre,
                        int tolerance) {
    return fill(SchemaProgram::compile(schema), excluded, limited, centre, tolerance).text;
}

} // namespace puzzle
