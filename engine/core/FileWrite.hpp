// Writing a file whole: every write and the close checked, and a regular file replaced only by
// a complete new one, so a full disk never leaves a cut file behind a report of success. Nothing
// but a regular file (or nothing) is ever replaced: a device, a FIFO or a socket at the path is
// written as it is or refused, and never opened in a way that could block.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace engine {

// What becomes of a path that is a device, a FIFO or a socket (or a link to one).
enum class SpecialFile {
    WriteInPlace, // a tool's output the user named (/dev/stdout, a pipe): written as it is
    Refuse,       // the game's own files: left alone, with a failure saying what is there
};

// The names of this writer's temporaries: "<file>.XXXXXX.part", XXXXXX from mkostemps.
inline constexpr std::string_view kTemporarySuffix = ".part";

// One file being written. A regular file, or a name where nothing is yet, gets the bytes through
// a temporary of its own (a unique name beside the file, at the end of any chain of symbolic
// links, so the link stays), renamed over it by commit(); a temporary not committed is removed
// when the output goes, whatever failed. Failures name the file and the reason.
class FileOutput {
public:
    explicit FileOutput(std::filesystem::path file,
                        SpecialFile special = SpecialFile::WriteInPlace);
    ~FileOutput();
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    // A failure when nothing can be written (the output is then refused whole).
    [[nodiscard]] const Status& opened() const { return opened_; }
    [[nodiscard]] const std::string& temporary() const { return temporary_; }

    Status write(std::string_view bytes);
    // Closes the output and, for a regular file, renames the temporary over it (when `durable`,
    // synced before and the folder after). The first failure of any write is reported here too.
    Status commit(bool durable = true);

private:
    Status fail(int error);
    void discard();

    std::filesystem::path file_;   // as given, for messages
    std::filesystem::path target_; // file_, or the end of its chain of links
    std::string temporary_;        // empty when written in place
    Status opened_;
    Status failed_;
    int fd_ = -1;
};

// Makes `bytes` the content of `file` through a FileOutput.
[[nodiscard]] Status writeWholeFile(const std::filesystem::path& file, std::string_view bytes,
                                    bool durable = true,
                                    SpecialFile special = SpecialFile::WriteInPlace);

} // namespace engine
