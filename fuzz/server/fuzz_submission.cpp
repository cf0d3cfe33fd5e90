// Any bytes as a submission's body: the reader refuses or takes them, and what it takes holds to
// its promises: the object written back as JSON reads the same, a submission's fields are
// within their rules, and a refusal says something.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "drive/Json.hpp"
#include "server/JsonReader.hpp"
#include "server/Names.hpp"
#include "server/Submission.hpp"

namespace {

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s\n--- input ---\n%.*s\n", what, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

std::string write(const board::JsonObjectMap& m) {
    std::string out = "{";
    for (const auto& [key, value] : m) {
        out += (out.size() > 1 ? "," : "") + drive::jsonString(key) + ":";
        if (const auto* s = std::get_if<std::string>(&value)) {
            out += drive::jsonString(*s);
        } else if (const auto* n = std::get_if<std::int64_t>(&value)) {
            out += std::to_string(*n);
        } else if (const auto* b = std::get_if<bool>(&value)) {
            out += *b ? "true" : "false";
        } else {
            out += "null";
        }
    }
    return out + "}";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto object = board::parseFlatJson(text);
    if (object) {
        const auto again = board::parseFlatJson(write(*object));
        if (!again || *again != *object) {
            fail("a JSON object does not read back the same", text);
        }
    } else if (object.error().empty()) {
        fail("a refusal without a message", text);
    }
    const auto submission = board::parseSubmission(text, 4096);
    if (submission) {
        if (submission->token.size() != 32 || submission->replay.empty() ||
            submission->replay.size() > 4096 || submission->score < 0 ||
            (!submission->ticket.empty() && submission->ticket.size() != 32)) {
            fail("a submission outside its rules was taken", text);
        }
        const auto name = board::checkTypedName(submission->name);
        if (name &&
            (name->shown.empty() || name->shown.front() == ' ' || name->shown.back() == ' ')) {
            fail("a typed name was not trimmed", text);
        }
    } else if (submission.error().empty()) {
        fail("a refusal without a message", text);
    }
    (void)board::checkTypedName(text);
    return 0;
}
