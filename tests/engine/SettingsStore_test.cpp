// Settings: values surviving a reopen, damaged files giving defaults and one log line with every
// old file kept, unreadable files, files too large and anything but a regular file left alone,
// links written through, saves that fail without touching the old file, batches that a killed
// process never leaves half saved, and two processes saving at once.
#include "engine/resources/SettingsStore.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/ResourceFixtures.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::readText;

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

const SettingsMap awkward{
    {"user_score", "27"},
    {"", "empty key"},
    {"k=ey", "va=lue"},
    {"back\\slash", "\\x41"},
    {"lines", "a\nb\r\nc\td"},
    {std::string("nul\0key", 7), std::string("\0\x01\x7f", 3)},
    {"utf8 \xc3\xa9", "\xf0\x9f\x8d\x8e and bytes \xff\xfe"},
    {"empty", ""},
};

TEST(SettingsFormat, RoundTripsAnyBytes) {
    const Result<SettingsMap> parsed = parseSettings(formatSettings(awkward));
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value(), awkward);
    EXPECT_EQ(formatSettings({{"user_score", "27"}}), "krodwell settings 1\nuser_score=27\nend\n");
}

TEST(SettingsFormat, RefusesDamagedText) {
    const std::string good = formatSettings({{"a", "1"}, {"b", "2"}});
    const std::pair<std::string, const char*> cases[] = {
        {"", "not a settings file"},
        {"<?xml version=\"1.0\"?>", "not a settings file"},
        {good.substr(0, good.size() - 1), "cut off"},
        {good.substr(0, good.find("end")), "cut off"},
        {good.substr(0, good.find("b=")) + "b", "cut off"},
        {good + "x", "text after the end line"},
        {"krodwell settings 1\nnoequals\nend\n", "has no '='"},
        {"krodwell settings 1\na=\\x4\nend\n", "bad escape"},
        {"krodwell settings 1\na=\\q41\nend\n", "bad escape"},
        {"krodwell settings 1\na=\\xZZ\nend\n", "bad escape"},
        {"krodwell settings 1\na=tab\there\nend\n", "bare control"},
        {"krodwell settings 1\na=1\na=2\nend\n", "repeats a key"},
        {"krodwell settings 2\nend\n", "not a settings file"},
    };
    for (const auto& [text, expected] : cases) {
        const Result<SettingsMap> parsed = parseSettings(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_THAT(parsed.error(), HasSubstr(expected)) << text;
    }
}

class SettingsStoreTest : public ::testing::Test {
protected:
    fs::path file() const { return folder.path() / "data" / "settings.txt"; }

    testing::TempFolder folder;
};

TEST_F(SettingsStoreTest, ValuesSurviveAReopen) {
    {
        SettingsStore store(file()); // the folder does not exist yet
        EXPECT_EQ(store.getString("user_score"), "");
        EXPECT_EQ(store.getString("user_score", "none"), "none");
        for (const auto& [key, value] : awkward) {
            ASSERT_TRUE(store.setString(key, value));
        }
        EXPECT_FALSE(store.hasUnsavedChanges());
    }
    SettingsStore reopened(file());
    for (const auto& [key, value] : awkward) {
        EXPECT_EQ(reopened.getString(key, "default"), value);
    }
    EXPECT_EQ(reopened.getString("missing", "default"), "default");
    EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
}

// emscripten's libc starts with a mask of 0777: a new file must still be the game's to read.
TEST_F(SettingsStoreTest, ANewFileIsReadableAfterASaveUnderAnyMask) {
    fs::create_directories(file().parent_path()); // a folder made under that mask is nobody's
    const mode_t old = ::umask(0777);
    Status saved;
    {
        SettingsStore store(file());
        saved = store.setString("user_score", "31");
    }
    ::umask(old);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::owner_all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SettingsStore(file()).getString("user_score"), "31");
}

