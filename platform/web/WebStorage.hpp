// The page's data folder: IndexedDB behind emscripten's IDBFS, read in before the game starts and
// written back after every save. Where the browser keeps nothing (private mode, storage refused,
// a full quota) the game plays with defaults in memory, said in one log line. Entries whose
// timestamps IDBFS cannot compare are given sound ones before each read and write back.
#pragma once

#include <functional>
#include <string>

namespace web {

class WebStorage {
public:
    // The folder where the files live (kept or not).
    static constexpr const char* kFolder = "/krodwell";

    // Mounts the folder and reads it in; `ready` runs once, when the files are there.
    void open(std::function<void()> ready);
    // Writes the folder back; a failure (refused, undone, thrown or unanswered) is logged once.
    void save();
    [[nodiscard]] bool kept() const { return kept_; }
    // Runs `then` once every save asked for so far has ended (at once when none is under way).
    void afterSaves(std::function<void()> then);

    // From the page's script when reading in ends: whether it worked, and why not.
    void opened(bool kept, const std::string& reason);
    void saved(bool ok, const std::string& reason);

private:
    std::function<void()> ready_;
    std::function<void()> afterSaves_;
    bool kept_ = false;
    bool saving_ = false;
    bool again_ = false; // a save asked for while one was under way
    bool failureSaid_ = false;
};

} // namespace web
