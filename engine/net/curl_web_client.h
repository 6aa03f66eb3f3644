// CurlWebClient: web requests on libcurl's multi interface, driven by poll() on the main thread
// (no thread of ours). Only http and https, redirects included; a body over the cap and a
// request past its timeout fail with an error naming the address.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/net/web_request.h"

namespace lf {

class CurlWebClient final : public WebClient {
  public:
    explicit CurlWebClient(WebLimits limits = {});
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    std::shared_ptr<const WebRequest> get(const std::string& url) override;
    void poll(double now) override;

    const WebLimits& limits() const { return limits_; }

  private:
    struct Transfer;

    static std::size_t keep_body(char* data, std::size_t size, std::size_t count, void* user);
    void finish(Transfer& transfer, int code);
    void remove(Transfer& transfer);

    WebLimits limits_;
    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    double now_ = 0.0;
};

}  // namespace lf
