// One worker thread: tickets first (a game is waiting for one), then the queue, then the board.
#include "host/native/BoardLink.hpp"

#include "drive/BoardAnswer.hpp"
#include "engine/core/Log.hpp"
#include "server/BoardClient.hpp"

namespace host {

BoardLink::BoardLink(std::string url, std::filesystem::path dataFolder, std::string token)
    : url_(std::move(url)), token_(std::move(token)),
      queue_(dataFolder / drive::BoardQueue::kFolderName) {
    worker_ = std::thread([this] { work(); });
}

BoardLink::~BoardLink() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void BoardLink::askTicket() {
    {
        const std::lock_guard lock(mutex_);
        wantTicket_ = true;
        ticket_.clear();
    }
    wake_.notify_all();
}

std::string BoardLink::ticket() {
    const std::lock_guard lock(mutex_);
    return ticket_;
}

void BoardLink::submit(const std::string& body) {
    if (const engine::Status kept = queue_.add(body); !kept) {
        engine::logFormat(engine::LogPriority::Error, "board", "%s", kept.error().c_str());
    }
    {
        const std::lock_guard lock(mutex_);
        wantFlush_ = true;
    }
    wake_.notify_all();
}

void BoardLink::refreshBoard(std::int64_t day) {
    {
        const std::lock_guard lock(mutex_);
        wantBoard_ = day;
    }
    wake_.notify_all();
}

std::vector<std::string> BoardLink::boardLines() {
    const std::lock_guard lock(mutex_);
    return boardLines_;
}

void BoardLink::work() {
    board::BoardClient client(url_);
    if (!client.valid()) {
        engine::logFormat(engine::LogPriority::Warn, "board", "not a board's address: %s",
                          url_.c_str());
    }
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || wantTicket_ || wantFlush_ || wantBoard_; });
        // At the end, the games of this run still go out (a board that is not there answers at
        // once or within the client's timeouts; what is not sent stays in the queue).
        if (stop_ && !wantFlush_) {
            return;
        }
        if (wantTicket_ && !stop_) {
            wantTicket_ = false;
            lock.unlock();
            const auto ticket = client.ticket();
            lock.lock();
            ticket_ = ticket.value_or("");
            continue;
        }
        if (wantFlush_) {
            wantFlush_ = false;
            lock.unlock();
            const int sent = queue_.flush([&](const std::string& b) { return client.send(b); });
            const std::size_t waiting = queue_.pending().size();
            engine::logFormat(engine::LogPriority::Info, "board",
                              "%d game(s) sent to the board, %zu waiting", sent, waiting);
            lock.lock();
            continue;
        }
        if (wantBoard_ && !stop_) {
            const std::int64_t day = *wantBoard_;
            wantBoard_.reset();
            lock.unlock();
            const auto answer = client.board(day, token_);
            std::vector<std::string> lines =
                answer ? drive::boardSummary(*answer) : std::vector<std::string>{};
            lock.lock();
            boardLines_ = std::move(lines);
        }
    }
}

} // namespace host
