// Cards: a cream body with an orange rim like the pop-up's, a title, and lines of text.
#include "tools/artgen/CardArt.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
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
        // The unique_ptr owns both FreeType handles until cairo has accepted them, so a throw at
        // either check below frees whatever was already opened.
        auto owned = std::make_unique<FreeType>();
        if (FT_Init_FreeType(&owned->library) != 0) {
            throw std::runtime_error("cannot start FreeType");
        }
        if (FT_New_Face(owned->library, file.c_str(), 0, &owned->face) != 0) {
            throw std::runtime_error("cannot read the font " + file.string());
        }
        font_ = cairo_ft_font_face_create_for_ft_face(owned->face, 0);
        // Cairo tells user data apart by the address of the key, so the key has to be static. Once
        // the data is attached, destroy runs when cairo frees the font face, which is why owned is
        // released only after success.
        static const cairo_user_data_key_t key{};
        if (cairo_font_face_set_user_data(font_, &key, owned.get(), &FreeType::destroy) !=
            CAIRO_STATUS_SUCCESS) {
            // Cairo has not taken the FreeType objects here. This drops the reference to the font
            // face, and owned then deletes the objects as the exception unwinds.
            cairo_font_face_destroy(font_);
            throw std::runtime_error("cannot hand the font " + file.string() + " to cairo");
        }
        (void)owned.release();
    }
    ~Face() { cairo_font_face_destroy(font_); }
    // A copy would drop the same cairo reference a second time in its destructor.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    [[nodiscard]] cairo_font_face_t* font() const { return font_; }

private:
    struct FreeType {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        ~FreeType() {
            // The face goes before the library, because FT_Done_FreeType also frees the faces
            // still open in it. The null checks cover an object that was only partly filled when
            // the constructor threw.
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
    // The extents depend on the font and size current in cr, so both are set before measuring.
    // With cx 330 and an advance of 300 the pen starts at 180.
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, cx - extents.x_advance / 2.0, y);
    setColor(cr, colour);
    cairo_show_text(cr, text.c_str());
}

// The text starts at x with its baseline at y and is neither wrapped nor shortened, so callers
// must break their lines to fit the card.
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
    // The shadow is the body's shape moved down by 6 units, and the body is made that much shorter
    // to leave room. On a 1000 unit card the body spans 4 to 990, its rim reaches 994 and the
    // shadow ends at 996.
    roundedRect(cr, line / 2, line / 2 + 6 * u, w - line, h - line - 6 * u, 36 * u);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    roundedRect(cr, line / 2, line / 2, w - line, h - line - 6 * u, 36 * u);
    setColor(cr, hex(0xfff6e6));
    // The path is kept so that the rim follows the same outline. Half of the stroke falls outside
    // it, which is why the body is inset by half a line.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, line);
    setColor(cr, hex(0xf0a23b));
    cairo_stroke(cr);
}

constexpr double pi = std::numbers::pi;
const Rgb ink = hex(0x4a2c14);
const Rgb accent = hex(0xc2410c);
const Rgb keyInk = hex(0x1e3a8a);

// Units: the large family is drawn at 1, the small one at its width's share.
double unitOf(const Family& f) {
    // A background 720 wide gives 1 and one 360 wide gives 0.5, so the help card is 660x1000 or
    // 330x500 pixels.
    return f.background.width / 720.0;
}

// Said to a player with a keyboard and a mouse, or to one with a touch screen.
enum class Input { Keys, Touch };

Canvas helpCard(const Family& f, const Fonts& fonts, Input input) {
    const double u = unitOf(f);
    const int w = static_cast<int>(660 * u);
    const int h = static_cast<int>(1100 * u);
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
        lines({"Keys:", "  type an answer: its digits (and -)", "  Backspace  take a key back",
               "  Enter  play, retry, or pick a typed", "      answer that others begin with",
               "  Esc  back   P  pause   M  sound", "  F1 or H  this card again"},
              keyInk, fonts.regular);
    } else {
        lines({"Touches:", "  tap the answer you pick", "  back leaves the game",
               "  the game pauses while out of sight"},
              keyInk, fonts.regular);
    }
    centredText(cr, fonts.bold, 34 * u, cx, h - 60 * u,
                input == Input::Keys ? "A click or a key closes this card"
                                     : "Tap to close this card",
                accent);
    return c;
}

