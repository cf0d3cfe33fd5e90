// The best-score store on a real settings file: first run, a good stored score, damaged digests,
// saving equal and higher scores, a non-number with its digest, a file that cannot be read or
// written, and a process killed while it saves a new best.
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/BuildSettings.hpp"
#include "app/Md5.hpp"
#include "engine/resources/SettingsStore.hpp"
#include "tests/app/GameAppFixture.hpp"

namespace {

namespace fs = std::filesystem;
using app::HostCall;
using app::scoreDigest;
using app::testing::TestGameApp;
using ::testing::HasSubstr;

// Drives loadUserData and saveUserData on a real settings file and compares three results:
// bestScore in memory, the contents of the file and the calls the host received. A test usually
// writes a file with store(), loads it, perhaps saves a score, and reads the file back with
// onDisk(). Where the file changes after the app has read it, setSettingsPath is called again so
// that the next load starts from the disk. The same reopening stands in for a new launch.
class ScoreStoreTest : public ::testing::Test {
protected:
    // Writes the settings file as an earlier run (or an editor) left it.
    void store(engine::SettingsMap values) const {
        // The temporary folder starts without the data folder that the settings path names.
        fs::create_directories(file().parent_path());
        // TempFolder writes relative to its own root, so the full path is cut down to
        // data/settings.txt first.
        t.folder.write(file().lexically_relative(t.folder.path()), engine::formatSettings(values));
    }
    [[nodiscard]] engine::SettingsMap onDisk() const {
        const engine::Result<engine::SettingsMap> parsed =
            engine::parseSettings(engine::testing::readText(file()));
        EXPECT_TRUE(parsed) << parsed.error();
        // A file that does not parse has already failed the test above; the empty map lets the
        // caller's comparison go on without touching a missing value.
        return parsed ? parsed.value() : engine::SettingsMap{};
    }
    [[nodiscard]] fs::file_time_type written() const { return fs::last_write_time(file()); }
    [[nodiscard]] fs::path file() const { return t.settingsFile(); }

