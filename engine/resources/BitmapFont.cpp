// BMFont text reading: one tag a line ("common", "page", "char", "kerning" ...) followed by
// key=value pairs, values optionally in double quotes.
#include "engine/resources/BitmapFont.hpp"

#include <charconv>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/Log.hpp"

namespace engine {

namespace fs = std::filesystem;

// Turns BMFont text into a BitmapFont and shares the finished result. A request by name runs from
// shareByName through loadShared, which resolves and reads the file, to parsedOnce, which parses
// it unless the process already holds a font for the same path and text. parseBitmapFont feeds one
// line at a time to Line and Reader, and Reader's finish then makes the checks that need the whole
// file. A failure travels up as a message and ends in lastError_ and the log. indexAscii must run
// after the kernings are complete, since kerning then answers some look-ups from its bits alone.
float BitmapFont::kerning(char32_t first, char32_t second) const {
    // The bits mean something only once indexAscii has run; before that a clear bit would hide
    // real pairs, so an unindexed font goes straight to the hash table.
    if (asciiIndexed_ && first < kAscii && !asciiStartsKerning_[first]) {
        return 0.0f;
    }
    const auto it = kernings.find(kerningKey(first, second));
    return it == kernings.end() ? 0.0f : it->second;
}

const Glyph* BitmapFont::glyph(char32_t codePoint) const {
    const auto it = glyphs.find(codePoint);
    return it == glyphs.end() ? nullptr : &it->second;
}

void BitmapFont::indexAscii() {
    // Cleared first, so a second run rebuilds the bits from the present kernings.
    asciiStartsKerning_.reset();
    for (const auto& [key, amount] : kernings) {
        // The upper half of a key is the first character: the pair 'A', 'V' is stored as
        // 0x0000004100000056, and the shift leaves 0x41 = 65, which is below kAscii and sets bit
        // 65.
        const auto first = static_cast<std::uint64_t>(key >> 32);
        if (first < kAscii) {
            asciiStartsKerning_.set(first);
        }
    }
    asciiIndexed_ = true;
}

namespace {

constexpr std::int64_t maxCodePoint = 0x10FFFF;
// Metrics beyond this are damage, not fonts; it keeps every value exact as a float.
constexpr std::int64_t metricLimit = 1 << 24;

// The carriage return counts as blank, so lines ending in CR LF, which are split at the line feed
// alone, leave nothing behind on the last value.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// One line split into its tag and its key=value pairs.
class Line {
public:
    // Walks the line once with i and stores views, not copies, so the text must outlive this
    // object. A blank line succeeds with an empty tag and no pairs. For "char id=65 x=2" the tag
    // is "char" and the pairs are (id, 65) and (x, 2).
    bool parse(std::string_view line, std::string& error) {
        std::size_t i = 0;
        const auto skip = [&] {
            while (i < line.size() && isBlank(line[i])) {
                ++i;
            }
        };
        skip();
        const std::size_t tagStart = i;
        while (i < line.size() && !isBlank(line[i])) {
            ++i;
        }
        tag_ = line.substr(tagStart, i - tagStart);
        while (true) {
            skip();
            if (i >= line.size()) {
                return true;
            }
            const std::size_t keyStart = i;
            while (i < line.size() && line[i] != '=' && !isBlank(line[i])) {
                ++i;
            }
            // The key scan stops at '=', a blank or the end, and only '=' is accepted. "id =5"
            // therefore fails, because a blank comes before the sign.
            if (i >= line.size() || line[i] != '=') {
                error = "expected key=value, found \"" +
                        std::string(line.substr(keyStart, i - keyStart)) + "\"";
                return false;
            }
            const std::string_view key = line.substr(keyStart, i - keyStart);
            ++i;
            std::string_view value;
            if (i < line.size() && line[i] == '"') {
                // The search sees this line alone, so a quoted value cannot run over a line break.
                // In file="a b.png" the opening quote is at 5 and the closing one at 13, which
                // gives 13 - 5 - 1 = 7 characters, the blank included.
                const std::size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) {
                    error = "unterminated quote after " + std::string(key) + "=";
                    return false;
                }
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < line.size() && !isBlank(line[i])) {
                    ++i;
                }
                value = line.substr(valueStart, i - valueStart);
            }
            pairs_.emplace_back(key, value);
        }
    }

