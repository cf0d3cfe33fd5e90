#pragma once
// What the option fuzzers ask of every refusal: one line of printable text of a bounded length.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzing {

[[noreturn]] inline void fail(const char* what, std::string_view input) {
    std::fprintf(stderr, "%s\n--- input ---\n%.*s\n", what, static_cast<int>(input.size()),
                 input.data());
    std::abort();
}

inline void checkRefusal(const std::string& message, std::string_view input) {
    if (message.empty() || message.size() > 400) {
        fail("a refusal of no length or past its bound", input);
    }
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            fail("a raw control byte in a refusal", input);
        }
    }
}

} // namespace fuzzing
