// The browser's key names to the hosts' keys.
#include "platform/web/PageKeys.hpp"

namespace web {

drive::HostKey hostKeyOf(std::string_view key) {
    using Kind = drive::HostKey::Kind;
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        return {Kind::Digit, key[0] - '0'};
    }
    if (key == "-") {
        return {Kind::Minus};
    }
    if (key == "Enter" || key == " ") {
        return {Kind::Enter};
    }
    if (key == "Backspace") {
        return {Kind::Backspace};
    }
    if (key == "Escape") {
        return {Kind::Escape};
    }
    if (key == "p" || key == "P") {
        return {Kind::Pause};
    }
    if (key == "h" || key == "H" || key == "F1") {
        return {Kind::Help};
    }
    if (key == "m" || key == "M") {
        return {Kind::Mute};
    }
    if (key == "d" || key == "D") {
        return {Kind::Today};
    }
    return {Kind::Other};
}

} // namespace web
