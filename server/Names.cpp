// Friendly names from two lists of words, and the rules of typed ones.
#include "server/Names.hpp"

#include <array>
#include <clocale>
#include <cwctype>
#include <locale.h>

#include "server/JsonReader.hpp"

namespace board {

namespace {

constexpr std::array<const char*, 32> kAdjectives = {
    "Brave", "Bright", "Calm",   "Clever", "Cosy",    "Curious", "Daring", "Eager",
    "Fair",  "Gentle", "Glad",   "Golden", "Happy",   "Jolly",   "Kind",   "Lively",
    "Lucky", "Merry",  "Mighty", "Nimble", "Patient", "Proud",   "Quick",  "Quiet",
    "Rapid", "Sunny",  "Swift",  "Steady", "Tidy",    "Wise",    "Witty",  "Zesty"};
constexpr std::array<const char*, 32> kAnimals = {
    "Otter", "Badger", "Beaver", "Bison",   "Crane", "Dolphin", "Falcon", "Ferret",
    "Fox",   "Gecko",  "Heron",  "Ibex",    "Koala", "Lemur",   "Lynx",   "Marten",
    "Moose", "Newt",   "Ocelot", "Owl",     "Panda", "Puffin",  "Quokka", "Rabbit",
    "Raven", "Robin",  "Seal",   "Sparrow", "Tapir", "Turtle",  "Walrus", "Wombat"};

unsigned hexByte(std::string_view text, std::size_t at) {
    unsigned value = 0;
    for (std::size_t i = at; i < at + 2 && i < text.size(); ++i) {
        const char c = text[i];
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
}

// The character classes of Unicode, as the C library's UTF-8 locale has them.
locale_t unicodeLocale() {
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return l != static_cast<locale_t>(nullptr) ? l : newlocale(LC_CTYPE_MASK, "C", nullptr);
    }();
    return locale;
}

} // namespace

std::string friendlyName(std::string_view tokenHash) {
    return std::string(kAdjectives[hexByte(tokenHash, 0) % kAdjectives.size()]) + " " +
           kAnimals[hexByte(tokenHash, 2) % kAnimals.size()];
}

engine::Result<TypedName> checkTypedName(std::string_view text) {
    std::u32string codes;
    if (!decodeUtf8(text, codes)) {
        return engine::Failure{"the name is not valid UTF-8"};
    }
    const auto first = codes.find_first_not_of(U' ');
    if (first == std::u32string::npos) {
        return engine::Failure{"the name is empty"};
    }
    codes = codes.substr(first, codes.find_last_not_of(U' ') - first + 1);
    if (codes.size() > kLongestName) {
        return engine::Failure{"the name is longer than 16 characters"};
    }
    const locale_t locale = unicodeLocale();
    TypedName name;
    for (const char32_t c : codes) {
        const auto wide = static_cast<wint_t>(c);
        if (c != U' ' && !iswalpha_l(wide, locale) && !iswdigit_l(wide, locale)) {
            return engine::Failure{"the name may hold only letters, digits and spaces"};
        }
        appendUtf8(name.shown, c);
        appendUtf8(name.key, static_cast<char32_t>(towlower_l(wide, locale)));
    }
    return name;
}

} // namespace board
