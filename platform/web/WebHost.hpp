// The five host services on a web page: showURL opens a new tab, openShare uses the Web Share API
// where the browser has it and the clipboard otherwise, the leader board is the page's own scores
// card; ads and score submissions have no service behind them on the page. Each call is logged,
// one "host: ..." line.
#pragma once

#include <functional>
#include <utility>

#include "app/Host.hpp"

namespace web {

class WebHost final : public app::Host {
public:
    // What the leader board shows: the page's scores card.
    explicit WebHost(std::function<void()> showScores) : showScores_(std::move(showScores)) {}

    void showLeaderBoard() override;
    void submitScore(std::string_view score) override;
    void showURL(std::string_view link) override;
    void openShare(std::string_view text) override;
    void showAd() override;

private:
    std::function<void()> showScores_;
};

} // namespace web
