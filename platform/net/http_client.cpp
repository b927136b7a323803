/*
 * Runs HTTP and file transfers on one curl multi handle. get() configures an easy handle and
 * stores it in transfers_, or puts a start-up failure in failed_ so that it surfaces later. poll()
 * delivers those failures, drops unwanted transfers, lets curl work and then passes each completed
 * one through finish() and drop(). While curl works, its callbacks write into the Transfer, which
 * must therefore stay at one address until its handle leaves the multi handle.
 */
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/log.h"
#include "platform/net/http.h"

namespace fw {

// What the body callback sees: the body so far and its cap.
struct BodySink {
    // Never grows past cap; onBody() relies on that when it subtracts.
    std::vector<std::uint8_t> bytes;
    std::size_t cap = 0;
    // Tells a cap abort from running out of memory, since curl reports both as a write error.
    bool overCap = false;
};

// Curl holds raw pointers to body, progress and errorBuffer, so a Transfer is not copyable and
// lives behind a unique_ptr. Its handle must be out of the multi handle before the destructor
// frees it.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<HttpRequest> request;
    BodySink body;
    double progress = 0.0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { curl_easy_cleanup(easy); }
};

namespace {

void initCurlOnce() {
    // The function-local static makes the global initialisation run once, however many clients are
    // created.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialised;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    std::size_t bytes = size * count;
    // Bodies without a length header, or decompressed ones, are only seen here.
    if (bytes > sink->cap - sink->bytes.size()) {
        sink->overCap = true;
        return 0;  // curl then fails the transfer with a write error.
    }
    // An exception must not pass through curl's C code, so a failed allocation becomes a short
    // return.
    try {
        sink->bytes.insert(sink->bytes.end(), data, data + bytes);
    } catch (const std::bad_alloc&) {
        return 0;  // curl then fails the transfer with a write error.
    }
    return bytes;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    // Short of 1 until the request is done: the last bytes may still have to be checked.
    if (total > 0)
        *static_cast<double*>(user) =
            std::min(0.99, static_cast<double>(now) / static_cast<double>(total));
    return 0;
}

std::string errorText(CURLcode code, const char* buffer) {
    std::string general = curl_easy_strerror(code);
    std::string detail = buffer;
    if (detail.empty()) return general;
    // Curl's detail is used alone when it already contains the general text, or for an HTTP error
    // status; otherwise the two are joined.
    if (code == CURLE_HTTP_RETURNED_ERROR || detail.find(general) != std::string::npos)
        return detail;
    return general + ": " + detail;
}

bool isNetworkAddress(const std::string& url) {
    auto startsWith = [&](std::string_view scheme) {
        return url.size() >= scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("http://") || startsWith("https://");
}

template <typename Value>
void setOption(CURL* easy, CURLcode& rc, CURLoption option, Value value) {
    // The first failure sticks in rc and later options are skipped, so get() needs just one check
    // at the end.
    if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
}

// A transfer whose requester went away (a scene change ended the routine waiting for it).
constexpr const char* kAbandoned = "dropped unfinished: nobody waits for it any more";

}  // namespace

std::string overCapError(std::size_t cap) {
    return "body over the cap of " + std::to_string(cap) + " bytes, transfer aborted";
}

HttpClient::HttpClient(HttpOptions defaults, Log* log) : defaults_(defaults), log_(log) {
    initCurlOnce();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The order matters: handles leave the multi handle, then clear() frees them, and the multi
    // handle goes last. Requests in failed_ finish with their own error text.
    for (auto& [easy, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, easy);
        if (!transfer->request->done()) transfer->request->finish("aborted");
    }
    transfers_.clear();
    for (auto& [request, error] : failed_)
        if (!request->done()) request->finish(std::move(error));
    curl_multi_cleanup(multi_);
}

std::shared_ptr<HttpRequest> HttpClient::get(std::string url, BodyKind kind) {
    return get(std::move(url), defaults_, kind);
}

std::shared_ptr<HttpRequest> HttpClient::get(std::string url, const HttpOptions& options,
                                             BodyKind kind) {
    // The constructor is private to HttpClient, so std::make_shared could not call it.
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url)));
    if (request->url().empty()) {
        // Parked here rather than finished, so the caller gets a request that is not yet done; the
        // next poll() delivers the error.
        failed_.emplace_back(request, "empty address");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->body.cap = options.capFor(kind);
    transfer->easy = multi_ != nullptr ? curl_easy_init() : nullptr;
    if (transfer->easy == nullptr) {
        failed_.emplace_back(request, "cannot start an HTTP transfer");
        return request;
    }

    CURL* easy = transfer->easy;
    std::string target = requestUrl(request->url());
    CURLcode rc = CURLE_OK;
    setOption(easy, rc, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // Curl copies the string, so target may go out of scope after this function.
    setOption(easy, rc, CURLOPT_URL, target.c_str());
    setOption(easy, rc, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must not be able to send us to a local file.
    setOption(easy, rc, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setOption(easy, rc, CURLOPT_FOLLOWLOCATION, 1L);
    setOption(easy, rc, CURLOPT_MAXREDIRS, options.maxRedirects);
    setOption(easy, rc, CURLOPT_CONNECTTIMEOUT_MS,
              static_cast<long>(options.connectTimeout.count()));
    setOption(easy, rc, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    setOption(easy, rc, CURLOPT_NOSIGNAL, 1L);
    // Makes a status of 400 or more fail the transfer instead of delivering the error page as a
    // body.
    setOption(easy, rc, CURLOPT_FAILONERROR, 1L);
    setOption(easy, rc, CURLOPT_ACCEPT_ENCODING, "");
    // Refuses an announced length over the cap before any of the body is read.
    setOption(easy, rc, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->body.cap));
    setOption(easy, rc, CURLOPT_WRITEFUNCTION, &onBody);
    setOption(easy, rc, CURLOPT_WRITEDATA, &transfer->body);
    // Curl calls the progress function only when this is switched off.
    setOption(easy, rc, CURLOPT_NOPROGRESS, 0L);
    setOption(easy, rc, CURLOPT_XFERINFOFUNCTION, &onProgress);
    setOption(easy, rc, CURLOPT_XFERINFODATA, &transfer->progress);
    if (rc != CURLE_OK) {
        // The handle was never added to the multi handle, so destroying the local transfer on
        // return is all the cleanup needed.
        failed_.emplace_back(request, errorText(rc, transfer->errorBuffer));
        return request;
    }
    CURLMcode added = curl_multi_add_handle(multi_, easy);
    if (added != CURLM_OK) {
        failed_.emplace_back(request, curl_multi_strerror(added));
        return request;
    }
    transfers_.emplace(easy, std::move(transfer));
    return request;
}

void HttpClient::poll() {
    // Takes the whole list and leaves failed_ empty, so each error is delivered once.
    for (auto& [request, error] : std::exchange(failed_, {}))
        if (!request->done()) request->finish(std::move(error));

    // Aborted and abandoned transfers go before curl can spend more time on them.
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        const auto& request = it->second->request;
        // Taken before drop(), which erases the current entry and would invalidate the iterator.
        auto next = std::next(it);
        if (!request->aborted_ && request.use_count() == 1 && log_ != nullptr &&
            isNetworkAddress(request->url()))
            log_->warning("HTTP: " + request->url() + ": " + kAbandoned);
        // The transfer itself holds one reference, so a count of 1 means no caller is left. The
        // request reference dies with the entry and must not be used after this.
        if (request->aborted_ || request.use_count() == 1) drop(it->first);
        it = next;
    }
    if (transfers_.empty()) return;

    int running = 0;
    CURLMcode performed = curl_multi_perform(multi_, &running);
    if (performed != CURLM_OK) {
        std::string error = curl_multi_strerror(performed);
        // An error of the multi handle itself concerns every transfer, so all of them fail with
        // its text.
        for (auto& [easy, transfer] : transfers_) {
            curl_multi_remove_handle(multi_, easy);
            transfer->request->finish(error);
        }
        transfers_.clear();
        return;
    }

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message does not survive removing its handle.
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        auto it = transfers_.find(easy);
        if (it == transfers_.end()) continue;
        // Must come before drop(), which destroys the body, error buffer and handle that finish()
        // reads.
        finish(*it->second, result);
        drop(easy);
    }
    for (auto& [easy, transfer] : transfers_) transfer->request->progress_ = transfer->progress;
}

void HttpClient::finish(Transfer& transfer, int code) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.request->status_ = status;
    auto result = static_cast<CURLcode>(code);
    // Both ways of exceeding the cap end here: onBody() sets overCap, while an announced length
    // fails with CURLE_FILESIZE_EXCEEDED. This is tested first because an overCap abort would
    // otherwise be reported as a plain write error.
    if (transfer.body.overCap || result == CURLE_FILESIZE_EXCEEDED) {
        std::string error = overCapError(transfer.body.cap);
        if (log_ != nullptr) log_->error("HTTP: " + transfer.request->url() + ": " + error);
        // The partial body goes now, not when the transfer is dropped.
        transfer.body.bytes = {};
        transfer.request->finish(std::move(error));
    } else if (result == CURLE_OK) {
        transfer.request->finish("", std::move(transfer.body.bytes));
    } else {
        std::string error = errorText(result, transfer.errorBuffer);
        // Failed files are the callers' business (a missing shipped file is a normal case);
        // a failed network transfer is worth a line.
        if (log_ != nullptr && isNetworkAddress(transfer.request->url()))
            log_->warning("HTTP: " + transfer.request->url() + ": " + error);
        transfer.request->finish(std::move(error));
    }
}

void HttpClient::drop(void* easy) {
    // Must precede the erase, which frees the easy handle through the Transfer destructor.
    curl_multi_remove_handle(multi_, easy);
    transfers_.erase(easy);
}

}  // namespace fw