Canvas pausedCard(const Family& f, const Fonts& fonts, Input input) {
    const double u = unitOf(f);
    const int w = static_cast<int>(560 * u);
    const int h = static_cast<int>(340 * u);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cardBody(cr, w, h, u);
    centredText(cr, fonts.bold, 84 * u, w / 2.0, 150 * u, "Paused", accent);
    centredText(cr, fonts.regular, 34 * u, w / 2.0, 225 * u,
                input == Input::Keys ? "Click or press a key to go on" : "Tap to go on", ink);
    if (input == Input::Keys) {
        centredText(cr, fonts.regular, 28 * u, w / 2.0, 280 * u, "M turns the sound on or off",
                    keyInk);
    }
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
    // At unit 1 the band runs from 12 to 102 while the tails run from 32 to 120, so the tails show
    // 18 units below it.
    const double bottom = h - 18 * u;
    // Tails, then the band over them.
    for (const double side : {0.0, 1.0}) {
        // The right tail is the left one mirrored: it starts from the right edge and dir turns
        // every horizontal step inward.
        const double x0 = side == 0.0 ? 0.0 : w;
        const double dir = side == 0.0 ? 1.0 : -1.0;
        cairo_move_to(cr, x0, top + 20 * u);
        cairo_line_to(cr, x0 + dir * 90 * u, top + 20 * u);
        cairo_line_to(cr, x0 + dir * 90 * u, h);
        cairo_line_to(cr, x0, h);
        // This point pulls the outer edge inward halfway down the tail, which cuts the swallowtail
        // notch.
        cairo_line_to(cr, x0 + dir * notch, (top + 20 * u + h) / 2.0);
        cairo_close_path(cr);
        setColor(cr, hex(0xb91c1c));
        cairo_fill(cr);
    }
    // The band starts 50 units in and the tails are 90 long, so 40 units of each tail lie hidden
    // under it.
    roundedRect(cr, 50 * u, top, w - 100 * u, bottom - top, 10 * u);
    setColor(cr, hex(0xef4444));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4 * u);
    setColor(cr, hex(0xfde68a));
    cairo_stroke(cr);
    // The y given is a baseline, so it is put 21 units below the band's middle to let the letters
    // straddle that middle.
    centredText(cr, fonts.bold, 58 * u, w / 2.0, (top + bottom) / 2.0 + 21 * u, "New best!",
                hex(0xffffff));
    return c;
}

// Laid over the trophy of the pop-up's scores button: the number there is this game's score.
Canvas scoreMark(const Family& f, const Fonts& fonts) {
    const double barHeight = f.scoresButton.height;
    const int w = static_cast<int>(barHeight);
    const int h = static_cast<int>(barHeight * 0.76);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 0, 0, w, h, h * 0.3);
    setColor(cr, hex(0x7c5cd6)); // the button's own face
    cairo_fill(cr);
    roundedRect(cr, h * 0.08, h * 0.14, w - h * 0.16, h * 0.72, h * 0.22);
    setColor(cr, hex(0x573bad));
    cairo_fill(cr);
    centredText(cr, fonts.bold, h * 0.36, w / 2.0, h * 0.62, "Score", hex(0xffffff));
    return c;
}

// The scores card: a card's body and the rule under its title; the words are the host's labels.
Canvas scoresCard(const Family& f, const Fonts& fonts) {
    const double u = unitOf(f);
    const int w = static_cast<int>(640 * u);
    const int h = static_cast<int>(900 * u);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cardBody(cr, w, h, u);
    cairo_move_to(cr, 60 * u, 150 * u);
    cairo_line_to(cr, w - 60 * u, 150 * u);
    cairo_set_line_width(cr, 3 * u);
    setColor(cr, hex(0xf0a23b));
    cairo_stroke(cr);
    return c;
}

