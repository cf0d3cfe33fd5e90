// The art generator run as the build runs it, its tree read back with the engine's loaders:
// every name the game asks for resolves in both families, frames fit their layout sizes, the
// fonts hold what the game prints, and two runs write the same bytes.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/resources/BitmapFont.hpp"
#include "engine/resources/FileLookup.hpp"
#include "engine/resources/PngInfo.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/resources/TextLayout.hpp"
#include "scenes/QuestionFit.hpp"
#include "tests/engine/ResourceFixtures.hpp"

// POSIX leaves it to the program to declare this. It hands the test's own environment on to the
// generator.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::testing::readText;
using engine::testing::TempFolder;

// Runs the generator with the arguments; gives its exit status. Its standard error goes to
// `errors` when one is given; `largestFile` limits the size of each file it may write (as a
// full disk would stop it), with the signal of that limit ignored so that writes fail instead.
int runGenerator(const std::vector<std::string>& args, const fs::path& errors = {},
                 rlim_t largestFile = RLIM_INFINITY) {
    std::vector<std::string> all{KRODWELL_ARTGEN};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        // Unwanted output goes to files of memory, never to a device of the machine.
        const int out = ::memfd_create("artgen-out", 0);
        const int err = errors.empty() ? ::memfd_create("artgen-errors", 0)
                                       : ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        if (largestFile != RLIM_INFINITY) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{largestFile, largestFile};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Every regular file below a folder, by its path relative to the folder, with its bytes.
std::map<fs::path, std::string> treeOf(const fs::path& root) {
    // The map is ordered by relative path, so two trees under different roots can be compared with
    // ==.
    std::map<fs::path, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_directory()) {
            files[fs::relative(e.path(), root)] = readText(e.path());
        }
    }
    return files;
}

// What one resolution family must contain. The folder is where its pictures lie; the prefix starts
// its sheet names, as 480X320 does for 480X320_1.plist and 480X320_1.png.
struct FamilyCase {
    const char* folder;
    const char* sheetPrefix;
    std::map<std::string, engine::Size> buttons; // frames with an exact size
    // Size of popupbg.png, which is a file of its own and not a frame in a sheet.
    engine::Size popup;
};

// The order matters: the small family is index 0 and the large one index 1, and the worm test
// picks them by these numbers.
const std::vector<FamilyCase>& familyCases() {
    static const std::vector<FamilyCase> cases = {
        {"480X320_KT",
         "480X320",
         {{"button_blue.png", {159, 90}},
          {"button_green.png", {159, 90}},
          {"button_red.png", {159, 90}},
          {"button_retry.png", {112, 82}},
          {"button_close.png", {55, 55}},
          {"topscores.png", {256, 66}},
          {"play.png", {175, 85}},
          {"like.png", {70, 70}},
          {"comment.png", {70, 70}},
          {"share.png", {70, 70}},
          {"qbg.png", {320, 280}}},
         {278, 324}},
        {"1280X720_KT",
         "1280X720",
         {{"button_blue.png", {317, 180}},
          {"button_green.png", {317, 180}},
          {"button_red.png", {317, 180}},
          {"button_retry.png", {229, 164}},
          {"button_close.png", {150, 150}},
          {"topscores.png", {511, 132}},
          {"play.png", {345, 164}},
          {"like.png", {150, 150}},
          {"comment.png", {150, 150}},
          {"share.png", {150, 150}},
          {"qbg.png", {720, 400}}},
         {552, 644}},
    };
    return cases;
}

// 13 single names and 5 + 3 + 7 + 12 + 6 = 33 numbered ones, 46 in all. The sheets must hold
// exactly these, so a frame added to the generator has to be added here too.
std::vector<std::string> gameFrameNames() {
    std::vector<std::string> names = {"button_blue.png",  "button_green.png", "button_red.png",
                                      "button_retry.png", "button_close.png", "topscores.png",
                                      "play.png",         "like.png",         "comment.png",
                                      "share.png",        "topbg.png",        "cup.png",
                                      "qbg.png"};
    const auto series = [&names](const std::string& prefix, int count) {
        // Numbering starts at 1, so series("e_", 5) gives e_1.png to e_5.png.
        for (int i = 1; i <= count; ++i) {
            names.push_back(prefix + std::to_string(i) + ".png");
        }
    };
    series("e_", 5);
    series("e_i_", 3);
    series("e_k_", 7);
    series("t_s_", 12);
    series("t_i_", 6);
    return names;
}

