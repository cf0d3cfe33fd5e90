// The desktop host's link to a scores board (--board URL, or the address kept in the settings;
// none by default, so nothing goes out unless the player asks). Every finished game is kept in
// the data folder's queue first and sent by a thread of its own, so the window never waits for
// the network; what cannot be sent waits for the next game or the next start. It also fetches
// the start ticket of a daily game and today's board for the scores card.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "drive/BoardConnection.hpp"
#include "drive/BoardQueue.hpp"

namespace host {

class BoardLink final : public drive::BoardConnection {
public:
    BoardLink(std::string url, std::filesystem::path dataFolder, std::string token);
    BoardLink(const BoardLink&) = delete;
    BoardLink& operator=(const BoardLink&) = delete;

    ~BoardLink() override;
    void askTicket() override;
    [[nodiscard]] std::string ticket() override;
    void submit(const std::string& body) override;
    void refreshBoard(std::int64_t day) override;
    [[nodiscard]] std::vector<std::string> boardLines() override;

private:
    void work();

    std::string url_;
    std::string token_;
    drive::BoardQueue queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool wantTicket_ = false;
    bool wantFlush_ = true; // what an earlier run left is sent at start
    std::optional<std::int64_t> wantBoard_;
    std::string ticket_;
    std::vector<std::string> boardLines_;
    std::thread worker_;
};

} // namespace host
