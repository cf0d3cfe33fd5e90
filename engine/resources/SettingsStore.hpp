// Persistent string settings by key, kept in one small file. Saving replaces the file as a whole
// (write a temporary, sync, rename, sync the folder), so a crash leaves either the old file or
// the new one; a batch of keys is saved in one go.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Result.hpp"

namespace engine {

using SettingsMap = std::map<std::string, std::string, std::less<>>;

// The file text for the values: a header line, one escaped "key=value" line each, and "end", so a
// cut-off file is recognised. Any bytes round-trip.
[[nodiscard]] std::string formatSettings(const SettingsMap& values);
[[nodiscard]] Result<SettingsMap> parseSettings(std::string_view text);

class SettingsStore {
public:
    // A settings file is small: anything larger is not read (nor replaced).
    static constexpr std::size_t kLargestFile = 1024 * 1024;

    // Reads the file. A missing file is an empty store. A file whose text does not parse gives an
    // empty store and one warning in the log, and is moved aside to "<file>.corrupt" (then
    // ".corrupt.1", ".corrupt.2" ...; no damaged file is ever overwritten) so the player's data
    // can still be recovered. A file that exists but cannot be read (an I/O error, no
    // permission, too many open files) is left where it is: the store starts empty, says so in
    // readStatus() and one log line, and refuses every save (quietly, with a failure), so the
    // next launch reads it again. So is anything that is not a regular file (a folder, a FIFO,
    // a socket, a device: none is opened for reading in a way that could block) and a file
    // over kLargestFile. A symbolic link is followed: its target is read and replaced, and the
    // link stays.
    explicit SettingsStore(std::filesystem::path file);
    // Retries a save that failed; a failure is logged.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // <data home>/<appName>/settings.txt, the data home being $XDG_DATA_HOME when it is an
    // absolute path, else ~/.local/share.
    [[nodiscard]] static std::filesystem::path defaultPath(std::string_view appName);
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // A failure when the file existed but could not be read; saves are then refused.
    [[nodiscard]] const Status& readStatus() const { return read_; }

    [[nodiscard]] std::string getString(std::string_view key,
                                        std::string_view defaultValue = {}) const;
    // Changes the value and saves the file at once (callers expect a set to last) when anything
    // is unsaved. A failed save is logged and returned; the value stays in memory and the next
    // save retries it.
    Status setString(std::string_view key, std::string_view value);
    // Sets every pair, then saves once: the file holds all the new values or all the old ones,
    // whenever the process dies (a value and its digest, say).
    Status setStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> values);
    [[nodiscard]] bool hasUnsavedChanges() const { return unsaved_; }
    // While deferred, a set keeps its values in memory, unsaved, until saveUnsaved() or flush():
    // a frame loop saves after the frame is shown, so the disk's syncs are not the frame's.
    // Ending the deferral saves what waits.
    void setDeferred(bool deferred);
    [[nodiscard]] bool deferred() const { return deferred_; }
    // Saves when anything is unsaved, as a set does when not deferred (a failure is logged).
    Status saveUnsaved();

    // Writes every value to the file: a temporary of this save's own (a unique name beside
    // the file) is written and synced, renamed over the file, and the folder synced. On failure
    // the old file is left as it was, the temporary is removed and the values stay unsaved in
    // memory.
    Status flush();

    // Keeps a copy of the file as it is now under the first free "<file>.corrupt" name (set in
    // `aside`), for a file whose content the caller found wrong; the file stays in place.
    Status keepCopyAside(std::string& aside) const;

private:
    void load();
    // The path for messages, with the link's target when they differ.
    [[nodiscard]] std::string name() const;
    // Moves (or copies) the file to the first free "<file>.corrupt" name; a failure if not.
    [[nodiscard]] Status putAside(std::string& aside, bool move) const;
    // True when the value changed.
    bool put(std::string_view key, std::string_view value);

    std::filesystem::path path_;
    std::filesystem::path file_; // path_, or the end of its chain of links
    SettingsMap values_;
    Status read_;
    bool unsaved_ = false;
    bool deferred_ = false;
};

} // namespace engine
