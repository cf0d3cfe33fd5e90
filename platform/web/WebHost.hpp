// The five host services on a web page: showURL opens a new tab, openShare uses the Web Share API
// where the browser has it and the clipboard otherwise; the leader board, ads and score
// submissions have no service behind them on the page and are logged, one "host: ..." line each.
#pragma once

#include "app/Host.hpp"

namespace web {

class WebHost final : public app::Host {
public:
    void showLeaderBoard() override;
    void submitScore(std::string_view score) override;
    void showURL(std::string_view link) override;
    void openShare(std::string_view text) override;
    void showAd() override;
};

} // namespace web
