// Resolution-folder lookup: order of the folders, then the root; names that leave the root.
#include "engine/resources/FileLookup.hpp"

#include <gtest/gtest.h>

#include "tests/engine/ResourceFixtures.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Lays out a small tree of files in a temporary folder and checks which of them a name leads to.
// SetUp writes the files and points the lookup at the "res" folder. A test then sets the
// resolution folders, which have to be in place before a name is resolved, and compares the path
// or the contents that come back. The file "outside.txt" sits next to "res", so a name that climbs
// out of the root has a real file to hit.
class FileLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"res/a.png", "res/hi/a.png", "res/fonts/a.png", "res/fonts/b.fnt",
                                 "res/c.txt", "res/hi/sub/d.txt", "outside.txt"}) {
            // Each file holds its own relative path, so the text that is read tells which copy was
            // chosen.
            folder.write(file, file);
        }
        fs::create_directories(root() / "hi" / "dir.png");
        lookup.setResourceRoot(root());
    }
    fs::path root() const { return folder.path() / "res"; }

    testing::TempFolder folder;
    FileLookup lookup;
};

struct LookupCase {
    std::vector<std::string> folders;
    const char* name;
    const char* found; // relative to the root; null for none
};

TEST_F(FileLookupTest, TriesEachResolutionFolderInOrderThenTheRoot) {
    const std::vector<std::string> hiFirst{"hi", "fonts"};
    const LookupCase cases[] = {
        {hiFirst, "a.png", "hi/a.png"},
        {{"fonts", "hi"}, "a.png", "fonts/a.png"},
        {hiFirst, "b.fnt", "fonts/b.fnt"},
        {hiFirst, "c.txt", "c.txt"},
        {hiFirst, "sub/d.txt", "hi/sub/d.txt"},
        {hiFirst, "fonts/b.fnt", "fonts/b.fnt"},
        {{}, "a.png", "a.png"},
        {hiFirst, "missing.png", nullptr},
        {hiFirst, "dir.png", nullptr}, // a folder is not a file
        {hiFirst, "", nullptr},
        {hiFirst, "../outside.txt", nullptr},
        {hiFirst, "hi/../../outside.txt", nullptr},
        {{"../"}, "outside.txt", nullptr},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        lookup.setResolutionFolders(c.folders);
        const std::optional<fs::path> found = lookup.resolve(c.name);
        if (c.found == nullptr) {
            // The streamed value is evaluated only when the expectation fails, which is when the
            // optional holds a path.
            EXPECT_FALSE(found.has_value()) << *found;
        } else {
            ASSERT_TRUE(found.has_value());
            // Both sides are made canonical, so a different spelling of the same file does not
            // count as a difference.
            EXPECT_EQ(fs::canonical(*found), fs::canonical(root() / c.found));
        }
    }
}

TEST_F(FileLookupTest, TakesAbsoluteNamesAsTheyAre) {
    lookup.setResolutionFolders({"hi"});
    const fs::path outside = folder.path() / "outside.txt";
    // An absolute name is not bound to the root: this file lies outside "res" and its path comes
    // back unchanged.
    EXPECT_EQ(lookup.resolve(outside.string()), outside);
    EXPECT_FALSE(lookup.resolve((folder.path() / "nothing.txt").string()).has_value());
}

TEST_F(FileLookupTest, ReadsTheFileTheNameResolvesTo) {
    lookup.setResolutionFolders({"hi"});
    EXPECT_EQ(lookup.readFile("a.png"), "res/hi/a.png");
    EXPECT_EQ(lookup.readFile("missing.png"), std::nullopt);
    // The path exists but is a directory, which gives no contents instead of empty ones.
    EXPECT_EQ(FileLookup::readPath(root() / "hi"), std::nullopt);
}

} // namespace
} // namespace engine
