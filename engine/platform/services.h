// Platform services behind small interfaces, each with a real and a recording implementation:
// opening an address, quitting, and the screen settings (orientation, sleep time-out).
// The world holds one of each; headless runs and tests use the recording ones.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/clock.h"

namespace lf {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // True when the address was handed to the system; only http, https and market addresses are.
    virtual bool open_url(const std::string& url) = 0;
};

// Hands the address to xdg-open as one argument, with no shell in between. The opener runs
// detached in a session of its own and is never waited for: the frame goes on while it works,
// and finished openers are reaped without blocking at the next open and when this goes.
class SystemUrlOpener final : public UrlOpener {
  public:
    explicit SystemUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;
    ~SystemUrlOpener() override;

    // True when the opener was started; what it makes of the address is its own affair.
    bool open_url(const std::string& url) override;
    // Reaps the openers that have finished; how many are still running.
    std::size_t reap();

  private:
    std::string program_;
    std::vector<int> running_;
};

class RecordingUrlOpener final : public UrlOpener {
  public:
    bool open_url(const std::string& url) override;
    std::vector<std::string> opened;
};

bool is_openable_url(std::string_view url);

enum class ScreenOrientation { portrait, landscape_left, landscape_right, auto_rotation };

class AppControl {
  public:
    virtual ~AppControl() = default;
    virtual void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    virtual void set_orientation(ScreenOrientation orientation) { orientation_ = orientation; }
    ScreenOrientation orientation() const { return orientation_; }
    // Seconds before the screen sleeps; negative: never.
    virtual void set_sleep_timeout(int seconds) { sleep_timeout_ = seconds; }
    int sleep_timeout() const { return sleep_timeout_; }

  private:
    bool quit_requested_ = false;
    ScreenOrientation orientation_ = ScreenOrientation::landscape_left;
    int sleep_timeout_ = -2;
};

class RecordingAppControl final : public AppControl {
  public:
    void quit() override {
        ++quit_calls;
        AppControl::quit();
    }
    int quit_calls = 0;
};

struct Platform {
    std::unique_ptr<UrlOpener> urls = std::make_unique<RecordingUrlOpener>();
    std::unique_ptr<AppControl> app = std::make_unique<RecordingAppControl>();
    Clock clock;
};

}  // namespace lf
