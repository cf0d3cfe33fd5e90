// Any bytes as the desktop host's arguments, split at NUL bytes (a launcher or a desktop entry
// passes them on): a refusal is one line of printable text of a bounded length, and what is
// taken keeps to the options' ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/Refusal.hpp"
#include "host/native/HostOptions.hpp"

using fuzzing::fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    for (std::size_t start = 0; start <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        args.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    const auto options = host::parseHostOptions(args);
    if (!options) {
        fuzzing::checkRefusal(options.error(), bytes);
        return 0;
    }
    if (options->seed && (*options->seed < 0 || *options->seed > 2147483647)) {
        fail("a seed out of range", bytes);
    }
    if (options->until && (*options->until <= 0.0 || *options->until > 86400.0)) {
        fail("an end time out of range", bytes);
    }
    return 0;
}
