#include "platform/net/http.h"

namespace fw {

const std::vector<std::uint8_t>& HttpRequest::bytes() const {
    return bytes_;
}

const std::string& HttpRequest::text() const {
    static const std::string kEmpty;
    if (!done_) return kEmpty;
    if (!text_) text_.emplace(bytes_.begin(), bytes_.end());
    return *text_;
}

void HttpRequest::abort() {
    if (done_) return;
    // The client sees the flag at its next poll and drops the transfer.
    aborted_ = true;
    finish("aborted");
}

void HttpRequest::finish(std::string error, std::vector<std::uint8_t> body) {
    done_ = true;
    error_ = std::move(error);
    bytes_ = std::move(body);
    text_.reset();
}

}  // namespace fw
