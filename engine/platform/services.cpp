#include "engine/platform/services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace lf {

bool is_openable_url(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "market://"}) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) {
            // Control characters never belong in an address handed to another program.
            for (char c : url) {
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
            }
            return true;
        }
    }
    return false;
}

SystemUrlOpener::~SystemUrlOpener() {
    // Still running ones are left to finish on their own; init adopts them when we exit.
    reap();
}

bool SystemUrlOpener::open_url(const std::string& url) {
    reap();
    if (!is_openable_url(url)) return false;
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    // A session of its own: the terminal's signals (Ctrl+C on the game) do not reach it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) return false;
    running_.push_back(pid);
    return true;
}

std::size_t SystemUrlOpener::reap() {
    std::erase_if(running_, [](int pid) {
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        // Finished, or no longer ours to wait for.
        return done != 0;
    });
    return running_.size();
}

bool RecordingUrlOpener::open_url(const std::string& url) {
    if (!is_openable_url(url)) return false;
    opened.push_back(url);
    return true;
}

}  // namespace lf
