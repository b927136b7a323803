#pragma once
// Asynchronous HTTP GET on one libcurl multi handle, driven by poll() once per frame on the main
// thread: no threads of our own, and poll() never waits on the network. Addresses may be http://,
// https:// or file:// URLs, or plain file-system paths (absolute, or relative to the working
// folder), which read the file. A status of 400 or more is an error; redirects are followed
// (bounded) to http and https only.
//
// Every body has a size cap by its kind, checked against the length header and again while the
// body arrives: over it the transfer is aborted, the request fails and an error line naming the
// address and the cap goes to the client's log. The body is held only in memory, so a hostile or
// broken server costs at most about twice the cap.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw {

class Log;

// What a body is for, which picks its size cap.
enum class BodyKind {
    Document,  // Configuration documents and texts.
    Picture,   // Still pictures and GIF animations.
};

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{10'000};  // Until the connection is up.
    std::chrono::milliseconds timeout{30'000};         // For the whole transfer.
    long maxRedirects = 10;
    std::size_t maxDocumentBytes = std::size_t{1} << 20;  // Cap of a document or text: 1 MiB.
    std::size_t maxPictureBytes = std::size_t{16} << 20;  // Cap of a picture or GIF: 16 MiB.

    std::size_t capFor(BodyKind kind) const {  // The byte cap of a body of that kind.
        return kind == BodyKind::Picture ? maxPictureBytes : maxDocumentBytes;
    }
};

class HttpRequest {
  public:
    bool done() const { return done_; }                  // Finished, failed or aborted.
    const std::string& error() const { return error_; }  // Empty unless done with a failure.
    const std::vector<std::uint8_t>& bytes() const;      // The body; empty until done.
    const std::string& text() const;                     // The body as text; empty until done.
    long status() const { return status_; }              // HTTP status; 0 before or for files.
    const std::string& url() const { return url_; }      // The address as given to get().
    double progress() const { return done_ ? 1.0 : progress_; }  // 0 to 1; 1 once done.

    // Stops the transfer: done at once with the error "aborted" (no effect once done).
    void abort();

  private:
    friend class HttpClient;
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}
    void finish(std::string error, std::vector<std::uint8_t> body = {});

    std::string url_;
    bool done_ = false;
    bool aborted_ = false;
    std::string error_;
    std::vector<std::uint8_t> bytes_;
    mutable std::optional<std::string> text_;
    long status_ = 0;
    double progress_ = 0.0;
};

class HttpClient {
  public:
    // Over-cap transfers are reported to `log` when it is given; it must outlive the client.
    explicit HttpClient(HttpOptions defaults = {}, Log* log = nullptr);
    // Requests still in flight become done with the error "aborted"; they stay valid.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET with the client's options (or the given ones), its body capped by its kind.
    // The request is never done before the next poll(), even when it fails at once (bad
    // address, protocol not allowed).
    std::shared_ptr<HttpRequest> get(std::string url, BodyKind kind = BodyKind::Document);
    std::shared_ptr<HttpRequest> get(std::string url, const HttpOptions& options,
                                     BodyKind kind = BodyKind::Document);

    // Moves every transfer on as far as it can without waiting and marks finished requests
    // done. A request that nobody but the client holds any more is dropped here.
    void poll();

    void setDefaults(const HttpOptions& options) { defaults_ = options; }  // For later get()s.
    const HttpOptions& defaults() const { return defaults_; }
    std::size_t inFlight() const { return transfers_.size() + failed_.size(); }

  private:
    struct Transfer;
    void finish(Transfer& transfer, int code);
    void drop(void* easy);

    void* multi_;
    HttpOptions defaults_;
    Log* log_;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;  // By curl easy handle.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::string>> failed_;
};

// The URL that get() fetches for an address: plain paths become percent-encoded file:// URLs, and
// in URLs the bytes no URL may hold (spaces, controls, non-ASCII) are percent-encoded.
std::string requestUrl(const std::string& address);

// The error text of a request whose body went over `cap` bytes.
std::string overCapError(std::size_t cap);

}  // namespace fw
