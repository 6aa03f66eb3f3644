// UiNotice: one short line the window shows over everything for a few seconds, saying what a
// click did outside the game: a store page handed to the web browser, or no browser to take it.
// Without it, "Rate Us" and the promotion tiles look dead on a desktop with no browser.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/services.h"

namespace lf {

class UiNotice {
  public:
    static constexpr double seconds_shown = 3.5;

    void show(std::string words, double now);
    // The words while they show, otherwise null.
    const std::string* shown(double now) const;

  private:
    std::string words_;
    double until_ = -1.0;
};

// Opens addresses through `inner` and tells `say` what came of each.
class NoticeUrlOpener final : public UrlOpener {
  public:
    NoticeUrlOpener(std::unique_ptr<UrlOpener> inner, std::function<void(std::string)> say)
        : inner_(std::move(inner)), say_(std::move(say)) {}
    bool open_url(const std::string& url) override;

  private:
    std::unique_ptr<UrlOpener> inner_;
    std::function<void(std::string)> say_;
};

}  // namespace lf