    TestGameApp t;
};

TEST_F(ScoreStoreTest, DigestIsTheSaltedMd5InLowerCaseHex) {
    const std::string digest = scoreDigest("27");
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(digest, MD5("27").hexdigest()); // salted
    EXPECT_NE(digest, scoreDigest("28"));
}

// Players' settings files hold these digests: a change to how the salt and the text are joined
// would turn every stored best score into a damaged one. The values were worked out with md5sum
// over the default salt followed by the text, not with the code under test.
TEST_F(ScoreStoreTest, DigestsOfTheDefaultSaltMatchWhatPlayersFilesHold) {
#ifndef KRODWELL_DEFAULT_SCORE_SALT
    GTEST_SKIP() << "built with a salt of its own";
#endif
    EXPECT_EQ(scoreDigest("0"), "abe7650c6a65ffd441394ff3e2d06f6a");
    EXPECT_EQ(scoreDigest("27"), "e239b19add103f0270f77d230bfc0f69");

    // The digest is spelled out instead of computed, so this part fails if scoreDigest changes,
    // even though the app would still agree with itself.
    store({{"user_score", "27"}, {"user_score_hash", "e239b19add103f0270f77d230bfc0f69"}});
    const std::string text = engine::testing::readText(file());
    t.game->loadUserData();
    EXPECT_EQ(t.game->bestScore, "27");
    EXPECT_EQ(engine::testing::readText(file()), text);
}

TEST_F(ScoreStoreTest, FirstRunStoresZeroWithItsDigestAndSendsNothing) {
    t.game->loadUserData();
    EXPECT_EQ(t.game->bestScore, "0");
    EXPECT_EQ(t.game->getGlobalScore(), "0");
    // The whole map is compared, so any extra key in the file would fail the test as well.
    EXPECT_EQ(onDisk(),
              (engine::SettingsMap{{"user_score", "0"}, {"user_score_hash", scoreDigest("0")}}));
    EXPECT_TRUE(t.host->calls.empty());
}

TEST_F(ScoreStoreTest, AGoodStoredScoreIsKeptAndNothingIsRewritten) {
    store({{"user_score", "27"}, {"user_score_hash", scoreDigest("27")}});
    // Writing the same values again would leave the text equal; the file time is there to notice
    // such a write.
    const auto before = written();
    const std::string text = engine::testing::readText(file());
    t.game->loadUserData();
    EXPECT_EQ(t.game->bestScore, "27");
    EXPECT_EQ(engine::testing::readText(file()), text);
    EXPECT_EQ(written(), before);
}

TEST_F(ScoreStoreTest, AScoreWithoutItsOwnDigestBecomesZero) {
    std::string upper = scoreDigest("27");
    for (char& c : upper) {
        // toupper is undefined for negative values other than EOF, hence the step through unsigned
        // char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Most cases break the digest in one way each. The empty score is different: its digest
    // matches and it still becomes 0, so a matching digest is not enough by itself.
    const std::pair<const char*, engine::SettingsMap> cases[] = {
        {"digest of another text", {{"user_score", "27"}, {"user_score_hash", scoreDigest("28")}}},
        {"upper-case digest", {{"user_score", "27"}, {"user_score_hash", upper}}},
        {"no digest", {{"user_score", "27"}}},
        {"unsalted digest", {{"user_score", "27"}, {"user_score_hash", MD5("27").hexdigest()}}},
        {"empty score", {{"user_score", ""}, {"user_score_hash", scoreDigest("")}}},
    };
    for (const auto& [name, values] : cases) {
        SCOPED_TRACE(name);
        store(values);
        // Without this the app could go on with the values it read in the previous round.
        t.game->setSettingsPath(file()); // reopen the store on the new file
        t.game->loadUserData();
        EXPECT_EQ(t.game->bestScore, "0");
        EXPECT_EQ(onDisk(), (engine::SettingsMap{{"user_score", "0"},
                                                 {"user_score_hash", scoreDigest("0")}}));
    }
    EXPECT_TRUE(t.host->calls.empty());
}

TEST_F(ScoreStoreTest, AForgedScoreIsResetLoggedOnceAndItsFileKeptAside) {
    const std::string huge(100000, '9');
    // The last two scores carry their right digests and are refused all the same. The limit lies
    // between 11 characters, which -2147483648 has and which still loads, and the 12 digits used
    // here.
    const std::pair<const char*, engine::SettingsMap> cases[] = {
        {"digest of another text", {{"user_score", "27"}, {"user_score_hash", scoreDigest("28")}}},
        {"twelve digits with their digest",
         {{"user_score", "999999999999"}, {"user_score_hash", scoreDigest("999999999999")}}},
        {"a hundred thousand digits with their digest",
         {{"user_score", huge}, {"user_score_hash", scoreDigest(huge)}}},
    };
    for (const auto& [name, values] : cases) {
        SCOPED_TRACE(name);
        store(values);
        // Kept to compare with the .corrupt copy, which must hold the refused file byte for byte.
        const std::string forged = engine::testing::readText(file());
        t.game->setSettingsPath(file());
        ::testing::internal::CaptureStderr();
        t.game->loadUserData();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(t.game->bestScore, "0");
        EXPECT_EQ(onDisk(), (engine::SettingsMap{{"user_score", "0"},
                                                 {"user_score_hash", scoreDigest("0")}}));
        // Counting line ends counts messages: one for each refused file, however long its score
        // is.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_THAT(log, HasSubstr(file().string() + ": the best score does not match"));
        EXPECT_THAT(log, HasSubstr("kept as " + file().string() + ".corrupt"));
        EXPECT_EQ(engine::testing::readText(file().string() + ".corrupt"), forged);
        // Removed so that the next round has to make its own copy and cannot pass on this one.
        fs::remove(file().string() + ".corrupt");
    }
    // The longest text the game writes still counts.
    store({{"user_score", "-2147483648"}, {"user_score_hash", scoreDigest("-2147483648")}});
    t.game->setSettingsPath(file());
    t.game->loadUserData();
    EXPECT_EQ(t.game->bestScore, "-2147483648");
    EXPECT_TRUE(t.host->calls.empty());
}

TEST_F(ScoreStoreTest, OnlyAHigherScoreIsStoredAndSubmitted) {
    store({{"user_score", "27"}, {"user_score_hash", scoreDigest("27")}});
    t.game->loadUserData();
    const std::string text = engine::testing::readText(file());
    // None of these is above 27. That holds for " 27" whether the space is skipped, giving 27, or
    // the text is taken as no number; "abc" counts as 0.
    for (const char* notHigher : {"27", "26", "0", "-3", " 27", "abc"}) {
        t.game->saveUserData(notHigher);
    }
    EXPECT_EQ(engine::testing::readText(file()), text);
    EXPECT_TRUE(t.host->calls.empty());

    t.game->saveUserData("28");
    EXPECT_EQ(t.game->bestScore, "28");
    EXPECT_EQ(onDisk(),
              (engine::SettingsMap{{"user_score", "28"}, {"user_score_hash", scoreDigest("28")}}));
    EXPECT_EQ(t.host->calls, (std::vector<HostCall>{{"submitScore", "28"}}));

    // A fresh launch reads it back.
    t.game->setSettingsPath(file());
    // Cleared so that the 28 expected below can only come from the file.
    t.game->bestScore.clear();
    t.game->loadUserData();
    EXPECT_EQ(t.game->bestScore, "28");
}

TEST_F(ScoreStoreTest, SavingZeroOnAFreshInstallDoesNothing) {
    t.game->loadUserData();
    const std::string text = engine::testing::readText(file());
    // The load has already set the best to 0 and a save needs a strictly higher score, so a game
    // without points neither writes nor submits.
    t.game->saveUserData("0");
    EXPECT_EQ(engine::testing::readText(file()), text);
    EXPECT_TRUE(t.host->calls.empty());
}

TEST_F(ScoreStoreTest, ANonNumberWithItsDigestStaysAndCountsAsZero) {
    store({{"user_score", "abc"}, {"user_score_hash", scoreDigest("abc")}});
    t.game->loadUserData();
    EXPECT_EQ(t.game->bestScore, "abc");
    // The text passes the digest check and stays as it is, but compares as 0: saving 0 is not
    // higher and changes nothing, while 1 replaces it.
    t.game->saveUserData("0");
    EXPECT_EQ(t.game->bestScore, "abc");
    t.game->saveUserData("1");
    EXPECT_EQ(t.game->bestScore, "1");
    EXPECT_EQ(t.host->calls, (std::vector<HostCall>{{"submitScore", "1"}}));
}

TEST_F(ScoreStoreTest, AnOverflowingStoredScoreIsTheLargestNotUndefined) {
    // Eleven digits, so the text is short enough to load but too large for an int. It counts as
    // 2147483647, which is why saving that very number is not an improvement.
    store({{"user_score", "99999999999"}, {"user_score_hash", scoreDigest("99999999999")}});
    t.game->loadUserData();
    t.game->saveUserData("2147483647");
    EXPECT_EQ(t.game->bestScore, "99999999999");
    EXPECT_TRUE(t.host->calls.empty());
}

// Root reads every file: run as root (CI is), the case runs in a child that has given up root
// for the unprivileged "nobody", in a folder handed to it; the child's failures come back as text.
std::string asUnprivileged(const fs::path& folder, const std::function<std::string()>& body) {
    if (::geteuid() != 0) {
        return body();
    }
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        (void)::lchown(entry.path().c_str(), uid, gid);
    }
    if (::chown(folder.c_str(), uid, gid) != 0) {
        return "cannot hand the folder over";
    }
    int ends[2];
    if (::pipe(ends) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::string failures;
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
            ::geteuid() == 0) {
            failures = "root was not given up";
        } else {
            failures = body();
        }
        (void)!::write(ends[1], failures.data(), failures.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string failures;
    char buffer[512];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        failures.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        failures += "the child did not end well";
    }
    return failures;
}

TEST_F(ScoreStoreTest, AnUnreadableFileIsNeverWrittenOverAndTheBestStaysInMemory) {
    store({{"user_score", "40"}, {"user_score_hash", scoreDigest("40")}});
    const std::string text = engine::testing::readText(file());
    const std::string failures = asUnprivileged(t.folder.path(), [&]() -> std::string {
        fs::permissions(file(), fs::perms::none);
        t.game->setSettingsPath(file());
        ::testing::internal::CaptureStderr();
        t.game->loadUserData();
        t.game->saveUserData("41");
        const std::string log = ::testing::internal::GetCapturedStderr();
        fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
        std::string wrong;
        if (engine::testing::readText(file()) != text) {
            wrong += "the unread file was written over; ";
        }
        if (t.game->bestScore != "41") {
            wrong += "the best in memory is " + t.game->bestScore + "; ";
        }
        if (t.host->calls != std::vector<HostCall>{{"submitScore", "41"}}) {
            wrong += "other host calls; ";
        }
        // One line: the save is refused quietly.
        if (log.find("cannot be read") == std::string::npos ||
            std::count(log.begin(), log.end(), '\n') != 1) {
            wrong += "the log: " + log;
        }
        return wrong;
    });
    EXPECT_EQ(failures, "");
}

TEST_F(ScoreStoreTest, AFileThatCannotBeReadEvenByRootIsLeftAlone) {
    // A folder where the file should be: it opens but does not read, whoever runs the test.
    fs::create_directories(file() / "inside");
    t.game->setSettingsPath(file());
    ::testing::internal::CaptureStderr();
    t.game->loadUserData();
    t.game->saveUserData("3");
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The inner folder makes the outer one non-empty, so a file renamed onto it could not take its
    // place unnoticed.
    EXPECT_TRUE(fs::is_directory(file() / "inside"));
    EXPECT_EQ(t.game->bestScore, "3");
    EXPECT_EQ(t.host->calls, (std::vector<HostCall>{{"submitScore", "3"}}));
    EXPECT_THAT(log, HasSubstr("cannot be read"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    fs::remove_all(file());
    // Leaves the app with a usable settings path before it is closed.
    t.game->setSettingsPath(file());
}

TEST_F(ScoreStoreTest, AFailedSaveKeepsTheNewBestInMemoryAndSaysSoOnce) {
    t.game->loadUserData();
    // The store's folder becomes a file: the save's temporary cannot be made.
    t.game->setSettingsPath(t.folder.path() / "blocked" / "settings.txt");
    t.folder.write("blocked", "not a folder");
    ::testing::internal::CaptureStderr();
    // The load above left the best at 0, so 5 is higher. The failed write must hold back neither
    // the value in memory nor the submission.
    t.game->saveUserData("5");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.game->bestScore, "5");
    EXPECT_EQ(t.host->calls, (std::vector<HostCall>{{"submitScore", "5"}}));
    EXPECT_THAT(log, HasSubstr("cannot create"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    t.game->setSettingsPath(file()); // the blocked store's retry at close is its own business
}

// A child saves ever higher scores and reports each one; it is killed at once after the n-th
// report, so the kill falls inside the next save. The next launch must find a best score with
// its digest, never a reset.
TEST_F(ScoreStoreTest, AProcessKilledWhileSavingLeavesTheOldOrTheNewBest) {
    store({{"user_score", "5"}, {"user_score_hash", scoreDigest("5")}});
    // Each round kills the child after one more report. The file carries over between rounds, so a
    // later child starts from the best its predecessor left; its saves of lower scores change
    // nothing but are still reported.
    for (int reports = 1; reports <= 12; ++reports) {
        SCOPED_TRACE(reports);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            t.game->setSettingsPath(file());
            t.game->loadUserData();
            for (int score = 6;; ++score) {
                t.game->saveUserData(std::to_string(score));
                const char mark = 's';
                // The mark is sent after saveUserData returns, so every mark the parent reads
                // stands for a finished save. The child leaves this loop only by the kill or
                // through _exit, which runs no destructors, so its copy of the fixture does not
                // clean up the folder the parent still uses.
                if (::write(pipeEnds[1], &mark, 1) != 1) {
                    ::_exit(3);
                }
            }
        }
        ::close(pipeEnds[1]);
        // The parent has closed its own write end, so if the child dies early read returns 0 and
        // the loop ends instead of waiting for ever.
        char mark = 0;
        int seen = 0;
        while (seen < reports && ::read(pipeEnds[0], &mark, 1) == 1) {
            ++seen;
        }
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that nobody is writing any more when the file is read
        // below.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeEnds[0]);
        // False if the child ended by itself, in which case the round would not have tested a
        // kill.
        ASSERT_TRUE(WIFSIGNALED(status));

        t.game->setSettingsPath(file());
        t.game->bestScore.clear();
        t.game->loadUserData();
        const int best = std::stoi(t.game->bestScore);
        // Scores start at 6, so after 3 reports 6, 7 and 8 are saved and the best is at least 8.
        // It may be higher, because the child goes on saving until the signal arrives.
        EXPECT_GE(best, 5 + reports);
        const engine::SettingsMap values = onDisk();
        // The score and its digest must come from the same save; a file with one new and one old
        // value would fail here or be reset by the load.
        EXPECT_EQ(values.at("user_score"), t.game->bestScore);
        EXPECT_EQ(values.at("user_score_hash"), scoreDigest(t.game->bestScore));
    }
    EXPECT_TRUE(t.host->calls.empty()); // the children's submissions stayed in the children
}

} // namespace
