// The board over HTTP/1.1 (cpp-httplib): the API under /api/ and, when given, a folder of static
// files (the web page) at the root, so a page and its board share one origin. Slow clients time
// out; bodies and headers have limits.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace board {

class Board;

class HttpServer {
public:
    HttpServer(Board& board, const std::filesystem::path& site, int threads = 32);
    ~HttpServer();

    // Binds to the address; port 0 takes a free one. The port bound, or -1.
    [[nodiscard]] int bind(const std::string& host, int port);
    // Serves until stop(); from any thread.
    bool run();
    void stop();

private:
    Board& board_;
    std::unique_ptr<httplib::Server> server_;
};

} // namespace board
