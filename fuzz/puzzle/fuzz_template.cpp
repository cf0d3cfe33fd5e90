// libFuzzer target of template compilation and the compiled evaluator: the input is a template
// text, a newline, then the draws. Whatever compiles must format to a text on which
// calculator::calculate succeeds and agrees with the compiled value bit for bit.
#include "calc/calculator.hpp"
#include "puzzle/SchemaProgram.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view schema = input.substr(0, split);
    const std::string_view draws =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);

    puzzle::SlotDraw draw;
    for (std::size_t slot = 1; slot <= 11; ++slot) {
        const std::size_t at = 2 * (slot - 1);
        draw.digit[slot] = at < draws.size() ? static_cast<std::uint8_t>(draws[at]) % 10 : 0;
        draw.op[slot] = at + 1 < draws.size() ? static_cast<std::uint8_t>(draws[at + 1]) % 4 : 0;
    }

    try {
        const puzzle::SchemaProgram program = puzzle::SchemaProgram::compile(schema);
        const double fast = program.evaluate(draw);
        const double slow = calculator::calculate(program.format(draw).c_str(), nullptr);
        const bool same = std::isnan(fast) ? std::isnan(slow)
                                           : std::bit_cast<std::uint64_t>(fast) ==
                                                 std::bit_cast<std::uint64_t>(slow);
        if (!same) {
            std::abort();
        }
    } catch (const std::invalid_argument&) {
        // Not a template: rejected with a message, as it should be.
    }
    return 0;
}