    std::string_view tag() const { return tag_; }

    // Searches in line order, so the first of two equal keys wins. The pointer leads into pairs_
    // and holds until that vector changes.
    const std::string_view* find(std::string_view key) const {
        for (const auto& [k, v] : pairs_) {
            if (k == key) {
                return &v;
            }
        }
        return nullptr;
    }

    // The whole number under key; a missing key gives fallback, or an error without one.
    std::optional<std::int64_t> integer(std::string_view key, std::optional<std::int64_t> fallback,
                                        std::string& error) const {
        const std::string_view* v = find(key);
        if (!v) {
            // Without a fallback the empty optional is returned together with an error; with one,
            // error stays as it was. Callers rely on this to test error once after several calls.
            if (!fallback) {
                error = std::string(tag_) + " has no " + std::string(key);
            }
            return fallback;
        }
        std::int64_t n = 0;
        const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        // from_chars stops at the first character it cannot use, so comparing end with the value's
        // end is what refuses "12px" and "1.5". A number too large for 64 bits shows up in ec.
        if (v->empty() || ec != std::errc() || end != v->data() + v->size() || n < -metricLimit ||
            n > metricLimit) {
            error = std::string(tag_) + " " + std::string(key) + "=" + std::string(*v) +
                    " is not a whole number in range";
            return std::nullopt;
        }
        return n;
    }

private:
    std::string_view tag_;
    std::vector<std::pair<std::string_view, std::string_view>> pairs_;
};

// Gathers the whole font while lines arrive in whatever order. Each step that returns false has
// set error first, and the caller stops there, so error is empty whenever a new line begins.
struct Reader {
    BitmapFont font;
    bool haveCommon = false;
    std::optional<std::int64_t> declaredPages;
    std::map<std::int64_t, fs::path> pages;
    std::string error;

    bool common(const Line& line) {
        if (haveCommon) {
            error = "more than one common line";
            return false;
        }
        haveCommon = true;
        const auto lineHeight = line.integer("lineHeight", std::nullopt, error);
        const auto base = line.integer("base", 0, error);
        const auto w = line.integer("scaleW", 0, error);
        const auto h = line.integer("scaleH", 0, error);
        // A count of -1 stands for "not declared" and leaves declaredPages empty, so finish skips
        // the comparison.
        const auto count = line.integer("pages", -1, error);
        // One test covers all five reads. It must come before the optionals are dereferenced, as a
        // failed read leaves its optional empty; if several fail, the last message is the one
        // kept.
        if (!error.empty()) {
            return false;
        }
        if (*lineHeight <= 0 || *w < 0 || *h < 0) {
            error = "common has a lineHeight that is not positive or a negative scale";
            return false;
        }
        font.lineHeight = static_cast<float>(*lineHeight);
        font.base = static_cast<float>(*base);
        font.scale = {static_cast<float>(*w), static_cast<float>(*h)};
        if (*count >= 0) {
            declaredPages = *count;
        }
        return true;
    }

    bool page(const Line& line, const fs::path& fontDir) {
        const auto id = line.integer("id", std::nullopt, error);
        if (!id) {
            return false;
        }
        const std::string_view* file = line.find("file");
        if (!file || file->empty()) {
            error = "page " + std::to_string(*id) + " has no file";
            return false;
        }
        const fs::path relative(*file);
        // Checked before the join below, because joining an absolute path with the operator /
        // would discard fontDir altogether.
        if (!FileLookup::isContainedRelative(relative)) {
            error = "page file \"" + std::string(*file) + "\" leaves the font's folder";
            return false;
        }
        // A negative id is refused before emplace runs, and emplace reports a repeated id by
        // inserting nothing. The map keeps ids sorted, which lets finish take pages in id order
        // whatever the order of their lines.
        if (*id < 0 || !pages.emplace(*id, fontDir / relative).second) {
            error = "page id " + std::to_string(*id) + " is negative or repeated";
            return false;
        }
        return true;
    }

