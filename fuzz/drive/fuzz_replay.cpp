// Any bytes as a replay file; whatever reads must write back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "drive/Replay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto replay = drive::parseReplay(bytes, "fuzz.replay");
    if (replay) {
        const auto again = drive::parseReplay(drive::formatReplay(*replay), "again.replay");
        if (!again || !(*again == *replay)) {
            std::abort();
        }
    } else if (replay.error().rfind("fuzz.replay", 0) != 0) {
        std::abort(); // every refusal names the file
    }
    return 0;
}