// The paths are relative to the resource root. The file count in EveryRunWritesTheSameBytes also
// uses this list, at two files for each font.
const std::vector<std::string> fontNames = {"fonts/fnt_white_40.fnt", "fonts/fnt_white_60.fnt",
                                            "fonts/fnt_white_80.fnt", "fonts/fnt_white_bold_40.fnt",
                                            "fonts/fnt_white_bold_60.fnt"};

struct SurfaceCloser {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceCloser>;

Surface decodePng(const fs::path& file) {
    Surface s(cairo_image_surface_create_from_png(file.c_str()));
    // Cairo reports a failed read through the status of the surface it returns, not through a null
    // pointer.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        ADD_FAILURE() << file << " does not decode as a PNG";
    }
    return s;
}

// Share of the pixels in a rectangle of the picture that are not fully transparent, and
// whether all are fully opaque.
struct Coverage {
    // From 0 to 1: a 10 by 10 rectangle with 20 fully transparent pixels gives 0.8.
    double visible = 0;
    bool opaque = false;
};

// The rectangle must lie inside the surface and must not be empty: the bounds are not checked, and
// its area is the divisor at the end.
Coverage coverage(cairo_surface_t* s, int x0, int y0, int w, int h) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Rows lie stride bytes apart, which may be more than four times the width, so each row's
    // address is computed from it.
    const int stride = cairo_image_surface_get_stride(s);
    long visible = 0;
    long opaque = 0;
    for (int y = y0; y < y0 + h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = x0; x < x0 + w; ++x) {
            // Alpha is the top byte of the 32-bit pixel. 0x80102030 gives 128, which counts as
            // visible but not as opaque.
            const std::uint32_t a = row[x] >> 24;
            visible += a != 0 ? 1 : 0;
            opaque += a == 255 ? 1 : 0;
        }
    }
    const long all = static_cast<long>(w) * h;
    return {static_cast<double>(visible) / static_cast<double>(all), opaque == all};
}

// One generator run serves the whole suite. The tree is shared, so a test may only read it; the
// test that has to write over a tree makes a copy first.
class GeneratedTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree_ = std::make_unique<TempFolder>();
        status_ = runGenerator({tree_->path().string()});
    }
    static void TearDownTestSuite() { tree_.reset(); }

    // The run happens once, but its status is checked before each test, so a failed run is
    // reported as such and not as a list of missing files.
    void SetUp() override { ASSERT_EQ(status_, 0) << "the generator failed"; }

    static const fs::path& root() { return tree_->path(); }

    static engine::FileLookup lookupFor(const FamilyCase& family) {
        engine::FileLookup lookup;
        lookup.setResourceRoot(root());
        // Both families share one root and differ only in this folder list. The fonts folder is in
        // both lists.
        lookup.setResolutionFolders({family.folder, "fonts"});
        return lookup;
    }

    static engine::SpriteFrameCache sheetsOf(const FamilyCase& family) {
        const engine::FileLookup lookup = lookupFor(family);
        engine::SpriteFrameCache cache;
        // The frames of a family are spread over two sheets, and both go into one cache so that
        // find does not depend on which sheet holds a name.
        for (const char* n : {"_1", "_2"}) {
            const std::string stem = std::string(family.sheetPrefix) + n;
            const engine::Status added = cache.addSheet(stem + ".plist", stem + ".png", lookup);
            // A sheet that fails to load is recorded here without stopping; its frames then show
            // up as missing in the calling test.
            EXPECT_TRUE(added.ok()) << added.error();
        }
        return cache;
    }

private:
    static inline std::unique_ptr<TempFolder> tree_;
    // Starts as a failure, so that the tests cannot pass without a run.
    static inline int status_ = -1;
};

