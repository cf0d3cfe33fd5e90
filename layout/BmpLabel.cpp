// Labels from layout records.
#include "layout/BmpLabel.hpp"

#include <cmath>
#include <limits>

namespace layout {

// Builds bitmap-font labels in two stages: the factory call takes font, text, alignment and line
// width, then createLabel() applies the record's geometry. Unusable numbers fall back instead of
// failing: alignment 7 gives left, width -5 gives 0.
engine::TextAlignment textAlignment(int alignment) {
    switch (alignment) {
    case 1:
        return engine::TextAlignment::Center;
    case 2:
        return engine::TextAlignment::Right;
    default:
        return engine::TextAlignment::Left;
    }
}

int maxLineWidth(const DEF_BMP_LABEL& def) {
    const float width = std::trunc(def.size.width);
    // Compared as floats: the largest int is not a float, the next power of two is.
    constexpr float kIntLimit = -static_cast<float>(std::numeric_limits<int>::min());
    // Written as a negated test so that NaN fails it too; casting NaN or 2147483648 to int would
    // be undefined. 120.9 gives 120, and 0.7 truncates to 0.
    if (!(width > 0.0f) || width >= kIntLimit) {
        return 0;
    }
    return static_cast<int>(width);
}

engine::Label* createLabelFromFont(const DEF_BMP_LABEL& def, std::string_view text) {
    return engine::Label::createWithBMFont(def.fontFile, text, textAlignment(def.alignment),
                                           maxLineWidth(def), engine::Vec2{});
}

engine::Label* createLabel(const DEF_BMP_LABEL& def, std::string_view text) {
    engine::Label* label = createLabelFromFont(def, text);
    if (label == nullptr) {
        return nullptr;
    }
    label->setContentSize(def.size);
    label->setAnchorPoint(def.anchor);
    label->setScale(def.scale);
    label->setPosition(def.position);
    return label;
}

} // namespace layout
