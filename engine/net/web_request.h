// Web requests: GET an address and read the answer once it is done. The client is polled once a
// frame on the main thread; a request is done when it has an answer or an error. The recording
// client answers from a table and keeps every address it was asked for.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lf {

struct WebLimits {
    double timeout_seconds = 10.0;  // real (unscaled) time from the request to its answer
    std::size_t max_body_bytes = 4u << 20;
};

class WebRequest {
  public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    bool done() const { return done_; }
    // Empty on success; otherwise a sentence that names the address.
    const std::string& error() const { return error_; }
    bool failed() const { return done_ && !error_.empty(); }
    // The HTTP status, 0 when no answer came.
    int status() const { return status_; }
    // The answer's body (also kept for an HTTP error status).
    const std::string& body() const { return body_; }

    void finish(int status, std::string body);
    void fail(std::string error, int status = 0, std::string body = {});

  private:
    std::string url_;
    bool done_ = false;
    std::string error_;
    int status_ = 0;
    std::string body_;
};

class WebClient {
  public:
    virtual ~WebClient() = default;
    // Starts a GET; what is not an http or https address fails at once.
    virtual std::shared_ptr<const WebRequest> get(const std::string& url) = 0;
    // Moves the requests on; `now` is the world's unscaled time, the clock of the timeouts.
    virtual void poll(double now) = 0;
};

// Answers at the next poll: from `answers` by address, otherwise with an error, as a machine
// without a network would.
class RecordingWebClient final : public WebClient {
  public:
    struct Answer {
        int status = 200;
        std::string body;
    };

    std::shared_ptr<const WebRequest> get(const std::string& url) override;
    void poll(double now) override;

    std::map<std::string, Answer> answers;
    std::vector<std::string> requested;

  private:
    std::vector<std::shared_ptr<WebRequest>> pending_;
};

// The error of a request for what is not an http or https address.
std::string refused_address_error(const std::string& url);
// The error of an answer with an HTTP error status (400 and above).
std::string status_error(const std::string& url, int status);

}  // namespace lf
