// Any bytes as the page's query (anyone can type an address): a refusal is one line of printable
// text of a bounded length, and what is taken keeps to the options' ranges.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/web/PageOptions.hpp"

namespace {

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s\n--- input ---\n%.*s\n", what, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    const auto options = web::parsePageOptions(query);
    if (!options) {
        const std::string& message = options.error();
        if (message.empty() || message.size() > 400) {
            fail("a refusal of no length or past its bound", query);
        }
        for (const char c : message) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) {
                fail("a raw control byte in a refusal", query);
            }
        }
        return 0;
    }
    if (options->seed && (*options->seed < 0 || *options->seed > 2147483647)) {
        fail("a seed out of range", query);
    }
    if (options->width.has_value() != options->height.has_value() ||
        (options->width && (*options->width < 1 || *options->height < 1))) {
        fail("a window of no size", query);
    }
    if (options->autoplay) {
        const drive::Script& script = *options->autoplay;
        if (script.answers.find_first_not_of("RW") != std::string::npos || script.think < 0.0 ||
            script.think > 86400.0) {
            fail("a script out of range", query);
        }
    }
    return 0;
}