TEST_F(SettingsStoreTest, EachChangeIsSavedAtOnce) {
    SettingsStore store(file());
    ASSERT_TRUE(store.setString("user_score", "12"));
    EXPECT_EQ(SettingsStore(file()).getString("user_score"), "12");
    ASSERT_TRUE(store.setString("user_score", "13"));
    EXPECT_EQ(SettingsStore(file()).getString("user_score"), "13");

    fs::remove(file());
    EXPECT_TRUE(store.setString("user_score", "13")); // unchanged: nothing to write
    EXPECT_FALSE(fs::exists(file()));
    const Status saved = store.flush();
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(SettingsStore(file()).getString("user_score"), "13");
}

TEST_F(SettingsStoreTest, ADamagedFileGivesDefaultsOneLogLineAndIsKeptAside) {
    const std::string good = formatSettings({{"user_score", "27"}, {"user_score_hash", "ab"}});
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"cut off", good.substr(0, good.size() / 2)},
        {"no end line", good.substr(0, good.find("end"))},
        {"garbage", "\x89PNG\r\n\x1a\n binary"},
        {"other format", "<?xml version=\"1.0\"?><userDefaultRoot/>"},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        folder.write("data/settings.txt", content);
        ::testing::internal::CaptureStderr();
        {
            const SettingsStore store(file());
            EXPECT_EQ(store.getString("user_score", "default"), "default");
        }
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(log), 1) << log;
        EXPECT_THAT(log, HasSubstr("W/settings: " + file().string() + " is damaged"));
        EXPECT_THAT(log, HasSubstr(".corrupt"));
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(readText(file().string() + ".corrupt"), content);
        fs::remove(file().string() + ".corrupt");
    }
}

TEST_F(SettingsStoreTest, ASecondDamagedFileKeepsTheFirstOneAside) {
    const std::string damaged[] = {"first damage", "second damage", "third damage"};
    for (const std::string& content : damaged) {
        folder.write("data/settings.txt", content);
        ::testing::internal::CaptureStderr();
        const SettingsStore store(file());
        (void)::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(store.readStatus());
    }
    EXPECT_EQ(readText(file().string() + ".corrupt"), damaged[0]);
    EXPECT_EQ(readText(file().string() + ".corrupt.1"), damaged[1]);
    EXPECT_EQ(readText(file().string() + ".corrupt.2"), damaged[2]);
}

// Lowers the limit of open files so that no file can be opened, as when the process has run out.
class NoFreeFiles {
public:
    NoFreeFiles() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowest = ::dup(0);
        ::close(lowest);
        rlimit low = saved_;
        low.rlim_cur = static_cast<rlim_t>(lowest);
        ::setrlimit(RLIMIT_NOFILE, &low);
    }
    ~NoFreeFiles() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    NoFreeFiles(const NoFreeFiles&) = delete;
    NoFreeFiles& operator=(const NoFreeFiles&) = delete;

private:
    rlimit saved_{};
};

TEST_F(SettingsStoreTest, AnUnreadableFileIsLeftInPlaceAndNeverSavedOver) {
    {
        SettingsStore first(file());
        ASSERT_TRUE(first.setStrings({{"user_score", "27"}, {"user_score_hash", "ab"}}));
    }
    const std::string intact = readText(file());
    ::testing::internal::CaptureStderr();
    {
        std::optional<SettingsStore> store;
        {
            const NoFreeFiles exhausted;
            store.emplace(file());
        }
        EXPECT_FALSE(store->readStatus());
        EXPECT_THAT(store->readStatus().error(), HasSubstr("Too many open files"));
        EXPECT_EQ(store->getString("user_score", "default"), "default");
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(log), 1) << log;
        EXPECT_THAT(log, HasSubstr("E/settings: " + file().string() + " cannot be read"));

        // Files can be opened again, yet nothing is written over the unread file.
        ::testing::internal::CaptureStderr();
        const Status saved = store->setString("user_score", "0");
        EXPECT_FALSE(saved);
        EXPECT_THAT(saved.error(), HasSubstr("could not be read at launch"));
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(store->getString("user_score"), "0");
    } // nor when the store closes
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(readText(file()), intact);
    EXPECT_FALSE(fs::exists(file().string() + ".corrupt"));

    const SettingsStore restarted(file());
    EXPECT_TRUE(restarted.readStatus());
    EXPECT_EQ(restarted.getString("user_score"), "27");
    EXPECT_EQ(restarted.getString("user_score_hash"), "ab");
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileIsLoggedAndLeftAlone) {
    fs::create_directories(file());
    ::testing::internal::CaptureStderr();
    SettingsStore store(file());
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(log), 1) << log;
    EXPECT_THAT(log, HasSubstr("E/settings: " + file().string() + " cannot be read"));
    EXPECT_FALSE(store.readStatus());
    EXPECT_TRUE(fs::is_directory(file()));

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.setString("user_score", "5"));
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, ""); // reported once already
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(store.getString("user_score"), "5");
}

