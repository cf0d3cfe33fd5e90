// Events as JSON lines.
#include "drive/GameEvent.hpp"

#include <span>

#include "drive/Json.hpp"

namespace drive {

// Writes one event as a single JSON object: the virtual time goes in first, then the name of its
// kind, then just the fields that kind uses. The shared members change their key with the kind, so
// `number` becomes "stage" for a bite and "score" for a game over, and `text` becomes "arg",
// "best", "root" or "cue".
std::string toJsonLine(const Event& event) {
    JsonObject out;
    out.add("t", event.t);
    switch (event.kind) {
    case Event::Kind::Step:
        out.add("event", "step")
            .add("n", event.step.number)
            .add("category", event.step.category)
            .add("group", event.step.group)
            .add("question", event.step.question)
            .add("answers", std::span<const int>(event.step.answers))
            .add("right", event.step.rightAnswer);
        break;
    case Event::Kind::Answer:
        out.add("event", "answer")
            .add("n", event.answer.step)
            .add("slot", event.answer.slot)
            .add("value", event.answer.value)
            .add("correct", event.answer.correct)
            .add("score", event.answer.score);
        break;
    case Event::Kind::Bite:
        out.add("event", "bite").add("stage", event.number);
        break;
    case Event::Kind::Host:
        out.add("event", "host").add("call", event.call);
        // The flag, not an empty `text`, tells a call without an argument from one given an empty
        // string.
        if (event.hasText) {
            out.add("arg", event.text);
        }
        break;
    case Event::Kind::GameOver:
        out.add("event", "gameover").add("score", event.number);
        break;
    case Event::Kind::Exit:
        out.add("event", "exit").add("best", event.text);
        break;
    case Event::Kind::Scene:
        // The text is JSON already, so it goes in raw as a nested value.
        out.add("event", "scene").addRaw("root", event.text);
        break;
    case Event::Kind::Sound:
        out.add("event", "sound").add("cue", event.text);
        break;
    }
    return out.str();
}

} // namespace drive
