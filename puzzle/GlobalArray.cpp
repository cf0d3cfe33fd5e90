// The catalogue is derived at start from the bracket-chain rule rather than held as a literal
// table: a chain is either a plain bracketed run or a bracketed run holding one narrower chain.
#include "puzzle/GlobalArray.hpp"

#include "puzzle/SlotName.hpp"

#include <algorithm>

namespace puzzle {
namespace {

std::string operand(int k) {
    return slotName('a', k);
}
std::string op(int k) {
    return slotName('o', k);
}

// Operand slots s..e joined by their operator slots; empty when s > e.
std::string plain(int s, int e) {
    std::string out;
    for (int k = s; k <= e; ++k) {
        if (k > s) {
            out += op(k - 1);
        }
        out += operand(k);
    }
    return out;
}

// Appended, like slotName, to keep GCC 12's false -Wrestrict warnings out of the build.
std::string bracketed(const std::string& inner) {
    std::string out(1, '(');
    out += inner;
    out += ')';
    return out;
}

std::vector<std::string> placements(int s, int e, int width);

// Chains whose outermost pair encloses exactly s..e: nothing inside first, then one narrower
// chain inside.
std::vector<std::string> blocks(int s, int e) {
    std::vector<std::string> out{bracketed(plain(s, e))};
    if (e - s + 1 >= 3) {
        for (const std::string& inner : placements(s, e, e - s)) {
            out.push_back(bracketed(inner));
        }
    }
    return out;
}

// One chain of outer width `width` placed in the otherwise plain run s..e, leftmost first.
std::vector<std::string> placements(int s, int e, int width) {
    std::vector<std::string> out;
    for (int p = s; p <= e - width + 1; ++p) {
        const int last = p + width - 1;
        for (const std::string& block : blocks(p, last)) {
            std::string text = plain(s, p - 1);
            if (p > s) {
                text += op(p - 1);
            }
            text += block;
            if (last < e) {
                text += op(last);
            }
            text += plain(last + 1, e);
            out.push_back(std::move(text));
        }
    }
    return out;
}

} // namespace

void GlobalArray::initArrays() {
    schema_levelpass.assign(kCategoryCount, std::vector<int>(kGroupCount, 10));
    for (int category = 0; category < kCategoryCount; ++category) {
        const int pass = category == 0 ? 5 : category <= 3 ? 4 : 3;
        for (int group = 0; group <= category; ++group) {
            schema_levelpass[category][group] = pass;
        }
    }

    schema_ques.assign(kCategoryCount, {});
    schema_brack_count.assign(kCategoryCount, {});
    for (int category = 0; category < kCategoryCount; ++category) {
        const int n = category + 2;
        std::vector<std::string> templates = blocks(1, n);
        for (int width = n - 1; width >= 2; --width) {
            std::vector<std::string> placed = placements(1, n, width);
            templates.insert(templates.end(), placed.begin(), placed.end());
        }
        for (std::string& text : templates) {
            const auto brackets = std::count_if(text.begin(), text.end(),
                                                [](char c) { return c == '(' || c == ')'; });
            schema_brack_count[category].push_back(static_cast<int>(brackets));
            schema_ques[category].push_back(std::move(text));
        }
    }
}

std::vector<std::vector<std::string>> GlobalArray::get_schema_ques() const {
    return schema_ques;
}

std::vector<std::vector<int>> GlobalArray::get_schema_brack_count() const {
    return schema_brack_count;
}

std::vector<std::vector<int>> GlobalArray::get_schema_levelpass() const {
    return schema_levelpass;
}

} // namespace puzzle