TEST_F(SettingsStoreTest, ABatchIsSavedOnce) {
    SettingsStore store(file());
    ASSERT_TRUE(store.setStrings({{"user_score", "27"}, {"user_score_hash", "ab"}}));
    EXPECT_FALSE(store.hasUnsavedChanges());
    const SettingsStore reread(file());
    EXPECT_EQ(reread.getString("user_score"), "27");
    EXPECT_EQ(reread.getString("user_score_hash"), "ab");

    fs::remove(file());
    EXPECT_TRUE(store.setStrings({{"user_score", "27"}})); // unchanged: nothing to write
    EXPECT_FALSE(fs::exists(file()));
}

// A deferred store writes nothing until it is told to, and then every pair at once; whatever
// way the wait ends, nothing set meanwhile is lost.
TEST_F(SettingsStoreTest, DeferredChangesWaitAndAreSavedTogetherHoweverTheWaitEnds) {
    const std::pair<const char*, std::function<void(std::unique_ptr<SettingsStore>&)>> ends[] = {
        {"saved", [](auto& store) { ASSERT_TRUE(store->saveUnsaved()); }},
        {"no longer deferred", [](auto& store) { store->setDeferred(false); }},
        {"store closed", [](auto& store) { store.reset(); }},
    };
    for (const auto& [how, end] : ends) {
        SCOPED_TRACE(how);
        fs::remove_all(file().parent_path());
        auto store = std::make_unique<SettingsStore>(file());
        ASSERT_TRUE(store->setString("user_score", "3"));
        store->setDeferred(true);
        ASSERT_TRUE(store->setStrings({{"user_score", "27"}, {"user_score_hash", "ab"}}));
        ASSERT_TRUE(store->setString("sound", "off"));
        EXPECT_TRUE(store->hasUnsavedChanges());
        EXPECT_EQ(store->getString("user_score"), "27");
        const SettingsStore before(file());
        EXPECT_EQ(before.getString("user_score"), "3");
        EXPECT_EQ(before.getString("sound", "none"), "none");

        end(store);
        EXPECT_TRUE(!store || !store->hasUnsavedChanges());
        const SettingsStore after(file());
        EXPECT_EQ(after.getString("user_score"), "27");
        EXPECT_EQ(after.getString("user_score_hash"), "ab");
        EXPECT_EQ(after.getString("sound"), "off");
    }
}

// The score in the file as it is now; empty while it cannot be read whole.
std::string savedScore(const fs::path& file) {
    const Result<SettingsMap> values = parseSettings(readText(file));
    if (!values || !values->contains("user_score")) {
        return {};
    }
    return values->at("user_score");
}

TEST_F(SettingsStoreTest, AKilledProcessNeverLeavesHalfABatch) {
    // A child saves pairs of equal values without pause. The parent watches the file and kills
    // the child as soon as it sees a new score, which is when a second save of the pair would
    // still be under way. The file must always hold a whole pair.
    {
        SettingsStore store(file());
        ASSERT_TRUE(store.setStrings({{"user_score", "0"}, {"user_score_hash", "0"}}));
    }
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const std::string before = savedScore(file());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore store(file());
            for (int n = 1;; ++n) {
                const std::string value = std::to_string(round * 100000 + n);
                if (!store.setStrings({{"user_score", value}, {"user_score_hash", value}})) {
                    ::_exit(3);
                }
            }
        }
        const int changes = 1 + round % 3;
        int seen = 0;
        std::string last = before;
        while (seen < changes && ::waitpid(child, nullptr, WNOHANG) == 0) {
            const std::string now = savedScore(file());
            if (!now.empty() && now != last) {
                last = now;
                ++seen;
            }
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));

        const SettingsStore after(file());
        ASSERT_TRUE(after.readStatus());
        EXPECT_FALSE(fs::exists(file().string() + ".corrupt"));
        EXPECT_NE(after.getString("user_score"), "");
        EXPECT_EQ(after.getString("user_score"), after.getString("user_score_hash"));
    }
}

