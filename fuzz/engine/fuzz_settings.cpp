// Any bytes as a settings file, and two round trips that must hold exactly: a parsed file written
// back parses to the same values, and the bytes stored as a key and a value read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/resources/SettingsStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const engine::Result<engine::SettingsMap> parsed = engine::parseSettings(bytes);
    if (parsed) {
        const engine::Result<engine::SettingsMap> again =
            engine::parseSettings(engine::formatSettings(parsed.value()));
        if (!again || again.value() != parsed.value()) {
            std::abort();
        }
    }
    const engine::SettingsMap stored{{bytes, bytes}, {"user_score", bytes}};
    const engine::Result<engine::SettingsMap> back =
        engine::parseSettings(engine::formatSettings(stored));
    if (!back || back.value() != stored) {
        std::abort();
    }
    return 0;
}