TEST_F(GeneratedTree, EveryFrameTheGameNamesIsInTheSheetsOfBothFamilies) {
    for (const FamilyCase& family : familyCases()) {
        SCOPED_TRACE(family.folder);
        const engine::SpriteFrameCache cache = sheetsOf(family);
        // Together with the loop below, which finds each name, equal counts mean that the sheets
        // hold no further frames.
        EXPECT_EQ(cache.size(), gameFrameNames().size());
        for (const std::string& name : gameFrameNames()) {
            const engine::SpriteFrame* frame = cache.find(name);
            ASSERT_NE(frame, nullptr) << name;
            // Inside its texture (the cache checks that too), not empty, not larger than the
            // picture it was trimmed from, and the trim keeps it inside that picture.
            EXPECT_GT(frame->rect.size.width, 1) << name;
            EXPECT_GT(frame->rect.size.height, 1) << name;
            EXPECT_LE(frame->rect.origin.x + frame->rect.size.width, frame->textureSize.width);
            EXPECT_LE(frame->rect.origin.y + frame->rect.size.height, frame->textureSize.height);
            EXPECT_LE(frame->rect.size.width, frame->originalSize.width) << name;
            EXPECT_LE(frame->rect.size.height, frame->originalSize.height) << name;
            // The offset moves the trimmed picture's centre away from the original's centre. A
            // picture 100 wide trimmed to 60 has 40 to spare, so the centre can move by at most 20
            // either way, and twice the offset may not exceed 40.
            EXPECT_LE(std::fabs(frame->offset.x) * 2,
                      frame->originalSize.width - frame->rect.size.width)
                << name;
            EXPECT_LE(std::fabs(frame->offset.y) * 2,
                      frame->originalSize.height - frame->rect.size.height)
                << name;
            // The coverage and position checks in this file take the rectangle's width and height
            // as they stand, which holds for unrotated frames.
            EXPECT_FALSE(frame->rotated) << name;
            EXPECT_LE(std::max(frame->textureSize.width, frame->textureSize.height), 2048);
        }
    }
}

TEST_F(GeneratedTree, ButtonsAndPanelsHaveTheirLayoutSizes) {
    for (const FamilyCase& family : familyCases()) {
        SCOPED_TRACE(family.folder);
        const engine::SpriteFrameCache cache = sheetsOf(family);
        for (const auto& [name, size] : family.buttons) {
            const engine::SpriteFrame* frame = cache.find(name);
            ASSERT_NE(frame, nullptr) << name;
            // The layout size is that of the untrimmed picture; the rectangle in the sheet may be
            // smaller.
            EXPECT_EQ(frame->originalSize.width, size.width) << name;
            EXPECT_EQ(frame->originalSize.height, size.height) << name;
        }
        // The popup background is looked up as a file, and its size is read from the PNG itself.
        const std::optional<fs::path> popup = lookupFor(family).resolve("popupbg.png");
        ASSERT_TRUE(popup);
        const std::optional<engine::Size> popupSize = engine::readPngSize(*popup);
        ASSERT_TRUE(popupSize);
        EXPECT_EQ(popupSize->width, family.popup.width);
        EXPECT_EQ(popupSize->height, family.popup.height);
    }
}

// The frames of one animation share their size, so the sprite does not jump between them.
TEST_F(GeneratedTree, AnimationFramesShareTheirSize) {
    for (const FamilyCase& family : familyCases()) {
        SCOPED_TRACE(family.folder);
        const engine::SpriteFrameCache cache = sheetsOf(family);
        for (const std::string first : {"e_1.png", "t_s_1.png"}) {
            const engine::Size expected = cache.find(first)->originalSize;
            // The first two characters take in several series at once: e_ covers e_, e_i_ and
            // e_k_, and t_ covers t_s_ and t_i_. Names such as topbg.png and topscores.png do not
            // match, as their second letter is an o.
            const std::string prefix = first.substr(0, 2);
            for (const std::string& name : gameFrameNames()) {
                // Searching backwards from position 0 can match at the very start alone, so this
                // is a test for the prefix.
                if (name.rfind(prefix, 0) == 0) {
                    EXPECT_EQ(cache.find(name)->originalSize.width, expected.width) << name;
                    EXPECT_EQ(cache.find(name)->originalSize.height, expected.height) << name;
                }
            }
        }
    }
}

