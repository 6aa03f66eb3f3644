/*
 * Holds one notice at a time, a new one replacing the last and starting its own 3.5 seconds; a
 * null inner opener counts as failure.
 */
#include "frontend/ui_notice.h"

namespace lf {

void UiNotice::show(std::string words, double now) {
    words_ = std::move(words);
    until_ = now + seconds_shown;
}

const std::string* UiNotice::shown(double now) const {
    return now < until_ && !words_.empty() ? &words_ : nullptr;
}

bool NoticeUrlOpener::open_url(const std::string& url) {
    const bool opened = inner_ && inner_->open_url(url);
    say_(opened ? "Opening the page in your web browser" : "No web browser could open " + url);
    return opened;
}

}  // namespace lf
