/*
 * Serves canned HTTP answers from non-blocking sockets, moved on by the world's before-update
 * callback. Each poll() accepts waiting connections and gives the open ones a step(): read until
 * the header is complete, let answer() pick the route and fill the output, send as much as the
 * socket takes, then drop(). A connection carries one request, and its progress sits in Connection
 * between frames. Routes can change at run time and count from the next request answered.
 */
#include "engine/net/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <stdexcept>
#include <system_error>

#include "engine/core/world.h"

namespace lf {

namespace {

enum class Reply { answer, hang };

struct Route {
    Reply reply = Reply::answer;
    int status = 200;
    std::string body;
    bool with_length = true;
    std::string location;
};

// A closed connection has fd -1 and stays in the list until poll() erases it.
struct Connection {
    int fd = -1;
    std::string in;
    std::string out;
    std::size_t sent = 0;
    bool answered = false;
    bool hanging = false;
};

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

}  // namespace

// Held by a shared_ptr so that the world's callback can keep a weak one: with the server gone, the
// callback finds nothing and does nothing.
struct LoopbackServer::State {
    int listener = -1;
    int port = 0;
    bool up = false;
    std::map<std::string, Route, std::less<>> routes;
    std::vector<Connection> connections;
    std::vector<std::string> requested;

    ~State() {
        close_all();
        if (listener >= 0) ::close(listener);
    }

    // Port 0 asks the system for a free port. The fields are set only at the end, so a throw
    // leaves the state as it was.
    void listen_on(int wanted_port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) throw std::system_error(errno, std::generic_category(), "loopback socket");
        // Lets set_up(true) bind the old port again while earlier connections linger in TIME_WAIT.
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(wanted_port));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 16) != 0) {
            // close() may overwrite errno.
            const int error = errno;
            ::close(fd);
            throw std::system_error(error, std::generic_category(),
                                    "loopback server on port " + std::to_string(wanted_port));
        }
        // Reads back the port really given, which url() and a later set_up(true) rely on.
        socklen_t size = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        listener = fd;
        port = ntohs(address.sin_port);
        up = true;
    }

    void close_all() {
        for (auto& c : connections) ::close(c.fd);
        connections.clear();
    }

    void poll() {
        if (!up) return;
        for (int fd;
             (fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
            connections.push_back({fd, {}, {}, 0, false, false});
        for (auto& c : connections) step(c);
        std::erase_if(connections, [](const Connection& c) { return c.fd < 0; });
    }

    void step(Connection& c) {
        char buffer[4096];
        while (!c.answered) {
            const auto got = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (got > 0) {
                c.in.append(buffer, static_cast<std::size_t>(got));
                // Looked for in all the input so far, as the blank line may be split between two
                // reads.
                if (c.in.find("\r\n\r\n") != std::string::npos) answer(c);
                // drop() sets answered too, which ends this loop.
                if (c.in.size() > 65536) drop(c);
                continue;
            }
            // Zero means the peer closed. EAGAIN means nothing more yet, so the connection waits
            // for the next poll().
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) drop(c);
            return;
        }
        if (c.hanging || c.fd < 0) return;
        while (c.sent < c.out.size()) {
            const auto put =
                ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (put > 0) {
                c.sent += static_cast<std::size_t>(put);
                continue;
            }
            // The socket's buffer is full: sent keeps the place for the next poll(). Other errors
            // fall through to drop().
            if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            break;
        }
        drop(c);
    }

    void answer(Connection& c) {
        c.answered = true;
        // "GET /path HTTP/1.1"
        const auto first = c.in.find(' ');
        // For "GET /a?b=1 HTTP/1.1" the path is "/a?b=1": the query is part of the key. Without a
        // first space, first + 1 wraps to 0 and this search finds none either, leaving the path
        // empty.
        const auto second = c.in.find(' ', first + 1);
        std::string path = first == std::string::npos || second == std::string::npos
                               ? std::string()
                               : c.in.substr(first + 1, second - first - 1);
        requested.push_back(path);
        const auto route = routes.find(path);
        Route reply = route == routes.end() ? Route{Reply::answer, 404, "no such path", true, {}}
                                            : route->second;
        if (reply.reply == Reply::hang) {
            // Left open with nothing to send; step() skips it until close_all().
            c.hanging = true;
            return;
        }
        c.out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
        if (!reply.location.empty()) c.out += "Location: " + reply.location + "\r\n";
        if (reply.with_length)
            c.out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        c.out += "Connection: close\r\n\r\n" + reply.body;
    }

    void drop(Connection& c) {
        if (c.fd >= 0) ::close(c.fd);
        c.fd = -1;
        c.answered = true;
    }
};

LoopbackServer::LoopbackServer(World& world) : state_(std::make_shared<State>()) {
    state_->listen_on(0);
    world.add_before_update([weak = std::weak_ptr<State>(state_)] {
        if (auto state = weak.lock()) state->poll();
    });
}

LoopbackServer::~LoopbackServer() = default;

int LoopbackServer::port() const {
    return state_->port;
}

std::string LoopbackServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + std::string(path);
}

void LoopbackServer::serve(std::string path, std::string body, bool with_length) {
    // Replaces an earlier entry for the same path, as fail(), redirect() and hang() do.
    state_->routes[std::move(path)] = {Reply::answer, 200, std::move(body), with_length, {}};
}

void LoopbackServer::fail(std::string path, int status) {
    state_->routes[std::move(path)] = {Reply::answer, status, "failed on purpose", true, {}};
}

void LoopbackServer::redirect(std::string path, std::string location) {
    state_->routes[std::move(path)] = {Reply::answer, 301, {}, true, std::move(location)};
}

void LoopbackServer::hang(std::string path) {
    state_->routes[std::move(path)] = {Reply::hang, 0, {}, true, {}};
}

// Routes and the requested list survive going down. If the port has been taken meanwhile,
// listen_on() throws and the server stays down with its port remembered, so the call may be
// repeated.
void LoopbackServer::set_up(bool up) {
    if (up == state_->up) return;
    if (!up) {
        state_->close_all();
        ::close(state_->listener);
        state_->listener = -1;
        state_->up = false;
    } else {
        state_->listen_on(state_->port);
    }
}

bool LoopbackServer::up() const {
    return state_->up;
}

std::vector<std::string> LoopbackServer::requested() const {
    return state_->requested;
}

}  // namespace lf