    bool glyph(const Line& line) {
        const auto id = line.integer("id", std::nullopt, error);
        const auto x = line.integer("x", std::nullopt, error);
        const auto y = line.integer("y", std::nullopt, error);
        const auto w = line.integer("width", std::nullopt, error);
        const auto h = line.integer("height", std::nullopt, error);
        const auto xOffset = line.integer("xoffset", 0, error);
        const auto yOffset = line.integer("yoffset", 0, error);
        const auto xAdvance = line.integer("xadvance", std::nullopt, error);
        // The page number is stored without a range check, since page lines may still follow;
        // finish checks it against the final count.
        const auto page = line.integer("page", 0, error);
        if (!error.empty()) {
            return false;
        }
        if (*id < 0 || *id > maxCodePoint) {
            error = "char id " + std::to_string(*id) + " is not a Unicode code point";
            return false;
        }
        if (*x < 0 || *y < 0 || *w < 0 || *h < 0) {
            error = "char " + std::to_string(*id) + " has a negative position or size";
            return false;
        }
        // The edges are added as 64-bit integers, where two values of at most 2^24 cannot
        // overflow.
        if (!insidePage(static_cast<float>(*x + *w), static_cast<float>(*y + *h))) {
            error = "char " + std::to_string(*id) + " lies outside its page";
            return false;
        }
        Glyph g;
        g.rect = {{static_cast<float>(*x), static_cast<float>(*y)},
                  {static_cast<float>(*w), static_cast<float>(*h)}};
        g.xOffset = static_cast<float>(*xOffset);
        g.yOffset = static_cast<float>(*yOffset);
        g.xAdvance = static_cast<float>(*xAdvance);
        g.page = static_cast<int>(*page);
        // emplace leaves an existing glyph in place, so a repeated id is noticed instead of
        // replacing the earlier one.
        if (!font.glyphs.emplace(static_cast<char32_t>(*id), g).second) {
            error = "char " + std::to_string(*id) + " appears twice";
            return false;
        }
        return true;
    }

    bool kerning(const Line& line) {
        const auto first = line.integer("first", std::nullopt, error);
        const auto second = line.integer("second", std::nullopt, error);
        const auto amount = line.integer("amount", std::nullopt, error);
        if (!error.empty()) {
            return false;
        }
        // The range is tested before the casts, because a negative number cast to char32_t would
        // turn into a large unsigned one.
        if (*first < 0 || *first > maxCodePoint || *second < 0 || *second > maxCodePoint) {
            error = "kerning names a character that is not a Unicode code point";
            return false;
        }
        // Assignment through [] lets a later line for the same pair replace the earlier amount,
        // unlike glyphs, where a repeat is an error. Neither character needs a glyph of its own.
        font.kernings[BitmapFont::kerningKey(static_cast<char32_t>(*first),
                                             static_cast<char32_t>(*second))] =
            static_cast<float>(*amount);
        return true;
    }

    // A page size of 0 is not known, and bounds nothing.
    bool insidePage(float right, float bottom) const {
        // An edge may touch the page border: on a page 256 wide, x=250 with width=6 ends at 256
        // and passes, while width=7 ends at 257 and fails. Width and height are judged separately,
        // so one may be unknown.
        return (font.scale.width <= 0 || right <= font.scale.width) &&
               (font.scale.height <= 0 || bottom <= font.scale.height);
    }