TEST_F(GeneratedTree, FramesShowSomethingAndBackgroundsHaveNoHoles) {
    for (const FamilyCase& family : familyCases()) {
        SCOPED_TRACE(family.folder);
        const engine::SpriteFrameCache cache = sheetsOf(family);
        // Many frames share a sheet, so each sheet is decoded once and kept under its path.
        std::map<fs::path, Surface> textures;
        for (const std::string& name : gameFrameNames()) {
            const engine::SpriteFrame* frame = cache.find(name);
            ASSERT_NE(frame, nullptr);
            auto it = textures.find(frame->texture);
            if (it == textures.end()) {
                it = textures.emplace(frame->texture, decodePng(frame->texture)).first;
            }
            // The rectangle is the frame's place in the sheet, so the share is taken of the
            // trimmed picture, without the transparent border that was cut away.
            const Coverage c = coverage(it->second.get(), static_cast<int>(frame->rect.origin.x),
                                        static_cast<int>(frame->rect.origin.y),
                                        static_cast<int>(frame->rect.size.width),
                                        static_cast<int>(frame->rect.size.height));
            EXPECT_GT(c.visible, 0.15) << name;
        }
        for (const char* picture : {"bg.png", "mainbg.png"}) {
            const std::optional<fs::path> file = lookupFor(family).resolve(picture);
            ASSERT_TRUE(file) << picture;
            // The lookup searches more than one folder; this makes sure that the picture found is
            // the family's own.
            EXPECT_EQ(file->parent_path().filename(), family.folder) << picture;
            const Surface s = decodePng(*file);
            // Unlike the frames, a background must be opaque in every pixel; a single translucent
            // one fails.
            EXPECT_TRUE(coverage(s.get(), 0, 0, cairo_image_surface_get_width(s.get()),
                                 cairo_image_surface_get_height(s.get()))
                            .opaque)
                << picture;
        }
    }
}

// The hosts' cards are in both families' folders, in proportion to their screens (the small
// family's at its share of the large one's width), and show something.
TEST_F(GeneratedTree, CardsOfTheHostsAreInBothFamiliesAtTheirScale) {
    struct Card {
        const char* name;
        int width;
        int height; // in the large family
    };
    const Card cards[] = {
        {"help.png", 660, 1100},        {"help-touch.png", 660, 1100}, {"paused.png", 560, 340},
        {"paused-touch.png", 560, 340}, {"newbest.png", 440, 120},     {"enterkey.png", 118, 52},
        {"scoremark.png", 132, 100},    {"scorescard.png", 640, 900},  {"turnphone.png", 640, 360}};
    for (const FamilyCase& family : familyCases()) {
        SCOPED_TRACE(family.folder);
        const double share = std::string(family.folder) == "480X320_KT" ? 0.5 : 1.0;
        for (const Card& card : cards) {
            const std::optional<fs::path> file = lookupFor(family).resolve(card.name);
            ASSERT_TRUE(file) << card.name;
            EXPECT_EQ(file->parent_path().filename(), family.folder) << card.name;
            const Surface s = decodePng(*file);
            EXPECT_EQ(cairo_image_surface_get_width(s.get()), static_cast<int>(card.width * share))
                << card.name;
            EXPECT_EQ(cairo_image_surface_get_height(s.get()),
                      static_cast<int>(card.height * share))
                << card.name;
            EXPECT_GT(coverage(s.get(), 0, 0, cairo_image_surface_get_width(s.get()),
                               cairo_image_surface_get_height(s.get()))
                          .visible,
                      0.5)
                << card.name;
        }
    }
    for (const char* sound : {"press", "right", "wrong", "bite", "gameover", "newbest", "refuse"}) {
        EXPECT_TRUE(fs::is_regular_file(root() / "sounds" / (std::string(sound) + ".wav")))
            << sound;
    }
}

