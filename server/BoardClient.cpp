// Short timeouts: a board that does not answer leaves the game in the queue for later.
#include "server/BoardClient.hpp"

#include <httplib.h>

#include "drive/Day.hpp"
#include "drive/JsonReader.hpp"

namespace board {

engine::Result<std::string> fetchText(const std::string& url, std::size_t largest) {
    const auto scheme = url.find("://");
    const auto path = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
    if (scheme == std::string::npos || path == std::string::npos ||
        (url.compare(0, scheme, "http") != 0 && url.compare(0, scheme, "https") != 0)) {
        return engine::Failure{url + ": not an http:// or https:// address of a file"};
    }
    httplib::Client client(url.substr(0, path));
    if (!client.is_valid()) {
        return engine::Failure{url + ": not an address the client can use"};
    }
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    std::string text;
    bool tooLarge = false;
    const auto res = client.Get(url.substr(path).c_str(), [&](const char* data, size_t length) {
        if (text.size() + length > largest) {
            tooLarge = true;
            return false;
        }
        text.append(data, length);
        return true;
    });
    if (tooLarge) {
        return engine::Failure{url + ": larger than " + std::to_string(largest) + " bytes"};
    }
    if (!res) {
        return engine::Failure{url + ": " + httplib::to_string(res.error())};
    }
    if (res->status != 200) {
        return engine::Failure{url + ": the server answered " + std::to_string(res->status)};
    }
    return text;
}

BoardClient::BoardClient(const std::string& url) {
    std::string base = url;
    const auto scheme = base.find("://");
    if (scheme == std::string::npos ||
        (base.compare(0, scheme, "http") != 0 && base.compare(0, scheme, "https") != 0)) {
        return;
    }
    const auto path = base.find('/', scheme + 3);
    if (path != std::string::npos) {
        base.resize(path);
    }
    if (base.size() == scheme + 3) {
        return;
    }
    client_ = std::make_unique<httplib::Client>(base);
    if (!client_->is_valid()) {
        client_.reset();
        return;
    }
    client_->set_connection_timeout(3, 0);
    client_->set_read_timeout(10, 0);
    client_->set_write_timeout(10, 0);
}

BoardClient::~BoardClient() = default;

drive::Sending BoardClient::send(const std::string& body) {
    if (!client_) {
        return drive::Sending::Later;
    }
    const auto res = client_->Post("/api/games", body, "application/json");
    if (!res || res->status >= 500 || res->status == 429) {
        return drive::Sending::Later;
    }
    return res->status < 300 ? drive::Sending::Taken : drive::Sending::Refused;
}

std::optional<std::string> BoardClient::ticket() {
    if (!client_) {
        return std::nullopt;
    }
    const auto res = client_->Post("/api/tickets", "", "application/json");
    if (!res || res->status != 201) {
        return std::nullopt;
    }
    const auto json = drive::parseFlatJson(res->body);
    if (!json) {
        return std::nullopt;
    }
    const auto found = json->find("ticket");
    if (found == json->end() || !std::holds_alternative<std::string>(found->second)) {
        return std::nullopt;
    }
    return std::get<std::string>(found->second);
}

std::optional<std::string> BoardClient::board(std::int64_t day, const std::string& token) {
    if (!client_) {
        return std::nullopt;
    }
    const std::string path = "/api/board?day=" + drive::formatDay(day);
    const auto res = client_->Get(path.c_str(), httplib::Headers{{"Krodwell-Token", token}});
    if (!res || res->status != 200) {
        return std::nullopt;
    }
    return res->body;
}

} // namespace board
