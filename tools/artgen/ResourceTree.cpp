#include "tools/artgen/ResourceTree.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <stdexcept>
#include <utility>

#include "platform/audio/SoundEffects.hpp"
#include "tools/artgen/AppIcon.hpp"
#include "tools/artgen/CardArt.hpp"
#include "tools/artgen/Creatures.hpp"
#include "tools/artgen/Families.hpp"
#include "tools/artgen/FontBaker.hpp"
#include "tools/artgen/InterfaceArt.hpp"
#include "tools/artgen/SheetWriter.hpp"

namespace artgen {

namespace fs = std::filesystem;

namespace {

using Output = std::vector<std::pair<fs::path, std::string>>;

Output familyFiles(const Family& family, const fs::path& fontDir) {
    Output out;
    const fs::path folder(family.folder);
    const auto sheet = [&](const std::string& suffix, const PictureList& frames) {
        const std::string stem = family.sheetPrefix + suffix;
        SheetFiles files = packSheet(frames, stem + ".png");
        out.emplace_back(folder / (stem + ".plist"), std::move(files.plist));
        out.emplace_back(folder / (stem + ".png"), std::move(files.png));
    };
    sheet("_1", interfaceFrames(family));
    sheet("_2", creatureFrames(family));
    for (const NamedPicture& picture : screenPictures(family, fontDir)) {
        out.emplace_back(folder / picture.name, picture.canvas.png());
    }
    for (const NamedPicture& picture : cardPictures(family, fontDir)) {
        out.emplace_back(folder / picture.name, picture.canvas.png());
    }
    return out;
}

Output fontFiles(const fs::path& fontDir) {
    const std::string regular = (fontDir / "DejaVuSans.ttf").string();
    const std::string bold = (fontDir / "DejaVuSans-Bold.ttf").string();
    const std::vector<FontStyle> styles = {
        {"fnt_white_40", regular, 40},   {"fnt_white_60", regular, 60},
        {"fnt_white_80", regular, 80},   {"fnt_white_bold_40", bold, 40},
        {"fnt_white_bold_60", bold, 60},
    };
    Output out;
    for (const FontStyle& style : styles) {
        FontFiles files = bakeFont(style);
        out.emplace_back(fs::path("fonts") / (style.name + ".fnt"), std::move(files.fnt));
        out.emplace_back(fs::path("fonts") / (style.name + ".png"), std::move(files.png));
    }
    for (audio::NamedSound& sound : audio::soundEffects()) {
        out.emplace_back(fs::path("sounds") / sound.name, std::move(sound.wav));
    }
    return out;
}

} // namespace

TreeSummary writeResourceTree(const fs::path& root, const fs::path& fontDir) {
    // The families and the fonts share nothing, so they are drawn side by side; the files are
    // written afterwards in a fixed order.
    std::vector<std::future<Output>> parts;
    for (const Family& family : families()) {
        // The tasks hold references, so the family and fontDir must stay alive until the task has
        // ended.
        parts.push_back(
            std::async(std::launch::async, familyFiles, std::cref(family), std::cref(fontDir)));
    }
    parts.push_back(std::async(std::launch::async, fontFiles, fontDir));
    parts.push_back(std::async(std::launch::async, [] {
        Output out;
        for (const NamedPicture& picture : appIcons()) {
            // The name is used as the whole path below the root; no folder is added here.
            out.emplace_back(picture.name, picture.canvas.png());
        }
        return out;
    }));
    TreeSummary summary;
    std::vector<Output> outputs;
    for (std::future<Output>& part : parts) {
        // Collecting in the order of starting keeps the file order the same whichever task ends
        // first. get() rethrows a task's exception, and this happens before anything on disk is
        // touched. The remaining futures then wait for their tasks as they are destroyed.
        outputs.push_back(part.get());
    }
    // Every file is written aside first, in a folder of this run's own inside the root, and
    // only a run that wrote them all moves them into place: a run that fails (a full disk, say)
    // leaves the tree that was there, or none.
    std::error_code error;
    fs::create_directories(root, error);
    if (error) {
        throw std::runtime_error("cannot create the folder " + root.string() + ": " +
                                 error.message());
    }
    // The folder lies inside the root because a rename cannot cross file systems. mkdtemp replaces
    // the six X in place, so the string must be writable and holds the real name afterwards.
    std::string staging = (root / ".krodwell-artgen-XXXXXX").string();
    if (::mkdtemp(staging.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder in " + root.string() + ": " +
                                 std::strerror(errno));
    }
    const auto cleanUp = [&staging] {
        // The error code overload keeps a failed removal from throwing and hiding the error that
        // is being reported.
        std::error_code ignored;
        fs::remove_all(staging, ignored);
    };
    try {
        for (const Output& output : outputs) {
            for (const auto& [relative, bytes] : output) {
                writeFile((fs::path(staging) / relative).string(), bytes);
                summary.files.push_back(relative);
                summary.bytes += bytes.size();
            }
        }
        // Starts only when every write has succeeded. Parent folders are created first because
        // rename does not make them; a file already at the target is replaced.
        for (const fs::path& relative : summary.files) {
            fs::create_directories((root / relative).parent_path());
            fs::rename(fs::path(staging) / relative, root / relative);
        }
    } catch (const fs::filesystem_error& e) {
        cleanUp();
        throw std::runtime_error(std::string("cannot move the new files into place: ") + e.what());
    } catch (...) {
        cleanUp();
        throw;
    }
    // After the moves only emptied folders are left in the staging folder.
    cleanUp();
    return summary;
}

} // namespace artgen