    // Pages numbered 0 to n-1 with no gap, matching the declared count, glyphs on them.
    bool finish() {
        if (!haveCommon) {
            error = "no common line";
            return false;
        }
        const auto count = static_cast<std::int64_t>(pages.size());
        if (declaredPages && *declaredPages != count) {
            error = "common declares " + std::to_string(*declaredPages) + " pages, the file has " +
                    std::to_string(count);
            return false;
        }
        std::int64_t expected = 0;
        for (auto& [id, path] : pages) {
            // The map yields ids in rising order, so comparing with a counter finds a gap: ids 0,
            // 1, 3 fail at the third, where 2 is expected. Negative and repeated ids were refused
            // in page.
            if (id != expected++) {
                error = "page ids are not numbered from 0 without a gap";
                return false;
            }
            // Since the ids run from 0 without a gap, a page's position in the vector equals its
            // id, and a glyph's page can be used as an index.
            font.pages.push_back(std::move(path));
        }
        for (const auto& [id, g] : font.glyphs) {
            if (g.page < 0 || g.page >= static_cast<int>(count)) {
                error = "char " + std::to_string(static_cast<std::uint32_t>(id)) + " is on page " +
                        std::to_string(g.page) + ", which does not exist";
                return false;
            }
            // A char line before the common line was read before the page size was known.
            if (!insidePage(g.rect.origin.x + g.rect.size.width,
                            g.rect.origin.y + g.rect.size.height)) {
                error = "char " + std::to_string(static_cast<std::uint32_t>(id)) +
                        " lies outside its page";
                return false;
            }
        }
        return true;
    }
};

} // namespace

Result<BitmapFont> parseBitmapFont(std::string_view text, const fs::path& fontDir) {
    // Both format tests look at the very first bytes, so that another BMFont format gets a plain
    // message and not a confusing one about its first line.
    if (text.substr(0, 3) == "BMF") {
        return Failure{"bitmap font: binary BMFont files are not read, only the text format"};
    }
    if (text.substr(0, 1) == "<") {
        return Failure{"bitmap font: XML BMFont files are not read, only the text format"};
    }
    Reader reader;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // The rest starts after the line feed; with none left it becomes empty and the loop ends.
        // A line feed at the very end of the text adds no extra line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        Line line;
        // Lines with tags that are ignored below are split too, so a malformed "info" line still
        // fails the font.
        bool ok = line.parse(raw, reader.error);
        if (ok) {
            if (line.tag() == "common") {
                ok = reader.common(line);
            } else if (line.tag() == "page") {
                ok = reader.page(line, fontDir);
            } else if (line.tag() == "char") {
                ok = reader.glyph(line);
            } else if (line.tag() == "kerning") {
                ok = reader.kerning(line);
            } // "info", "chars", "kernings" and unknown tags carry nothing needed here
        }
        if (!ok) {
            return Failure{"bitmap font: line " + std::to_string(lineNumber) + ": " + reader.error};
        }
    }
    if (!reader.finish()) {
        return Failure{"bitmap font: " + reader.error};
    }
    // A member is not moved implicitly on return; without std::move the glyph and kerning tables
    // would be copied.
    return std::move(reader.font);
}

namespace {

// Every cache of the process shares one parse of a file: each game's set-up used to parse the
// same fonts again. Kept by the path as resolved and the length and hash of the text read (not
// the text, which would outlive the parse), so a file whose text changed is parsed anew;
// failures are not kept and come out the same each time. A stored font is complete and is
// never written again.
Result<std::shared_ptr<const BitmapFont>> parsedOnce(const fs::path& path, std::string_view text) {
    struct Parsed {
        std::size_t length = 0;
        std::size_t hash = 0;
        std::shared_ptr<const BitmapFont> font;
    };
    static std::mutex mutex;
    static std::unordered_map<std::string, Parsed> parsed;
    const std::size_t hash = std::hash<std::string_view>{}(text);
    {
        // The lock covers the look-up but not the parse, so a slow font does not hold up other
        // threads. Two threads may then parse the same file at once; each gets a complete font and
        // the later one stays in the map.
        const std::lock_guard lock(mutex);
        if (const auto it = parsed.find(path.native());
            it != parsed.end() && it->second.length == text.size() && it->second.hash == hash) {
            return it->second.font;
        }
    }
    Result<BitmapFont> font = parseBitmapFont(text, path.parent_path());
    if (!font) {
        return Failure{font.error()};
    }
    BitmapFont& complete = font.value();
    // Pushed in page order, which keeps pageTextures parallel to pages.
    for (const fs::path& page : complete.pages) {
        complete.pageTextures.push_back(TextureHandle::intern(page.native()));
    }
    // Must precede the move into the shared const object, since it writes to the font.
    complete.indexAscii();
    auto stored = std::make_shared<const BitmapFont>(std::move(complete));
    const std::lock_guard lock(mutex);
    // Replaces an entry whose length or hash no longer matched. Holders of the older font keep it
    // through their own shared_ptr.
    parsed.insert_or_assign(path.native(), Parsed{text.size(), hash, stored});
    return stored;
}

} // namespace

