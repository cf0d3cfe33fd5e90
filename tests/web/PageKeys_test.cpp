// The page's keys by the browser's names, as the hosts hand keys on.
#include "platform/web/PageKeys.hpp"

#include <gtest/gtest.h>

namespace web {
namespace {

using Kind = drive::HostKey::Kind;

TEST(PageKeys, TheBrowsersNamesAreTheHostsKeys) {
    struct Case {
        const char* name;
        Kind kind;
        int digit;
    };
    const Case cases[] = {
        {"0", Kind::Digit, 0},
        {"7", Kind::Digit, 7},
        {"9", Kind::Digit, 9},
        {"-", Kind::Minus, 0},
        {"Enter", Kind::Enter, 0},
        {" ", Kind::Enter, 0},
        {"Backspace", Kind::Backspace, 0},
        {"Escape", Kind::Escape, 0},
        {"p", Kind::Pause, 0},
        {"P", Kind::Pause, 0},
        {"h", Kind::Help, 0},
        {"F1", Kind::Help, 0},
        {"M", Kind::Mute, 0},
        {"m", Kind::Mute, 0},
        {"d", Kind::Today, 0},
        {"D", Kind::Today, 0},
        // Not ours: names that only begin like ours, and the pad without Num Lock.
        {"10", Kind::Other, 0},
        {"F10", Kind::Other, 0},
        {"Minus", Kind::Other, 0},
        {"End", Kind::Other, 0},
        {"", Kind::Other, 0},
        {"Tab", Kind::Other, 0},
    };
    for (const Case& c : cases) {
        const drive::HostKey key = hostKeyOf(c.name);
        EXPECT_EQ(key.kind, c.kind) << '"' << c.name << '"';
        EXPECT_EQ(key.digit, c.digit) << '"' << c.name << '"';
    }
}

} // namespace
} // namespace web
