// Any bytes as the page's query (anyone can type an address): a refusal is one line of printable
// text of a bounded length, and what is taken keeps to the options' ranges.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/Refusal.hpp"
#include "platform/web/PageOptions.hpp"

using fuzzing::fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    const auto options = web::parsePageOptions(query);
    if (!options) {
        fuzzing::checkRefusal(options.error(), query);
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
