// Text substitution shared by the schema generator, the filling and the question display.
#pragma once

#include <string>

namespace puzzle {

// Replaces every occurrence of from, left to right; inserted text is never searched again.
// An empty from matches nowhere, so the text comes back unchanged.
[[nodiscard]] std::string ReplaceAll(std::string text, const std::string& from,
                                     const std::string& to);

} // namespace puzzle
