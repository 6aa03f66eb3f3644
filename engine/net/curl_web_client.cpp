/*
 * Runs HTTP requests side by side on one curl multi handle. get() sets up a Transfer and queues
 * it; poll() lets curl move data, which reaches keep_body(), then hands ended transfers to
 * finish() and fails those out of time. The caller reads the outcome from the WebRequest, while
 * transfers_ owns the curl side until remove(). Time is whatever the last poll() was given.
 */
#include "engine/net/curl_web_client.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/net/curl_library.h"
#include "engine/net/web_address.h"

namespace lf {

// Curl holds raw pointers to this object and to its error buffer, so it lives behind a unique_ptr:
// its address stays put when transfers_ grows or erases.
struct CurlWebClient::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<WebRequest> request;
    std::string body;
    std::size_t cap = 0;
    bool too_large = false;
    double started = 0.0;
    std::array<char, CURL_ERROR_SIZE> error{};

    ~Transfer() {
        if (easy) CurlLibrary::get().easy_cleanup(easy);
    }
};

namespace {

CURLM* as_multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

// to_string() gives six decimals: 2.5 comes as "2.500000" and is cut to "2.5"; 30 comes as
// "30.000000", is cut to "30." and then loses the point.
std::string seconds_text(double seconds) {
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    return text;
}

}  // namespace

std::size_t CurlWebClient::keep_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // With a cap of 100 and 90 bytes held, a piece of 10 is kept and one of 11 is refused whole.
    // The flag lets finish() tell this from other write errors.
    if (transfer.body.size() + bytes > transfer.cap) {
        transfer.too_large = true;
        return 0;  // curl ends the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

CurlWebClient::CurlWebClient(WebLimits limits) : limits_(limits) {
    multi_ = CurlLibrary::get().multi_init();
    if (!multi_) throw std::runtime_error("libcurl could not make a request queue");
}

CurlWebClient::~CurlWebClient() {
    const CurlLibrary& curl = CurlLibrary::get();
    for (auto& transfer : transfers_) curl.multi_remove_handle(as_multi(multi_), transfer->easy);
    transfers_.clear();
    curl.multi_cleanup(as_multi(multi_));
}

// A request that cannot start comes back already failed rather than null. On those early returns
// the local Transfer frees its easy handle, if it got one.
std::shared_ptr<const WebRequest> CurlWebClient::get(const std::string& url) {
    const CurlLibrary& curl = CurlLibrary::get();
    auto request = std::make_shared<WebRequest>(url);
    if (!is_web_address(url)) {
        request->fail(refused_address_error(url));
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->cap = limits_.max_body_bytes;
    transfer->started = now_;
    transfer->easy = curl.easy_init();
    CURL* easy = transfer->easy;
    if (!easy) {
        request->fail(printable(url) + ": libcurl could not make a request");
        return request;
    }
    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Loopback never goes through a proxy the environment may name.
    curl.easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Stops early when the server announces a larger size; keep_body() covers answers that
    // announce none.
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits_.max_body_bytes));
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, keep_body);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error.data());
    curl.easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "LastFuse");
    if (curl.multi_add_handle(as_multi(multi_), easy) != CURLM_OK) {
        request->fail(printable(url) + ": libcurl could not queue the request");
        return request;
    }
    transfers_.push_back(std::move(transfer));
    return request;
}

void CurlWebClient::poll(double now) {
    const CurlLibrary& curl = CurlLibrary::get();
    now_ = now;
    if (transfers_.empty()) return;
    int running = 0;
    curl.multi_perform(as_multi(multi_), &running);
    int left = 0;
    // Finished transfers are taken before the timeouts are checked, so an answer completed in the
    // very poll that passes the limit still counts.
    while (CURLMsg* message = curl.multi_info_read(as_multi(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl.easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        finish(*transfer, message->data.result);
    }
    // Gathered first because remove() erases from transfers_, which would break a loop over it.
    std::vector<Transfer*> late;
    for (const auto& transfer : transfers_) {
        if (now - transfer->started >= limits_.timeout_seconds) late.push_back(transfer.get());
    }
    for (Transfer* transfer : late) {
        transfer->request->fail(printable(transfer->request->url()) + ": no answer within " +
                                seconds_text(limits_.timeout_seconds) + " s");
        remove(*transfer);
    }
}

// Settles the request, then destroys the transfer, so the reference is dead on return. The size
// test comes first, since a refusal by keep_body() also shows up as a curl error and would get a
// vaguer message.
void CurlWebClient::finish(Transfer& transfer, int code) {
    const CurlLibrary& curl = CurlLibrary::get();
    WebRequest& request = *transfer.request;
    const std::string url = printable(request.url());
    long status = 0;
    curl.easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto result = static_cast<CURLcode>(code);
    if (transfer.too_large || result == CURLE_FILESIZE_EXCEEDED) {
        request.fail(url + ": the answer is larger than " + std::to_string(limits_.max_body_bytes) +
                         " bytes",
                     static_cast<int>(status));
    } else if (result != CURLE_OK) {
        const std::string reason =
            transfer.error[0] ? std::string(transfer.error.data()) : curl.easy_strerror(result);
        request.fail(url + ": " + reason, static_cast<int>(status));
    } else if (status >= 400) {
        // To curl a 404 is a completed transfer, hence the separate test; the body goes along with
        // the failure.
        request.fail(status_error(request.url(), static_cast<int>(status)),
                     static_cast<int>(status), std::move(transfer.body));
    } else {
        request.finish(static_cast<int>(status), std::move(transfer.body));
    }
    remove(transfer);
}

void CurlWebClient::remove(Transfer& transfer) {
    const CurlLibrary& curl = CurlLibrary::get();
    curl.multi_remove_handle(as_multi(multi_), transfer.easy);
    std::erase_if(transfers_, [&](const auto& t) { return t.get() == &transfer; });
}

}  // namespace lf
