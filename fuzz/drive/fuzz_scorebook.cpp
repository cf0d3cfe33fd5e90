// Any bytes as the scores book's text (a player may edit scores.txt): what reads is at most the
// ten kept games, best first, each a score of at least 0 and a date of the book's shape, and it
// writes back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "drive/ScoreBook.hpp"

namespace {

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s\n--- input ---\n%.*s\n", what, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

bool isDate(std::string_view date) {
    if (date.size() != 16) {
        return false;
    }
    for (std::size_t i = 0; i < date.size(); ++i) {
        const char c = date[i];
        const char wanted = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 ? ':' : '0';
        if (wanted == '0' ? c < '0' || c > '9' : c != wanted) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<drive::ScoreEntry> book = drive::parseScoreLines(text);
    if (book.size() > drive::ScoreBook::kKept) {
        fail("more games than the book keeps", text);
    }
    for (std::size_t i = 0; i < book.size(); ++i) {
        if (book[i].score < 0 || !isDate(book[i].date)) {
            fail("a game that should not read", text);
        }
        if (i > 0 && book[i - 1].score < book[i].score) {
            fail("not best first", text);
        }
    }
    if (drive::parseScoreLines(drive::formatScoreLines(book)) != book) {
        fail("the book does not read back as written", text);
    }
    return 0;
}
