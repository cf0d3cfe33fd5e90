// Bitmap-font labels made from a DEF_BMP_LABEL.
#pragma once

#include <string_view>

#include "engine/nodes/Label.hpp"
#include "layout/LayoutRecords.hpp"

namespace layout {

// 1 centre, 2 right, anything else left.
[[nodiscard]] engine::TextAlignment textAlignment(int alignment);
// The size's width truncated toward zero; 0 (no wrapping) for a width that is not a positive
// number an int can hold.
[[nodiscard]] int maxLineWidth(const DEF_BMP_LABEL& def);

// The label as the font factory makes it: the record's font, alignment and line width, the
// text, no image offset; nothing else applied. Null only when allocation fails.
[[nodiscard]] engine::Label* createLabelFromFont(const DEF_BMP_LABEL& def, std::string_view text);
// The same, then the content size, anchor, scale and position of the record, in that order.
[[nodiscard]] engine::Label* createLabel(const DEF_BMP_LABEL& def, std::string_view text);

} // namespace layout
