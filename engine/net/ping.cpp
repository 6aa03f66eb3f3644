/*
 * Probes IPv4 addresses without waiting for them. ping() starts an ICMP echo or, where no ICMP
 * socket can be had, a TCP connection, and hands back a PingProbe; poll() marks it done when the
 * answer is good and discards probes that ended or timed out. A probe that fails is simply not
 * marked done. RecordingPinger keeps the addresses and settles its probes at the next poll(),
 * without traffic.
 */
#include "engine/net/ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace lf {

namespace {

// An owned socket, closed when it goes.
class Socket {
  public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    // The source is left with -1, so just one of the two closes the descriptor.
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&& other) noexcept {
        if (this != &other) {
            close_now();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Socket() { close_now(); }
    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void close_now() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

// A datagram ICMP socket needs no root, but the system may refuse it; the result is then not
// valid().
Socket icmp_socket() {
    return Socket(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP));
}

}  // namespace

struct SystemPinger::Probe {
    std::shared_ptr<PingProbe> result;
    Socket socket;
    bool icmp = false;
    double started = 0.0;
};

SystemPinger::SystemPinger(PingOptions options) : options_(options) {}
SystemPinger::~SystemPinger() = default;

bool SystemPinger::icmp_available() {
    return icmp_socket().valid();
}

std::shared_ptr<const PingProbe> SystemPinger::ping(const std::string& address) {
    auto result = std::make_shared<PingProbe>(address);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) return result;

    auto probe = std::make_unique<Probe>();
    probe->result = result;
    probe->started = now_;
    // TCP is tried only when this socket cannot be had, not when an echo stays unanswered.
    if (options_.allow_icmp) probe->socket = icmp_socket();
    if (probe->socket.valid()) {
        probe->icmp = true;
        // The kernel fills in the identifier and the checksum of a datagram echo.
        icmphdr echo{};
        echo.type = ICMP_ECHO;
        echo.un.echo.sequence = htons(1);
        if (::sendto(probe->socket.fd(), &echo, sizeof echo, 0,
                     reinterpret_cast<const sockaddr*>(&target), sizeof target) < 0)
            return result;
    } else {
        if (options_.tcp_port <= 0 || options_.tcp_port > 65535) return result;
        target.sin_port = htons(static_cast<std::uint16_t>(options_.tcp_port));
        probe->socket =
            Socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
        if (!probe->socket.valid()) return result;
        // A non-blocking connect normally reports EINPROGRESS and finishes later; one that
        // succeeds at once needs no polling.
        if (::connect(probe->socket.fd(), reinterpret_cast<const sockaddr*>(&target),
                      sizeof target) == 0) {
            result->set_done();
            return result;
        }
        if (errno != EINPROGRESS) return result;
    }
    probes_.push_back(std::move(probe));
    return result;
}

void SystemPinger::poll(double now) {
    now_ = now;
    for (auto& probe : probes_) {
        // An echo reply makes the socket readable; a connection attempt that ends, well or not,
        // makes it writable.
        pollfd entry{probe->socket.fd(), static_cast<short>(probe->icmp ? POLLIN : POLLOUT), 0};
        if (::poll(&entry, 1, 0) <= 0) continue;
        if (probe->icmp) {
            icmphdr reply{};
            const auto got = ::recv(probe->socket.fd(), &reply, sizeof reply, 0);
            // Just the header is read; the rest of the datagram is cut off. Another ICMP type
            // leaves the probe waiting.
            if (got >= static_cast<ssize_t>(sizeof reply) && reply.type == ICMP_ECHOREPLY) {
                probe->result->set_done();
            } else if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                probe->socket.close_now();
            }
        } else {
            int error = 0;
            // Writable alone does not mean connected: SO_ERROR holds the outcome, 0 for success.
            socklen_t size = sizeof error;
            ::getsockopt(probe->socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size);
            if (error == 0) probe->result->set_done();
            // A refused connection is an answer of sorts, but not the one a probe wants.
            probe->socket.close_now();
        }
        if (probe->result->done()) probe->socket.close_now();
    }
    // A closed socket marks a probe that has ended, so those go together with the ones out of
    // time.
    std::erase_if(probes_, [&](const auto& probe) {
        return !probe->socket.valid() || now - probe->started >= options_.timeout_seconds;
    });
}

std::shared_ptr<const PingProbe> RecordingPinger::ping(const std::string& address) {
    pinged.push_back(address);
    auto probe = std::make_shared<PingProbe>(address);
    pending_.push_back(probe);
    return probe;
}

void RecordingPinger::poll(double) {
    // A ping sent while offline is lost, as an echo is.
    if (online) {
        for (const auto& probe : pending_) probe->set_done();
    }
    pending_.clear();
}

}  // namespace lf