TEST_F(SettingsStoreTest, AFailedSaveLeavesTheOldFileWholeAndIsRetried) {
    {
        SettingsStore store(file());
        ASSERT_TRUE(store.setString("user_score", "27"));
        const std::string before = readText(file());

        // With no file left to open the temporary cannot be made, even for root.
        ::testing::internal::CaptureStderr();
        Status failed;
        {
            const NoFreeFiles exhausted;
            failed = store.setString("user_score", "28");
        }
        const std::string log = ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error(), file().string() + " not saved: cannot create a temporary file "
                                                    "beside it (Too many open files)");
        EXPECT_THAT(log, HasSubstr("E/settings: " + failed.error()));
        EXPECT_EQ(readText(file()), before);
        EXPECT_EQ(SettingsStore(file()).getString("user_score"), "27");
        EXPECT_EQ(store.getString("user_score"), "28");
        EXPECT_TRUE(store.hasUnsavedChanges());
    } // closing retries the save
    EXPECT_EQ(SettingsStore(file()).getString("user_score"), "28");
    // Nothing is left beside the file.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file().parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"settings.txt"});
}

TEST_F(SettingsStoreTest, LeftOverOrOddTemporariesNeverBlockASave) {
    // What a killed save of another version or process may leave: a temporary by the old
    // fixed name, a folder or a link by that name, and one of the unique names.
    fs::create_directories(file().parent_path());
    folder.write("data/settings.txt.tmp.stale", "half a file");
    fs::create_directories(file().string() + ".tmp");
    fs::create_symlink("/nonexistent/elsewhere", file().string() + ".Ab12Cd.tmp");
    for (const char* value : {"1", "2"}) {
        SettingsStore store(file());
        const Status saved = store.setString("user_score", value);
        ASSERT_TRUE(saved) << saved.error();
        EXPECT_EQ(SettingsStore(file()).getString("user_score"), value);
    }
    EXPECT_TRUE(fs::is_directory(file().string() + ".tmp"));
    EXPECT_TRUE(fs::is_symlink(file().string() + ".Ab12Cd.tmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), {}), 4);
}

TEST_F(SettingsStoreTest, TwoProcessesSavingAtOnceNeverFailOrDamageTheFile) {
    {
        SettingsStore store(file());
        ASSERT_TRUE(store.setStrings({{"user_score", "0"}, {"user_score_hash", "0"}}));
    }
    constexpr int kSaves = 300;
    pid_t children[2] = {};
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            SettingsStore store(file());
            int failures = 0;
            for (int n = 1; n <= kSaves; ++n) {
                const std::string value = std::to_string(c * 100000 + n);
                failures +=
                    store.setStrings({{"user_score", value}, {"user_score_hash", value}}) ? 0 : 1;
            }
            ::_exit(failures == 0 ? 0 : 3);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    ::testing::internal::CaptureStderr();
    const SettingsStore after(file());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(after.readStatus());
    const std::string score = after.getString("user_score");
    EXPECT_TRUE(score == std::to_string(kSaves) || score == std::to_string(100000 + kSaves))
        << score;
    EXPECT_EQ(after.getString("user_score_hash"), score);
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), {}), 1)
        << "temporaries left behind";
}

TEST_F(SettingsStoreTest, ALinkedFileIsReadAndReplacedThroughItsLink) {
    const fs::path target = folder.path() / "elsewhere" / "real.txt";
    fs::create_directories(target.parent_path());
    fs::create_directories(file().parent_path());
    fs::create_symlink(fs::path("..") / "elsewhere" / "real.txt", file());
    {
        SettingsStore store(file()); // the target does not exist yet
        ASSERT_TRUE(store.readStatus());
        ASSERT_TRUE(store.setString("user_score", "12"));
    }
    {
        SettingsStore store(file());
        EXPECT_EQ(store.getString("user_score"), "12");
        ASSERT_TRUE(store.setString("user_score", "13"));
    }
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(SettingsStore(target).getString("user_score"), "13");
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), {}), 1);
}

