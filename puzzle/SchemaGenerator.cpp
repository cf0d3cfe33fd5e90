// Letter-form shapes ("a(bc)") get their operator slots by rescanning for adjacent operands and
// their operand slots by substitution, letter by letter.
#include "puzzle/SchemaGenerator.hpp"

#include "puzzle/ReplaceAll.hpp"
#include "puzzle/SlotName.hpp"

#include <algorithm>
#include <string_view>

namespace puzzle {
namespace {

// Turns strings of operand letters into bracketed templates. generateSchema takes the first two to
// nine letters, and generateSchema1 puts a pair round each window of a given width, then recurses
// into that window. Each shape goes through insertOperators and then numberOperands, in that
// order: once letters have become "a1", "a2", their neighbours are digits and no adjacent operands
// are found.
constexpr std::string_view kLetters = "abcdefghi";

bool isLetter(char c) {
    return c >= 'a' && c <= 'i';
}

// Puts "o1", "o2", ... between every operand or ")" and the operand or "(" that follows it.
std::string insertOperators(std::string shape) {
    int number = 1;
    for (;;) {
        // Each pass starts again at the front, so slots are numbered from the left: "a(bc)"
        // becomes "ao1(bc)", then "ao1(bo2c)".
        std::string::size_type pos = 1;
        while (pos < shape.size() && !((isLetter(shape[pos - 1]) || shape[pos - 1] == ')') &&
                                       (isLetter(shape[pos]) || shape[pos] == '('))) {
            ++pos;
        }
        if (pos >= shape.size()) {
            return shape;
        }
        shape.insert(pos, slotName('o', number));
        ++number;
    }
}

std::string numberOperands(std::string shape) {
    // The letter "a" must go first. Replaced after "b", it would also hit the "a" of the new "a2".
    for (std::size_t k = 0; k < kLetters.size(); ++k) {
        shape = ReplaceAll(std::move(shape), std::string(1, kLetters[k]),
                           slotName('a', static_cast<int>(k) + 1));
    }
    return shape;
}

} // namespace

void SchemaGenerator::generateSchema() {
    generatedSchemas.clear();
    for (int n = 2; n <= 9; ++n) {
        const std::string letters(kLetters.substr(0, static_cast<std::size_t>(n)));
        for (int width = n; width >= 2; --width) {
            generateSchema1(letters, width, "", "", n - 2);
        }
    }
}

void SchemaGenerator::generateSchema1(std::string letters, int width, std::string prefix,
                                      std::string suffix, int category) {
    if (width < 0) {
        return;
    }
    const auto w = static_cast<std::size_t>(width);
    // Adding w to p, rather than subtracting it from the size, avoids unsigned wrap-around when
    // the window is wider than the letters.
    for (std::size_t p = 0; p + w <= letters.size(); ++p) {
        const std::string inner = letters.substr(p, w);
        const std::string shape =
            prefix + letters.substr(0, p) + "(" + inner + ")" + letters.substr(p + w) + suffix;

        // The recursion wraps its pair just inside the one placed here.
        const std::string::size_type open = shape.find("(" + inner + ")");
        // For "a(bcd)" the prefix is "a(" and the suffix ")", so the next level can build
        // "a((bc)d)".
        const std::string innerPrefix = shape.substr(0, open + 1);
        const std::string innerSuffix = shape.substr(open + 1 + inner.size());

        std::string schema = numberOperands(insertOperators(shape));
        if (std::find(generatedSchemas.begin(), generatedSchemas.end(), schema) ==
            generatedSchemas.end()) {
            generatedSchemas.push_back(std::move(schema));
        }
        // Two letters end the recursion, since a narrower pair would hold a single operand.
        if (inner.size() >= 3) {
            generateSchema1(inner, width - 1, innerPrefix, innerSuffix, category);
        }
    }
}

} // namespace puzzle
