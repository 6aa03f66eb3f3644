/*
 * Settles web requests and words their errors. The recording client's get notes the address, fails
 * a bad one at once and queues the rest for the next poll. Caller and queue share one request
 * object, so the outcome shows up through the pointer get returned.
 */
#include "engine/net/web_request.h"

#include "engine/net/web_address.h"

namespace lf {

void WebRequest::finish(int status, std::string body) {
    done_ = true;
    status_ = status;
    body_ = std::move(body);
}

// The error must not be empty: failed() tells a failure from a success by that text alone.
void WebRequest::fail(std::string error, int status, std::string body) {
    done_ = true;
    error_ = std::move(error);
    status_ = status;
    body_ = std::move(body);
}

std::string refused_address_error(const std::string& url) {
    return "\"" + printable(url) + "\" is not an http or https address";
}

std::string status_error(const std::string& url, int status) {
    return printable(url) + ": HTTP status " + std::to_string(status);
}

std::shared_ptr<const WebRequest> RecordingWebClient::get(const std::string& url) {
    requested.push_back(url);
    auto request = std::make_shared<WebRequest>(url);
    if (!is_web_address(url)) {
        request->fail(refused_address_error(url));
    } else {
        pending_.push_back(request);
    }
    return request;
}

void RecordingWebClient::poll(double) {
    for (const auto& request : pending_) {
        const auto answer = answers.find(request->url());
        if (answer == answers.end()) {
            // No answer leaves the status at its default of 0.
            request->fail(printable(request->url()) + ": no network");
        } else if (answer->second.status >= 400) {
            // A 404 fails but keeps its status and body; a 399 would finish as a success.
            request->fail(status_error(request->url(), answer->second.status),
                          answer->second.status, answer->second.body);
        } else {
            request->finish(answer->second.status, answer->second.body);
        }
    }
    pending_.clear();
}

}  // namespace lf