// The backgrounds cover the whole design area of every tier at the position and scale the
// screens give them (centre anchor).
TEST_F(GeneratedTree, BackgroundsCoverTheScreenOfEveryTier) {
    // One use of a background: the design size is the area to cover, and the position is where the
    // picture's centre goes, in the same units.
    struct Placement {
        const char* folder;
        const char* picture;
        engine::Size design;
        engine::Vec2 position;
        float scale;
    };
    // A centre away from the middle makes the far side decide. At x 150 on a width of 320, 170
    // units remain to the right, so at scale 0.95 the picture must be at least 2 * 170 / 0.95,
    // about 358 pixels, wide.
    const Placement placements[] = {
        {"480X320_KT", "bg.png", {240, 320}, {150, 250}, 0.95f},
        {"480X320_KT", "bg.png", {320, 480}, {150, 250}, 0.95f},
        {"1280X720_KT", "bg.png", {480, 800}, {240, 400}, 0.68f},
        {"1280X720_KT", "bg.png", {720, 1280}, {360, 640}, 1.0f},
        {"480X320_KT", "mainbg.png", {240, 320}, {118, 185}, 0.69f},
        {"480X320_KT", "mainbg.png", {320, 480}, {150, 250}, 0.95f},
        {"1280X720_KT", "mainbg.png", {480, 800}, {240, 400}, 0.68f},
        {"1280X720_KT", "mainbg.png", {720, 1280}, {360, 640}, 1.0f},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(std::string(p.folder) + "/" + p.picture + " on " +
                     std::to_string(static_cast<int>(p.design.width)));
        // The path is built directly, since each entry already names its folder.
        const std::optional<engine::Size> size = engine::readPngSize(root() / p.folder / p.picture);
        ASSERT_TRUE(size);
        const float halfW = size->width * p.scale / 2;
        const float halfH = size->height * p.scale / 2;
        // The four checks are the left, right, bottom and top edges: each must reach the edge of
        // the design area or go past it.
        EXPECT_LE(p.position.x - halfW, 0);
        EXPECT_GE(p.position.x + halfW, p.design.width);
        EXPECT_LE(p.position.y - halfH, 0);
        EXPECT_GE(p.position.y + halfH, p.design.height);
    }
}

// Where a frame's visible pixels lie on the screen for a sprite at x (centre anchor) and scale.
struct Span {
    float left;
    float right;
    float bottom;
};

// Trimming leaves the visible part off centre, so its left edge is half the spare width plus the
// offset, measured from the original's centre. With 100 trimmed to 60 and an offset of 10 that is
// 20 + 10 - 50 = -20; a sprite at x 200 and scale 1 is then visible from 180 to 240.
Span visibleSpan(const engine::SpriteFrame& frame, float x, float y, float scale) {
    const float left = (frame.originalSize.width - frame.rect.size.width) / 2 + frame.offset.x -
                       frame.originalSize.width / 2;
    // The same sum for the height, with y and the offset counted upwards, so this is the lower
    // edge.
    const float bottom = (frame.originalSize.height - frame.rect.size.height) / 2 + frame.offset.y -
                         frame.originalSize.height / 2;
    return {x + left * scale, x + (left + frame.rect.size.width) * scale, y + bottom * scale};
}

// The chalk of the question board, across its middle, spans the writing width the game keeps a
// question within, centred where the question is.
TEST_F(GeneratedTree, TheQuestionBoardsChalkHoldsTheWritingWidth) {
    for (const FamilyCase& family : familyCases()) {
        SCOPED_TRACE(family.folder);
        const engine::SpriteFrameCache cache = sheetsOf(family);
        const engine::SpriteFrame* frame = cache.find("qbg.png");
        ASSERT_NE(frame, nullptr);
        ASSERT_FALSE(frame->rotated);
        const Surface texture = decodePng(frame->texture);
        cairo_surface_flush(texture.get());
        const unsigned char* data = cairo_image_surface_get_data(texture.get());
        const int stride = cairo_image_surface_get_stride(texture.get());
        const int y = static_cast<int>(frame->rect.origin.y + frame->rect.size.height / 2);
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        // The longest run of opaque green (the wood is brown, the margins clear).
        int best = 0;
        int bestStart = 0;
        int run = 0;
        const int x0 = static_cast<int>(frame->rect.origin.x);
        for (int x = x0; x < x0 + static_cast<int>(frame->rect.size.width); ++x) {
            const std::uint32_t p = row[x];
            const int r = static_cast<int>((p >> 16) & 0xff);
            const int g = static_cast<int>((p >> 8) & 0xff);
            const int b = static_cast<int>(p & 0xff);
            run = (p >> 24) == 255 && g > r + 20 && g > b ? run + 1 : 0;
            if (run > best) {
                best = run;
                bestStart = x - run + 1;
            }
        }
        // In the picture's own coordinates: the trimmed frame sits at its offset from the centre.
        const float width = frame->originalSize.width;
        const float left = (width - frame->rect.size.width) / 2 + frame->offset.x;
        const float chalkLeft = left + static_cast<float>(bestStart - x0);
        EXPECT_GE(static_cast<float>(best), width * scenes::kBoardWriting);
        EXPECT_NEAR(chalkLeft + static_cast<float>(best) / 2, width / 2, 2.0f);
    }
}

