// Routes, limits and the answers' headers.
#include "server/HttpServer.hpp"

#include <httplib.h>

#include "drive/Json.hpp"
#include "server/Board.hpp"

namespace board {

namespace {

void send(httplib::Response& res, const Answer& a) {
    res.status = a.status;
    res.set_content(a.body, a.contentType);
    res.set_header("Cache-Control", "no-store");
    if (a.retryAfter > 0) {
        res.set_header("Retry-After", std::to_string(a.retryAfter));
    }
}

} // namespace

HttpServer::HttpServer(Board& board, const std::filesystem::path& site, int threads)
    : board_(board), server_(std::make_unique<httplib::Server>()) {
    httplib::Server& s = *server_;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    s.set_payload_max_length(board_.config().longestBody);
    // A client that sends or reads too slowly loses its connection.
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    s.set_keep_alive_timeout(5);
    // A kept-alive connection holds its thread: a few requests each, so that all get served.
    s.set_keep_alive_max_count(10);

    s.Post("/api/games", [this](const httplib::Request& req, httplib::Response& res) {
        send(res, board_.submit(req.body, req.remote_addr));
    });
    s.Post("/api/tickets", [this](const httplib::Request& req, httplib::Response& res) {
        send(res, board_.ticket(req.remote_addr));
    });
    s.Get("/api/board", [this](const httplib::Request& req, httplib::Response& res) {
        send(res, board_.board(req.get_param_value("day"), req.get_param_value("mode"),
                               req.has_param("all"), req.get_header_value("Krodwell-Token")));
    });
    s.Get(R"(/api/games/([^/]+)/replay)",
          [this](const httplib::Request& req, httplib::Response& res) {
              send(res, board_.replay(req.matches[1].str()));
          });
    if (!site.empty()) {
        // As scripts/serve-web.py serves the page: its types, and nothing cached unchecked.
        s.set_mount_point("/", site.string(), httplib::Headers{{"Cache-Control", "no-cache"}});
        s.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        s.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
        s.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
        s.set_file_extension_and_mimetype_mapping("js", "text/javascript");
    }
    s.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            const char* why = res.status == 413   ? "the body is larger than the board takes"
                              : res.status == 404 ? "no such address"
                                                  : "the request was refused";
            res.set_content(drive::JsonObject().add("error", why).str(), "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }));
    s.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            res.set_content(drive::JsonObject().add("error", "the board failed").str(),
                            "application/json");
        });
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
    if (port == 0) {
        return server_->bind_to_any_port(host);
    }
    return server_->bind_to_port(host, port) ? port : -1;
}

bool HttpServer::run() {
    return server_->listen_after_bind();
}

void HttpServer::stop() {
    server_->stop();
}

} // namespace board
