// Whole-file writes: what is at the path decides. A regular file (or nothing, or a link to
// either) is replaced whole through a temporary of the write's own; a device, a FIFO or a socket
// is written as it is or refused, never replaced and never waited on; no temporary outlives a
// failure. Devices are reached through links inside the test's folder, so that a fault replaces
// a link, not the machine's device.
#include "engine/core/FileWrite.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/engine/ResourceFixtures.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t entries(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

void makeSocket(const fs::path& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, at.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

class FileWriteTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    fs::path file() const { return folder.path() / "out.txt"; }
};

TEST_F(FileWriteTest, ARegularFileOrNothingIsReplacedWholeThroughAnyLinks) {
    struct Case {
        const char* what;
        std::function<void()> make;
        fs::path written; // where the bytes must end
    };
    const fs::path target = folder.path() / "target.txt";
    const Case cases[] = {
        {"nothing yet", [] {}, file()},
        {"a regular file", [&] { folder.write("out.txt", "old bytes, longer than the new"); },
         file()},
        {"a link to a file",
         [&] {
             folder.write("target.txt", "old");
             fs::create_symlink("target.txt", file());
         },
         target},
        {"a link to nothing", [&] { fs::create_symlink("target.txt", file()); }, target},
        {"a chain of links",
         [&] {
             folder.write("target.txt", "old");
             fs::create_symlink("target.txt", folder.path() / "middle");
             fs::create_symlink("middle", file());
         },
         target},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const bool link = fs::is_symlink(fs::symlink_status(file()));
        const std::size_t before = entries(folder.path()) + (fs::exists(c.written) ? 0 : 1);
        for (const bool durable : {true, false}) {
            ASSERT_TRUE(writeWholeFile(file(), durable ? "new" : "newer", durable));
            EXPECT_EQ(readText(c.written), durable ? "new" : "newer");
        }
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(file())), link);
        EXPECT_EQ(entries(folder.path()), before); // no temporary left
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            fs::remove(entry.path());
        }
    }
}

TEST_F(FileWriteTest, ANewFileIsReadableByItsWriterWhateverTheMask) {
    const mode_t old = ::umask(0777);
    const Status written = writeWholeFile(file(), "bytes");
    ::umask(old);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::owner_all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readText(file()), "bytes");
    // An old file keeps its mode.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeWholeFile(file(), "again"));
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Each special kind, met directly and through a link: refused, it stays as it was; written in
// place, it gets the bytes or a failure at once (a FIFO nobody reads is never waited on).
TEST_F(FileWriteTest, WhatIsNoRegularFileIsWrittenInPlaceOrRefusedNeverReplaced) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* refused; // the failure when refused
        const char* inPlace; // the failure when written in place; empty for success
    };
    const Case cases[] = {
        {"a FIFO nobody reads",
         [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "(it is a FIFO, not a regular file; it is left alone)",
         "(it is a FIFO that nobody reads)"},
        {"a socket", makeSocket, "(it is a socket, not a regular file; it is left alone)",
         "(it is a socket that nobody reads)"},
        {"the full device", [](const fs::path& at) { fs::create_symlink("/dev/full", at); },
         "(it is a device, not a regular file; it is left alone)", "(No space left on device)"},
        {"the null device", [](const fs::path& at) { fs::create_symlink("/dev/null", at); },
         "(it is a device, not a regular file; it is left alone)", ""},
    };
    for (const Case& c : cases) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (throughLink ? " through a link" : ""));
            const fs::path special = folder.path() / "special";
            c.make(special);
            if (throughLink) {
                fs::create_symlink("special", file());
            } else {
                fs::rename(special, file());
            }
            const auto kind = fs::symlink_status(file()).type();
            const auto end = fs::status(file()).type();
            const Status refused = writeWholeFile(file(), "bytes", true, SpecialFile::Refuse);
            EXPECT_EQ(refused.error(), "cannot write " + file().string() + " " + c.refused);
            const Status inPlace = writeWholeFile(file(), "bytes");
            if (*c.inPlace == '\0') {
                EXPECT_TRUE(inPlace) << inPlace.error();
            } else {
                EXPECT_EQ(inPlace.error(), "cannot write " + file().string() + " " + c.inPlace);
            }
            EXPECT_EQ(fs::symlink_status(file()).type(), kind);
            EXPECT_EQ(fs::status(file()).type(), end);
            EXPECT_EQ(entries(folder.path()), throughLink ? 2U : 1U);
            for (const auto& entry : fs::directory_iterator(folder.path())) {
                fs::remove(entry.path());
            }
        }
    }
}

TEST_F(FileWriteTest, AFifoWithAReaderGetsEveryByte) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    const int reader = ::open(file().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(writeWholeFile(file(), "through the pipe"));
    char buffer[64] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 16);
    EXPECT_STREQ(buffer, "through the pipe");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file())));
}

TEST_F(FileWriteTest, FailuresNameTheFileAndLeaveNoTemporary) {
    fs::create_symlink("loop", folder.path() / "loop");
    fs::create_directory(folder.path() / "folder");
    const std::pair<fs::path, std::string> cases[] = {
        {folder.path() / "loop", "(a loop of symbolic links)"},
        {folder.path() / "folder", "(Is a directory)"},
        {folder.path() / "no" / "such" / "folder" / "file", "(No such file or directory)"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(writeWholeFile(path, "bytes").error(),
                  "cannot write " + path.string() + " " + reason);
    }
    EXPECT_EQ(entries(folder.path()), 2U);
}

TEST_F(FileWriteTest, AnOutputNotCommittedLeavesTheOldFileAndNoTemporary) {
    folder.write("out.txt", "old");
    {
        FileOutput out(file());
        ASSERT_TRUE(out.opened());
        EXPECT_TRUE(fs::exists(out.temporary()));
        ASSERT_TRUE(out.write("half of it"));
    }
    EXPECT_EQ(readText(file()), "old");
    EXPECT_EQ(entries(folder.path()), 1U);
}

TEST_F(FileWriteTest, TwoWritesOfOneFileAtOnceNeverMix) {
    FileOutput first(file());
    FileOutput second(file());
    ASSERT_TRUE(first.opened());
    ASSERT_TRUE(second.opened());
    EXPECT_NE(first.temporary(), second.temporary());
    ASSERT_TRUE(first.write("first"));
    ASSERT_TRUE(second.write("second"));
    ASSERT_TRUE(second.commit());
    EXPECT_EQ(readText(file()), "second");
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(readText(file()), "first");
    EXPECT_EQ(entries(folder.path()), 1U);
}

} // namespace
} // namespace engine
