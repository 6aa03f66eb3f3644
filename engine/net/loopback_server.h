// LoopbackServer: a small HTTP server on 127.0.0.1 for scenarios and tests, polled in the
// world's frame (before update) on the main thread, so a request and its answer move frame by
// frame like everything else. It answers GET requests from a table of paths; a path may fail
// with a status or never answer, and the whole server may go down (refusing connections) and
// come up again on the same port.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

class World;

class LoopbackServer {
  public:
    // Listens on an ephemeral port at once; throws when no socket can be had.
    explicit LoopbackServer(World& world);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const;
    // "http://127.0.0.1:PORT" + path
    std::string url(std::string_view path) const;

    // Without a length the body's end is the connection's end.
    void serve(std::string path, std::string body, bool with_length = true);
    void fail(std::string path, int status);
    void redirect(std::string path, std::string location);
    // Takes the request and never answers it.
    void hang(std::string path);

    // Down: the port refuses connections and open ones are dropped. Up: it listens again.
    void set_up(bool up);
    bool up() const;

    // The paths asked for, in order.
    std::vector<std::string> requested() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace lf
