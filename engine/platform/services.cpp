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

bool SystemUrlOpener::open_url(const std::string& url) {
    if (!is_openable_url(url)) return false;
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open hands the address over and exits; reap it so no zombie stays behind.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RecordingUrlOpener::open_url(const std::string& url) {
    if (!is_openable_url(url)) return false;
    opened.push_back(url);
    return true;
}

}  // namespace lf
