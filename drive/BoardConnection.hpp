// A host's link to a scores board, with the platform's HTTP behind it: a thread of its own with
// cpp-httplib on the desktop, the browser's fetch to the page's own origin on the web. No call
// waits for the network: answers arrive later and are read when they are in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drive {

class BoardConnection {
public:
    virtual ~BoardConnection() = default;

    // A daily game starts: asks for its ticket; ticket() has it once the board answered.
    virtual void askTicket() = 0;
    // Empty while none came (the board is away: the game is then sent without one).
    [[nodiscard]] virtual std::string ticket() = 0;
    // Keeps the body in the queue of the data folder first, then has the queue sent.
    virtual void submit(const std::string& body) = 0;
    // Has the day's board fetched; boardLines() has the card's lines of it once it came.
    virtual void refreshBoard(std::int64_t day) = 0;
    [[nodiscard]] virtual std::vector<std::string> boardLines() = 0;
};

} // namespace drive