// The plain pointer outlives the temporary shared_ptr because fonts_ holds a share of the same
// font.
const BitmapFont* FontCache::load(std::string_view fontFile, const FileLookup& lookup) {
    return loadShared(fontFile, lookup).get();
}

std::shared_ptr<const BitmapFont> FontCache::loadShared(std::string_view fontFile,
                                                        const FileLookup& lookup) {
    const std::optional<fs::path> path = lookup.resolve(fontFile);
    if (!path) {
        lastError_ = "bitmap font " + std::string(fontFile) + ": file not found";
        logWrite(LogPriority::Warn, "engine", lastError_);
        return nullptr;
    }
    // Normalising makes spellings such as "a/./b.fnt" and "a/b.fnt" share one entry. It works on
    // the text of the path and does not follow links.
    const std::string key = path->lexically_normal().string();
    // A hit returns before the file is read, so this cache does not notice changed text until
    // clear() has been called.
    if (const auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    const std::optional<std::string> text = FileLookup::readPath(*path);
    if (!text) {
        lastError_ = "bitmap font " + std::string(fontFile) + ": cannot read " + key;
        logWrite(LogPriority::Warn, "engine", lastError_);
        return nullptr;
    }
    Result<std::shared_ptr<const BitmapFont>> font = parsedOnce(*path, *text);
    if (!font) {
        lastError_ = std::string(fontFile) + ": " + font.error();
        logWrite(LogPriority::Warn, "engine", lastError_);
        return nullptr;
    }
    // Reached on success alone: a failed font leaves no entry, and the next request tries again.
    fonts_.emplace(key, font.value());
    return std::move(font.value());
}

const BitmapFont* FontCache::loadByName(std::string_view fontFile, const FileLookup& lookup) {
    return shareByName(fontFile, lookup).font.get();
}

FontCache::NamedFont FontCache::shareByName(std::string_view fontFile, const FileLookup& lookup) {
    const auto it = byName_.find(fontFile);
    // The name alone is not enough, as the same name can lead to another file under a different
    // root or folder list. The entry holds copies of both and must match them exactly.
    if (it != byName_.end() && it->second.root.native() == lookup.resourceRoot().native() &&
        it->second.folders == lookup.resolutionFolders()) {
        return {it->second.font, it->second.name};
    }
    std::shared_ptr<const BitmapFont> font = loadShared(fontFile, lookup);
    if (font == nullptr) {
        // The entry belonged to other settings, and the name no longer loads under the present
        // ones. The iterator is still valid here because loadShared does not touch byName_.
        if (it != byName_.end()) {
            byName_.erase(it);
        }
        return {};
    }
    if (it != byName_.end()) {
        // Updated in place so that the stored name object stays the same one earlier callers may
        // be holding.
        it->second.root = lookup.resourceRoot();
        it->second.folders = lookup.resolutionFolders();
        it->second.font = font;
        return {std::move(font), it->second.name};
    }
    auto name = std::make_shared<const std::string>(fontFile);
    byName_.emplace(std::string(fontFile),
                    Resolved{lookup.resourceRoot(), lookup.resolutionFolders(), font, name});
    return {std::move(font), std::move(name)};
}

} // namespace engine