// At its first target the worm's mouth touches the apple's side, and both stand on one ground.
TEST_F(GeneratedTree, TheWormArrivesAtTheAppleOnTheSameGround) {
    struct Board {
        // Index into familyCases().
        std::size_t family;
        float appleX;
        float wormTargetX;
        float creatureScale;
    };
    // The large family appears twice, as its pictures are used at scale 0.7 on one board and at
    // full size on another.
    const Board boards[] = {{0, 30, 82, 1}, {1, 50, 120, 0.7f}, {1, 100, 200, 1}};
    for (const Board& b : boards) {
        SCOPED_TRACE(std::string(familyCases()[b.family].folder) + " apple at " +
                     std::to_string(b.appleX));
        const engine::SpriteFrameCache cache = sheetsOf(familyCases()[b.family]);
        // Scales the tolerances to the size of the pictures on screen. The 30 units of overlap
        // allowed below become 12.9 on the small board, 21 on the one at scale 0.7 and 30 on the
        // last.
        const float unit = b.creatureScale * (b.family == 0 ? 0.43f : 1.0f);
        // Apple and worm are both placed at y 0, so their lower edges can be compared directly.
        const Span apple = visibleSpan(*cache.find("e_1.png"), b.appleX, 0, b.creatureScale);
        for (const char* name : {"t_i_1.png", "t_s_1.png"}) {
            const Span worm = visibleSpan(*cache.find(name), b.wormTargetX, 0, b.creatureScale);
            // The worm comes from the right: its left edge must overlap the apple's right edge,
            // but by less than 30 units.
            EXPECT_LT(worm.left, apple.right) << name;
            EXPECT_GT(worm.left, apple.right - 30 * unit) << name;
            EXPECT_NEAR(worm.bottom, apple.bottom, 3 * unit) << name;
        }
        // The deepest bite still leaves the worm outside the apple's centre.
        const Span biting =
            visibleSpan(*cache.find("t_i_4.png"), b.wormTargetX, 0, b.creatureScale);
        // The position given for a sprite is its centre, so appleX is the middle of the apple's
        // untrimmed picture.
        EXPECT_GT(biting.left, b.appleX);
    }
}

TEST_F(GeneratedTree, FontsHoldWhatTheGamePrints) {
    // Printable ASCII, the division and the multiplication sign, each once, with pages that
    // exist at the size the metrics name.
    std::u32string wanted;
    for (char32_t c = 0x20; c < 0x7f; ++c) {
        wanted += c;
    }
    wanted += U'\u00f7';
    wanted += U'\u00d7';
    for (const FamilyCase& family : familyCases()) {
        SCOPED_TRACE(family.folder);
        const engine::FileLookup lookup = lookupFor(family);
        engine::FontCache cache;
        for (const std::string& name : fontNames) {
            SCOPED_TRACE(name);
            const std::optional<fs::path> file = lookup.resolve(name);
            ASSERT_TRUE(file);
            EXPECT_EQ(*file, root() / name); // shared by both families
            const engine::BitmapFont* font = cache.load(name, lookup);
            ASSERT_NE(font, nullptr) << cache.lastError();
            EXPECT_EQ(font->glyphs.size(), wanted.size());
            for (const char32_t c : wanted) {
                EXPECT_NE(font->glyph(c), nullptr) << static_cast<std::uint32_t>(c);
            }
            ASSERT_EQ(font->pages.size(), 1u);
            const std::optional<engine::Size> page = engine::readPngSize(font->pages[0]);
            ASSERT_TRUE(page);
            EXPECT_EQ(page->width, font->scale.width);
            EXPECT_EQ(page->height, font->scale.height);
            EXPECT_GT(font->kernings.size(), 50u);
            EXPECT_LT(font->kerning(U'A', U'V'), 0); // a pair every text face tightens
            EXPECT_GT(font->lineHeight, font->base);
            // The multiplication sign is a glyph of its own: the letter stays the letter.
            const engine::Glyph& x = *font->glyph(U'x');
            const engine::Glyph& times = *font->glyph(U'\u00d7');
            EXPECT_FALSE(x.rect == times.rect);
        }
    }
}