TEST_F(SettingsStoreTest, WhatIsNoRegularFileIsNeverReadMovedOrReplaced) {
    fs::create_directories(file().parent_path());
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* kind;
    };
    const Case cases[] = {
        {"a FIFO without a writer", [this] { ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0); },
         "a FIFO"},
        {"a socket",
         [this] {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, file().c_str(), sizeof address.sun_path - 1);
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         "a socket"},
        {"a link to a device", [this] { fs::create_symlink("/dev/zero", file()); }, "a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const auto kindBefore = fs::symlink_status(file()).type();
        ::testing::internal::CaptureStderr();
        {
            SettingsStore store(file());
            EXPECT_FALSE(store.readStatus());
            EXPECT_THAT(store.readStatus().error(),
                        HasSubstr(std::string("it is ") + c.kind + ", not a regular file"));
            EXPECT_FALSE(store.setString("user_score", "5"));
            EXPECT_EQ(store.getString("user_score"), "5"); // the game plays on in memory
        }
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(log), 1) << log;
        EXPECT_EQ(fs::symlink_status(file()).type(), kindBefore);
        EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), {}), 1);
        fs::remove(file());
    }
}

TEST_F(SettingsStoreTest, AFileTooLargeForSettingsIsLeftInPlace) {
    const std::string large = formatSettings({{"user_score", std::string(1 << 20, '7')}});
    folder.write("data/settings.txt", large);
    ::testing::internal::CaptureStderr();
    {
        SettingsStore store(file());
        EXPECT_FALSE(store.readStatus());
        EXPECT_THAT(store.readStatus().error(), HasSubstr("larger than 1024 KiB"));
        EXPECT_FALSE(store.setString("user_score", "1"));
    }
    EXPECT_EQ(lineCount(::testing::internal::GetCapturedStderr()), 1);
    EXPECT_EQ(fs::file_size(file()), large.size());
    EXPECT_FALSE(fs::exists(file().string() + ".corrupt"));
}

TEST_F(SettingsStoreTest, ACopyKeptAsideLeavesTheFileInPlace) {
    {
        SettingsStore store(file());
        ASSERT_TRUE(store.setString("user_score", "27"));
    }
    const std::string before = readText(file());
    SettingsStore store(file());
    for (const char* expected : {".corrupt", ".corrupt.1"}) {
        std::string aside;
        ASSERT_TRUE(store.keepCopyAside(aside));
        EXPECT_EQ(aside, file().string() + expected);
        EXPECT_EQ(readText(aside), before);
    }
    ASSERT_TRUE(store.setString("user_score", "0"));
    EXPECT_EQ(readText(file().string() + ".corrupt"), before);
}

TEST_F(SettingsStoreTest, AFileInPlaceOfTheFolderFailsTheSave) {
    folder.write("data", "not a folder");
    ::testing::internal::CaptureStderr();
    {
        SettingsStore store(file());
        EXPECT_FALSE(store.setString("user_score", "1"));
        const Status saved = store.flush();
        ASSERT_FALSE(saved);
        EXPECT_THAT(saved.error(), HasSubstr(file().string() + " not saved: cannot create " +
                                             (folder.path() / "data").string()));
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("E/settings: " + file().string() + " not saved: cannot create"));
    EXPECT_EQ(readText(folder.path() / "data"), "not a folder");
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsStorePath, LivesUnderTheUsersDataFolder) {
    const ScopedEnv home("HOME", "/home/player");
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/krodwell/settings.txt"},
        {nullptr, "/home/player/.local/share/krodwell/settings.txt"},
        {"", "/home/player/.local/share/krodwell/settings.txt"},
        {"relative/xdg", "/home/player/.local/share/krodwell/settings.txt"},
    };
    for (const Case& c : cases) {
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(SettingsStore::defaultPath("krodwell"), fs::path(c.expected));
    }
}

} // namespace
} // namespace engine
