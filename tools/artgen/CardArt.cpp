// Cards: a cream body with an orange rim like the pop-up's, a title, and lines of text.
#include "tools/artgen/CardArt.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/Paint.hpp"

namespace artgen {

namespace {

// One FreeType face for cairo. Cairo may keep the face in its caches after the last reference
// is dropped, so the FreeType objects go when cairo lets the face go, not before.
class Face {
public:
    explicit Face(const std::filesystem::path& file) {
        auto owned = std::make_unique<FreeType>();
        if (FT_Init_FreeType(&owned->library) != 0) {
            throw std::runtime_error("cannot start FreeType");
        }
        if (FT_New_Face(owned->library, file.c_str(), 0, &owned->face) != 0) {
            throw std::runtime_error("cannot read the font " + file.string());
        }
        font_ = cairo_ft_font_face_create_for_ft_face(owned->face, 0);
        static const cairo_user_data_key_t key{};
        if (cairo_font_face_set_user_data(font_, &key, owned.get(), &FreeType::destroy) !=
            CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(font_);
            throw std::runtime_error("cannot hand the font " + file.string() + " to cairo");
        }
        (void)owned.release();
    }
    ~Face() { cairo_font_face_destroy(font_); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    [[nodiscard]] cairo_font_face_t* font() const { return font_; }

private:
    struct FreeType {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        ~FreeType() {
            if (face != nullptr) {
                FT_Done_Face(face);
            }
            if (library != nullptr) {
                FT_Done_FreeType(library);
            }
        }
        static void destroy(void* self) { delete static_cast<FreeType*>(self); }
    };

    cairo_font_face_t* font_ = nullptr;
};

struct Fonts {
    Face regular;
    Face bold;
};

// Text centred on cx with its baseline at y.
void centredText(cairo_t* cr, const Face& face, double size, double cx, double y,
                 const std::string& text, Rgb colour) {
    cairo_set_font_face(cr, face.font());
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, cx - extents.x_advance / 2.0, y);
    setColor(cr, colour);
    cairo_show_text(cr, text.c_str());
}

void leftText(cairo_t* cr, const Face& face, double size, double x, double y,
              const std::string& text, Rgb colour) {
    cairo_set_font_face(cr, face.font());
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    setColor(cr, colour);
    cairo_show_text(cr, text.c_str());
}

void cardBody(cairo_t* cr, double w, double h, double u) {
    const double line = 8 * u;
    roundedRect(cr, line / 2, line / 2 + 6 * u, w - line, h - line - 6 * u, 36 * u);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    roundedRect(cr, line / 2, line / 2, w - line, h - line - 6 * u, 36 * u);
    setColor(cr, hex(0xfff6e6));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, line);
    setColor(cr, hex(0xf0a23b));
    cairo_stroke(cr);
}

const Rgb ink = hex(0x4a2c14);
const Rgb accent = hex(0xc2410c);
const Rgb keyInk = hex(0x1e3a8a);

// Units: the large family is drawn at 1, the small one at its width's share.
double unitOf(const Family& f) {
    return f.background.width / 720.0;
}

// Said to a player with a keyboard and a mouse, or to one with a touch screen.
enum class Input { Keys, Touch };

Canvas helpCard(const Family& f, const Fonts& fonts, Input input) {
    const double u = unitOf(f);
    const int w = static_cast<int>(660 * u);
    const int h = static_cast<int>(1000 * u);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cardBody(cr, w, h, u);
    const double cx = w / 2.0;
    centredText(cr, fonts.bold, 64 * u, cx, 110 * u, "How to play", accent);
    // A body size that stays legible when the small family is shown at 240x320.
    const double size = 30 * u;
    const double left = 48 * u;
    double y = 210 * u;
    const auto lines = [&](const std::vector<std::string>& texts, Rgb colour, const Face& face) {
        for (const std::string& text : texts) {
            leftText(cr, face, size, left, y, text, colour);
            y += 50 * u;
        }
        y += 34 * u;
    };
    lines({"The worm is the clock: it crawls", "to the apple and takes a bite."}, ink,
          fonts.regular);
    lines({"Pick the answer of the sum.", "Right answers push the worm back,",
           "wrong ones pull it closer."},
          ink, fonts.regular);
    lines({"The fourth bite ends the game."}, accent, fonts.bold);
    if (input == Input::Keys) {
        lines({"Keys:", "  type the answer's value (and -)", "  Enter  play, retry, exact answer",
               "  Esc  back      P  pause", "  M  sound on/off   F1 or H  help"},
              keyInk, fonts.regular);
    } else {
        lines({"Touches:", "  tap the answer you pick", "  back leaves the game",
               "  the game pauses while out of sight"},
              keyInk, fonts.regular);
    }
    centredText(cr, fonts.bold, 36 * u, cx, h - 60 * u,
                input == Input::Keys ? "Click or press a key to start" : "Tap to start", accent);
    return c;
}

Canvas pausedCard(const Family& f, const Fonts& fonts, Input input) {
    const double u = unitOf(f);
    const int w = static_cast<int>(560 * u);
    const int h = static_cast<int>(300 * u);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cardBody(cr, w, h, u);
    centredText(cr, fonts.bold, 84 * u, w / 2.0, 150 * u, "Paused", accent);
    centredText(cr, fonts.regular, 34 * u, w / 2.0, 225 * u,
                input == Input::Keys ? "Click or press a key to go on" : "Tap to go on", ink);
    return c;
}

Canvas newBestRibbon(const Family& f, const Fonts& fonts) {
    const double u = unitOf(f);
    const int w = static_cast<int>(440 * u);
    const int h = static_cast<int>(120 * u);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double notch = 36 * u;
    const double top = 12 * u;
    const double bottom = h - 18 * u;
    // Tails, then the band over them.
    for (const double side : {0.0, 1.0}) {
        const double x0 = side == 0.0 ? 0.0 : w;
        const double dir = side == 0.0 ? 1.0 : -1.0;
        cairo_move_to(cr, x0, top + 20 * u);
        cairo_line_to(cr, x0 + dir * 90 * u, top + 20 * u);
        cairo_line_to(cr, x0 + dir * 90 * u, h);
        cairo_line_to(cr, x0, h);
        cairo_line_to(cr, x0 + dir * notch, (top + 20 * u + h) / 2.0);
        cairo_close_path(cr);
        setColor(cr, hex(0xb91c1c));
        cairo_fill(cr);
    }
    roundedRect(cr, 50 * u, top, w - 100 * u, bottom - top, 10 * u);
    setColor(cr, hex(0xef4444));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4 * u);
    setColor(cr, hex(0xfde68a));
    cairo_stroke(cr);
    centredText(cr, fonts.bold, 58 * u, w / 2.0, (top + bottom) / 2.0 + 21 * u, "New best!",
                hex(0xffffff));
    return c;
}