// Texts of the game laid out with its fonts: every character gets a picture, and the widest
// answer fits its button.
TEST_F(GeneratedTree, GameTextsLayOutWithEveryCharacter) {
    // A text with the font it is shown in; maxWidth is the width of the button that has to hold
    // it.
    struct TextCase {
        const char* font;
        const char* text;
        float maxWidth; // 0: only count the glyphs
    };
    // The limits 159 and 317 are the widths of the answer buttons in the two families. The
    // literals are split after \xb7 because a following digit would be read as part of the hex
    // escape.
    const TextCase cases[] = {
        {"fonts/fnt_white_40.fnt",
         "(8\xc3\xb7"
         "2)x3-5=?",
         0},
        {"fonts/fnt_white_60.fnt",
         "((9+7)x2)\xc3\xb7"
         "4-1=?",
         0},
        {"fonts/fnt_white_40.fnt", "-99", 159},
        {"fonts/fnt_white_80.fnt", "-99", 317},
        {"fonts/fnt_white_bold_40.fnt", "1234", 0},
        {"fonts/fnt_white_bold_60.fnt", "Best 1234", 0},
    };
    // One lookup is enough here, as both families resolve the fonts to the same files.
    const engine::FileLookup lookup = lookupFor(familyCases()[0]);
    engine::FontCache cache;
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const engine::BitmapFont* font = cache.load(c.font, lookup);
        ASSERT_NE(font, nullptr) << cache.lastError();
        const engine::TextLayout layout =
            engine::layoutText(*font, c.text, engine::TextAlignment::Center, 0);
        std::size_t visible = 0;
        // Counts characters, not bytes, because the division sign takes two bytes in UTF-8. Spaces
        // get no quad, so "Best 1234" must give 8.
        for (const char32_t ch : engine::decodeUtf8(c.text)) {
            visible += ch == U' ' ? 0 : 1;
        }
        EXPECT_EQ(layout.quads.size(), visible);
        EXPECT_EQ(layout.lineCount, 1);
        if (c.maxWidth > 0) {
            // Leaves a fifth of the button free: -99 must stay below 127.2 on the small button and
            // below 253.6 on the large one.
            EXPECT_LT(layout.contentSize.width, c.maxWidth * 0.8f);
        }
    }
}

TEST_F(GeneratedTree, EveryRunWritesTheSameBytes) {
    const TempFolder again;
    ASSERT_EQ(runGenerator({again.path().string()}), 0);
    std::vector<fs::path> first;
    std::vector<fs::path> second;
    for (const auto& e : fs::recursive_directory_iterator(root())) {
        if (e.is_regular_file()) {
            first.push_back(fs::relative(e.path(), root()));
        }
    }
    for (const auto& e : fs::recursive_directory_iterator(again.path())) {
        if (e.is_regular_file()) {
            second.push_back(fs::relative(e.path(), again.path()));
        }
    }
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    ASSERT_EQ(first, second);
    // Per family two sheets of two files, three pictures and nine cards; the fonts; seven sounds;
    // five icon sizes.
    EXPECT_EQ(first.size(), 2u * (4 + 3 + 9) + 2u * fontNames.size() + 7u + 5u);
    // The build's own tree, the default resource root, came from the same generator.
    const fs::path built(KRODWELL_RESOURCE_DIR);
    for (const fs::path& file : first) {
        const std::string bytes = readText(root() / file);
        EXPECT_TRUE(bytes == readText(again.path() / file)) << file;
        EXPECT_TRUE(bytes == readText(built / file)) << "build tree: " << file;
    }
}

TEST_F(GeneratedTree, ARunThatCannotWriteEveryFileLeavesTheOldTree) {
    // A copy of the whole tree, then a run over it that may write files of at most 4 KiB.
    const TempFolder folder;
    // The tree gets a folder of its own, so that errors.txt beside it does not show up in
    // treeOf(tree).
    const fs::path tree = folder.path() / "tree";
    fs::copy(root(), tree, fs::copy_options::recursive);
    const std::map<fs::path, std::string> before = treeOf(tree);
    const fs::path errors = folder.path() / "errors.txt";
    // Larger files cannot be written in full, so the run must end with 1, its status for work it
    // could not do.
    EXPECT_EQ(runGenerator({tree.string()}, errors, 4096), 1);
    // This is the system's text for EFBIG, which shows that the run failed at the limit and not
    // for some other reason.
    EXPECT_NE(readText(errors).find("(File too large)"), std::string::npos) << readText(errors);
    // Names and contents both count here, so a half-written or left-over temporary file inside the
    // tree would fail as well.
    EXPECT_TRUE(treeOf(tree) == before) << "the old tree was changed";
    // Where there was none, there is none.
    EXPECT_EQ(runGenerator({(folder.path() / "new").string()}, errors, 4096), 1);
    EXPECT_TRUE(treeOf(folder.path() / "new").empty());
}

