// Writing a file whole: every write and the close checked, and a regular file replaced only by
// a complete new one, so a full disk never leaves a cut file behind a report of success.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/Result.hpp"

namespace engine {

// Makes `bytes` the content of `file`. A regular file, or a name where nothing is yet, gets the
// bytes through a temporary of this write's own beside it, renamed over it once written (and,
// when `durable`, synced before and the folder after): a failure leaves the old file as it was
// and no temporary. Anything else (a device such as /dev/full or /dev/stdout, a pipe) is
// written as it is, never replaced. Failures name the file and the reason.
[[nodiscard]] Status writeWholeFile(const std::filesystem::path& file, std::string_view bytes,
                                    bool durable = true);

} // namespace engine