Canvas enterKey(const Family& f, const Fonts& fonts) {
    const double u = unitOf(f);
    const int w = static_cast<int>(118 * u);
    const int h = static_cast<int>(52 * u);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 2 * u, 6 * u, w - 4 * u, h - 8 * u, 10 * u);
    setColor(cr, hex(0x94a3b8));
    cairo_fill(cr);
    roundedRect(cr, 2 * u, 2 * u, w - 4 * u, h - 10 * u, 10 * u);
    setColor(cr, hex(0xf8fafc));
    cairo_fill(cr);
    centredText(cr, fonts.bold, 28 * u, w / 2.0, 33 * u, "Enter", hex(0x334155));
    return c;
}

} // namespace

PictureList cardPictures(const Family& family, const std::filesystem::path& fontDir) {
    const Fonts fonts{Face(fontDir / "DejaVuSans.ttf"), Face(fontDir / "DejaVuSans-Bold.ttf")};
    PictureList pictures;
    pictures.push_back({"help.png", helpCard(family, fonts, Input::Keys)});
    pictures.push_back({"help-touch.png", helpCard(family, fonts, Input::Touch)});
    pictures.push_back({"paused.png", pausedCard(family, fonts, Input::Keys)});
    pictures.push_back({"paused-touch.png", pausedCard(family, fonts, Input::Touch)});
    pictures.push_back({"newbest.png", newBestRibbon(family, fonts)});
    pictures.push_back({"enterkey.png", enterKey(family, fonts)});
    return pictures;
}

} // namespace artgen