TEST_F(GeneratedTree, TheDesktopIconIsSquareAtEachSizeOpaqueInTheMiddleAndClearInTheCorners) {
    // The window's icons in the tree and the theme's, which are the same drawing.
    const TempFolder folder;
    ASSERT_EQ(runGenerator({"--theme-icons", folder.path().string()}), 0);
    std::vector<std::pair<fs::path, int>> files;
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string side = std::to_string(size);
        const fs::path themed =
            folder.path() / "hicolor" / (side + "x" + side) / "apps" / "krodwell.png";
        files.emplace_back(themed, size);
        if (size >= 32 && size <= 256) {
            const fs::path inTree = root() / "icons" / ("krodwell-" + side + ".png");
            files.emplace_back(inTree, size);
            EXPECT_EQ(readText(inTree), readText(themed)) << size;
        }
    }
    for (const auto& [file, size] : files) {
        SCOPED_TRACE(file);
        cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << file;
        EXPECT_EQ(cairo_image_surface_get_width(png), size);
        EXPECT_EQ(cairo_image_surface_get_height(png), size);
        const auto alpha = [png](int x, int y) {
            const unsigned char* row =
                cairo_image_surface_get_data(png) +
                static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(png);
            std::uint32_t argb = 0;
            std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            return argb >> 24;
        };
        EXPECT_EQ(alpha(0, 0), 0u);
        EXPECT_EQ(alpha(size - 1, size - 1), 0u);
        EXPECT_EQ(alpha(size / 2, size / 2), 255u);
        EXPECT_EQ(alpha(size / 10, size / 2), 255u);
        cairo_surface_destroy(png);
    }
    // The scalable one is all paths: an SVG of 256 units a side with no picture inside.
    const std::string svg = readText(folder.path() / "hicolor/scalable/apps/krodwell.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos) << svg.substr(0, 300);
    EXPECT_NE(svg.find("<path"), std::string::npos);
    EXPECT_EQ(svg.find("<image"), std::string::npos) << "a raster fallback in the SVG";
}

// A plain TEST, since it needs no generated tree and should run even where generating one fails.
TEST(Generator, RefusesBadArgumentsAndReportsWhatItCannotDo) {
    const TempFolder folder;
    const fs::path errors = folder.path() / "errors.txt";
    // Each entry pairs the arguments with the first line expected on standard error.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{}, "krodwell-artgen: OUTDIR is missing"},
        {{"--bogus", "out"}, "krodwell-artgen: unknown option \"--bogus\""},
        {{"a", "b"}, "krodwell-artgen: unexpected argument \"b\""},
        {{"--fonts"}, "krodwell-artgen: --fonts needs a value"},
    };
    for (const auto& [args, message] : refused) {
        // Status 2 stands for a command line that was refused, 1 for work that failed. The error
        // file is truncated by each run, so it holds the latest message alone.
        EXPECT_EQ(runGenerator(args, errors), 2) << message;
        const std::string said = readText(errors);
        // The message must come first, with the usage text starting on the next line; what follows
        // the program name there is left open.
        EXPECT_EQ(said.rfind(message + "\nusage: krodwell-artgen", 0), 0u) << said;
    }
    // No fonts where it is told to look.
    EXPECT_EQ(runGenerator({"--fonts", folder.path().string(), (folder.path() / "out").string()}),
              1);
    // A regular file where a folder must go.
    folder.write("blocked", "x");
    // A folder cannot be made below a regular file whatever the user's rights, so this also fails
    // as expected when the tests run as root.
    EXPECT_EQ(runGenerator({(folder.path() / "blocked" / "tree").string()}), 1);
}

} // namespace
