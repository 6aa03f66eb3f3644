// Ping: is a host reachable? A ping is done once the host answered; one that gets no answer
// within its timeout stays not done. The system pinger sends an ICMP echo on a datagram socket
// where the system allows unprivileged ones, and otherwise tries a TCP connection to a port.
// Hosts are numeric IPv4 addresses: no name lookup ever blocks the frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lf {

class PingProbe {
  public:
    explicit PingProbe(std::string address) : address_(std::move(address)) {}
    const std::string& address() const { return address_; }
    bool done() const { return done_; }
    void set_done() { done_ = true; }

  private:
    std::string address_;
    bool done_ = false;
};

class Pinger {
  public:
    virtual ~Pinger() = default;
    virtual std::shared_ptr<const PingProbe> ping(const std::string& address) = 0;
    // Moves the pings on; `now` is the world's unscaled time, the clock of the timeouts.
    virtual void poll(double now) = 0;
};

struct PingOptions {
    double timeout_seconds = 8.0;
    int tcp_port = 53;       // the port the TCP probe connects to
    bool allow_icmp = true;  // false: always the TCP probe
};

class SystemPinger final : public Pinger {
  public:
    explicit SystemPinger(PingOptions options = {});
    ~SystemPinger() override;
    SystemPinger(const SystemPinger&) = delete;
    SystemPinger& operator=(const SystemPinger&) = delete;

    std::shared_ptr<const PingProbe> ping(const std::string& address) override;
    void poll(double now) override;

    // Whether this system lets the pinger send ICMP echoes.
    static bool icmp_available();

  private:
    struct Probe;
    PingOptions options_;
    std::vector<std::unique_ptr<Probe>> probes_;
    double now_ = 0.0;
};

// Answers every ping at the next poll while `online`, none while not; keeps the addresses.
class RecordingPinger final : public Pinger {
  public:
    std::shared_ptr<const PingProbe> ping(const std::string& address) override;
    void poll(double now) override;

    bool online = false;
    std::vector<std::string> pinged;

  private:
    std::vector<std::shared_ptr<PingProbe>> pending_;
};

}  // namespace lf
