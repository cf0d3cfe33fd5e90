// The page's data packages: what a package holds, and every way a damaged one is refused.
#include "platform/web/DataPackage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/resources/FileLookup.hpp"
#include "tests/engine/ResourceFixtures.hpp"

namespace web {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A package as scripts/pack-web-data.py writes one.
std::string package(const Files& files) {
    std::string index = "krodwell-data 1\n";
    std::string bytes;
    for (const auto& [path, content] : files) {
        index += path + " " + std::to_string(content.size()) + "\n";
        bytes += content;
    }
    return index + "end\n" + bytes;
}

// Bytes that look like the index's own lines, and a file of none.
const Files kFiles = {
    {"1280X720_KT/bg.png", std::string("\x89PNG\r\n\x1a\n\0\n", 11)},
    {"fonts/fnt_white_40.fnt", "end\nkrodwell-data 1\n"},
    {"sounds/empty.wav", ""},
    {"top.txt", "x"},
};

TEST(DataPackage, IsNamedAfterItsFolder) {
    EXPECT_EQ(dataPackageName("1280X720_KT"), "krodwell-1280X720_KT.data");
}

TEST(DataPackage, GivesEveryFileWithItsBytesInOrder) {
    const std::string bytes = package(kFiles);
    const auto files = readDataPackage(bytes);
    ASSERT_TRUE(files) << files.error();
    ASSERT_EQ(files->size(), kFiles.size());
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
        EXPECT_EQ((*files)[i].path, kFiles[i].first);
        EXPECT_EQ((*files)[i].bytes, kFiles[i].second) << kFiles[i].first;
    }
    const auto none = readDataPackage(package({}));
    ASSERT_TRUE(none) << none.error();
    EXPECT_TRUE(none->empty());
}

TEST(DataPackage, UnpacksIntoTheResourceRootMakingItsFolders) {
    const engine::testing::TempFolder root;
    ASSERT_TRUE(unpackDataPackage(package(kFiles), root.path() / "resources"));
    for (const auto& [path, content] : kFiles) {
        const auto read = engine::FileLookup::readPath(root.path() / "resources" / path);
        ASSERT_TRUE(read) << path;
        EXPECT_EQ(*read, content) << path;
    }
}

TEST(DataPackage, RefusesADamagedOrCutPackageSayingWhatIsWrong) {
    const std::string good = package({{"a/b.png", "12345"}, {"c.fnt", "67"}});
    const std::pair<std::string, std::string> cases[] = {
        {"", "line 1: not a data package"},
        {"krodwell-data 2\nend\n", "line 1: not a data package"},
        {"PK\x03\x04", "line 1: not a data package"},
        {"krodwell-data 1\na 1\n", "the index ends without its \"end\" line"},
        {"krodwell-data 1\nend", "the index ends without its \"end\" line"},
        {"krodwell-data 1\na.png\nend\n", "line 2: not a path and a size"},
        {"krodwell-data 1\na.png -1\nend\n", "line 2: the size \"-1\" is not a whole number"},
        {"krodwell-data 1\na.png 1k\nend\n", "line 2: the size \"1k\" is not a whole number"},
        {"krodwell-data 1\na.png \nend\n", "line 2: the size \"\" is not a whole number"},
        {"krodwell-data 1\na.png 99999999999999999999999\nend\n", "line 2: the size"},
        {"krodwell-data 1\n../up.png 1\nend\nx",
         "line 2: the path \"../up.png\" leaves the resource tree"},
        {"krodwell-data 1\n/etc/x 1\nend\nx",
         "line 2: the path \"/etc/x\" leaves the resource tree"},
        {"krodwell-data 1\na/../../x 1\nend\nx", "leaves the resource tree"},
        {"krodwell-data 1\n 1\nend\nx", "line 2: the path \"\" leaves the resource tree"},
        {"krodwell-data 1\na b 1\nend\nx", "line 2: the path holds a space"},
        {"krodwell-data 1\na\tb 1\nend\nx", "line 2: the path holds a space or a byte"},
        {"krodwell-data 1\n\xc3\xa9 1\nend\nx", "not printable ASCII"},
        {"krodwell-data 1\nend\r\n", "line 2: not a path and a size"},
        {"krodwell-data 1\na 1\nb 1\na 1\nend\nxyz", "line 4: \"a\" a second time"},
        {"krodwell-data 1\n" + std::string(300, 'a') + " 1\nend\nx", "line 2: longer than 256"},
        {good.substr(0, good.size() - 1), "c.fnt: the package ends 1 byte before the file does"},
        {good.substr(0, good.size() - 3), "a/b.png: the package ends 1 byte"},
        {good + "!", "1 byte after the last file"},
    };
    for (const auto& [bytes, message] : cases) {
        const auto files = readDataPackage(bytes);
        ASSERT_FALSE(files) << bytes;
        EXPECT_NE(files.error().find(message), std::string::npos)
            << "\"" << bytes << "\" gave: " << files.error();
    }
}

TEST(DataPackage, RefusesAnIndexOfMoreFilesThanAnyTier) {
    std::string index = "krodwell-data 1\n";
    for (int i = 0; i <= 1000; ++i) {
        index += "f" + std::to_string(i) + " 0\n";
    }
    const auto files = readDataPackage(index + "end\n");
    ASSERT_FALSE(files);
    EXPECT_EQ(files.error(), "line 1002: more than 1000 files");
}

// A damaged package writes nothing: the game never starts on half a tree.
TEST(DataPackage, ADamagedPackageWritesNothing) {
    const engine::testing::TempFolder root;
    const std::string cut = package(kFiles).substr(0, package(kFiles).size() - 1);
    const engine::Status unpacked = unpackDataPackage(cut, root.path());
    ASSERT_FALSE(unpacked);
    EXPECT_NE(unpacked.error().find("top.txt: the package ends"), std::string::npos)
        << unpacked.error();
    EXPECT_TRUE(std::filesystem::is_empty(root.path()));
}

// A file that cannot be written (a folder stands in its place) is named.
TEST(DataPackage, SaysWhichFileCouldNotBeWritten) {
    const engine::testing::TempFolder root;
    std::filesystem::create_directories(root.path() / "top.txt" / "inside");
    const engine::Status unpacked = unpackDataPackage(package(kFiles), root.path());
    ASSERT_FALSE(unpacked);
    EXPECT_NE(unpacked.error().find("top.txt"), std::string::npos) << unpacked.error();
}

} // namespace
} // namespace web
