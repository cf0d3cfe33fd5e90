// The draw loop of the filling. Its sequence of lrand48 calls is part of the game: a seeded
// game must replay draw for draw.
#include "puzzle/Filling.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace puzzle {

std::optional<int> answerValue(double result) {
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

std::optional<int> acceptedValue(const SchemaProgram& program, const SlotDraw& draw,
                                 std::span<const int> excluded, bool limited, int centre,
                                 std::int64_t tolerance) {
    const Evaluation evaluation = program.evaluate(draw);
    if (evaluation.dividesByZero) {
        return std::nullopt;
    }
    const std::optional<int> value = answerValue(evaluation.value);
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
    SlotDraw draw;
    for (;;) {
        ++attempts;
        if (++counter > 1000) {
            reach += 10;
            counter = 0;
        }
        for (std::size_t slot = 1; slot <= 11; ++slot) {
            draw.digit[slot] = static_cast<std::uint8_t>(draws.next() % 10);
            draw.op[slot] = static_cast<std::uint8_t>(draws.next() % 4);
        }
        if (const std::optional<int> value =
                acceptedValue(program, draw, excluded, limited, centre, reach)) {
            return {program.format(draw), *value, attempts};
        }
    }
}

std::string setnumandop(std::string schema, std::vector<int> excluded, bool limited, int centre,
                        int tolerance) {
    return fill(SchemaProgram::compile(schema), excluded, limited, centre, tolerance).text;
}

} // namespace puzzle