// A landscape phone: the game stands upright.
Canvas turnCard(const Family& f, const Fonts& fonts) {
    const double u = unitOf(f);
    const int w = static_cast<int>(640 * u);
    const int h = static_cast<int>(360 * u);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cardBody(cr, w, h, u);
    // A phone lying down, an arrow turning it upright, the phone standing.
    const auto phone = [&](double cx, double cy, double pw, double ph) {
        roundedRect(cr, cx - pw / 2, cy - ph / 2, pw, ph, std::min(pw, ph) * 0.18);
        setColor(cr, hex(0x334155));
        cairo_fill(cr);
        roundedRect(cr, cx - pw / 2 + 6 * u, cy - ph / 2 + 6 * u, pw - 12 * u, ph - 12 * u,
                    std::min(pw, ph) * 0.1);
        setColor(cr, hex(0x93c5fd));
        cairo_fill(cr);
    };
    phone(190 * u, 130 * u, 130 * u, 74 * u);
    phone(450 * u, 130 * u, 74 * u, 130 * u);
    cairo_new_path(cr);
    cairo_arc(cr, 320 * u, 150 * u, 52 * u, pi * 1.15, pi * 1.85);
    cairo_set_line_width(cr, 9 * u);
    setColor(cr, accent);
    cairo_stroke(cr);
    const double ax = 320 * u + 52 * u * std::cos(pi * 1.85);
    const double ay = 150 * u + 52 * u * std::sin(pi * 1.85);
    cairo_move_to(cr, ax + 16 * u, ay - 4 * u);
    cairo_line_to(cr, ax - 10 * u, ay - 14 * u);
    cairo_line_to(cr, ax + 2 * u, ay + 16 * u);
    cairo_close_path(cr);
    cairo_fill(cr);
    centredText(cr, fonts.bold, 40 * u, w / 2.0, 268 * u, "Turn your phone upright", accent);
    centredText(cr, fonts.regular, 28 * u, w / 2.0, 312 * u, "The game is played standing", ink);
    return c;
}

Canvas enterKey(const Family& f, const Fonts& fonts) {
    const double u = unitOf(f);
    const int w = static_cast<int>(118 * u);
    const int h = static_cast<int>(52 * u);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The darker shape reaches 6 units lower than the light one drawn over it, and the strip left
    // showing is the front edge of the key.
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
    pictures.push_back({"scoremark.png", scoreMark(family, fonts)});
    pictures.push_back({"scorescard.png", scoresCard(family, fonts)});
    pictures.push_back({"turnphone.png", turnCard(family, fonts)});
    return pictures;
}

void drawGameTitle(cairo_t* cr, const std::filesystem::path& fontDir, double cx, double cy,
                   double size) {
    const Face bold(fontDir / "DejaVuSans-Bold.ttf");
    cairo_save(cr);
    cairo_set_font_face(cr, bold.font());
    cairo_set_font_size(cr, size);
    const char* title = "Krodwell";
    cairo_text_extents_t extents;
    cairo_text_extents(cr, title, &extents);
    const double x = cx - extents.x_advance / 2.0;
    const double y = cy + extents.height / 2.0;
    // A soft drop shadow, a thick dark green rim, then the letters in warm yellow.
    cairo_move_to(cr, x, y + size * 0.06);
    cairo_text_path(cr, title);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, size * 0.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, title);
    setColor(cr, hex(0x1f5f2a));
    cairo_set_line_width(cr, size * 0.16);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y - extents.height, 0, y);
    cairo_pattern_add_color_stop_rgb(fill, 0, 1.0, 0.93, 0.45);
    cairo_pattern_add_color_stop_rgb(fill, 1, 1.0, 0.66, 0.12);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_restore(cr);
}

} // namespace artgen
