/*
 * Runs an HTTP request as one blocking curl transfer in Perform, either on the caller's thread or
 * on a pool thread that takes jobs in arrival order. The curl callbacks share one Transfer, and
 * Perform turns what they recorded, together with curl's own code, into a single HttpResult. The
 * job queue and the idle and running counts change under _mutex; _stopping is atomic as well,
 * because the progress callback reads it without the lock. Pool results are posted to the
 * main-thread queue, where a weak token decides whether the callback still runs.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace Platform::Net {
namespace {

// Workers and blocking callers can arrive here together; call_once lets one of them initialise
// curl while the others wait.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Holds plain pointers to Perform's locals and to the caller's request, so it must not be used
// once Perform has returned.
struct Transfer {
    CURL* Handle = nullptr;
    const HttpRequest* Request = nullptr;
    const std::atomic<bool>* Cancel = nullptr;
    HttpResponse* Response = nullptr;
    HttpHeaderParser Headers;
    bool BodyTooLarge = false;
    // The address of the last answer that came, which a refused redirect does not replace.
    std::string AnsweredUrl;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    auto& body = t->Response->Body;
    // Subtracting cannot wrap, because the body never grows past the limit, whereas adding n to
    // the size could. With a limit of 10 and 8 bytes held, a chunk of 2 is taken and a chunk of 3
    // is refused whole.
    if (n > t->Request->MaxBodyBytes - body.size()) {
        t->BodyTooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    body.insert(body.end(), data, data + n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Runs for header lines of each answer in a redirect chain; the comparison avoids copying the
    // same address again for every line.
    if (char* url = nullptr; curl_easy_getinfo(t->Handle, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url &&
                             t->AnsweredUrl != url)
        t->AnsweredUrl = url;
    // A count other than n makes curl abort. The parser keeps the reason, and Perform reads it
    // before looking at curl's code.
    return t->Headers.Feed(std::string_view(data, n)) ? n : 0;
}

// A non-zero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK. curl also calls this while
// no data moves, so a stalled transfer can be cancelled too.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->Cancel && t->Cancel->load() ? 1 : 0;
}

// To curl a time-out of 0 means its default, not "at once", so a tiny positive time must not round
// down to it: 0.0002 s rounds to 0 and becomes 1 ms, while 0.25 s gives 250.
long Millis(double seconds) {
    if (seconds <= 0) return 0;
    return std::max(1L, static_cast<long>(std::llround(seconds * 1000.0)));
}

HttpResponse Invalid(std::string error) {
    HttpResponse r;
    r.Result = HttpResult::InvalidRequest;
    r.Error = std::move(error);
    return r;
}

std::string CheckRequest(const HttpRequest& request) {
    if (request.Url.empty()) return "URL is empty";
    for (unsigned char c : request.Url)
        if (c <= 0x20 || c == 0x7f) return "URL holds a space or control character";
    // NaN < 0 is false, so the sign test alone would let NaN through to Millis.
    for (double s : {request.ConnectTimeoutSeconds, request.TimeoutSeconds})
        if (!std::isfinite(s) || s < 0) return "Time-out must be a finite, non-negative number of seconds";
    if (request.MaxRedirects < 0) return "Redirect limit must not be negative";
    // Headers is a public field that can be filled without SetHeader, hence the second check.
    for (const auto& [name, value] : request.Headers) {
        std::string error = HttpRequest::CheckHeader(name, value);
        if (!error.empty()) return error;
    }
    return {};
}

HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* cancel) {
    if (std::string error = CheckRequest(request); !error.empty()) return Invalid(std::move(error));
    GlobalInit();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return Invalid("Could not create an HTTP transfer");
    // curl_slist_append returns null on failure and leaves the old list with the caller, so the
    // list stays a raw pointer while it grows and gets its owner only when complete.
    curl_slist* rawList = nullptr;
    for (const auto& [name, value] : request.Headers) {
        // "Name:" alone would remove a header in curl; "Name;" sends it with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* next = curl_slist_append(rawList, line.c_str());
        if (!next) {
            curl_slist_free_all(rawList);
            return Invalid("Out of memory for request headers");
        }
        rawList = next;
    }
    // curl stores only the pointer to the list, so the list has to live until the transfer is
    // over.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(rawList, &curl_slist_free_all);

    HttpResponse response;
    CURL* c = curl.get();
    Transfer t{c, &request, cancel, &response, {}, false, {}};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, request.Url.c_str());
    // Keeps curl from using signals for name lookup time-outs, which does not work in a program
    // with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Schemes are limited separately for the first address and for redirect targets; either
    // refusal surfaces as CURLE_UNSUPPORTED_PROTOCOL and is sorted out after the transfer.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(request.MaxRedirects));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Loopback never goes through a proxy from the environment.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.ConnectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, Millis(request.TimeoutSeconds));
    // A HEAD answer announces the body it does not send; only a body that comes is held to the limit.
    if (request.Method != HttpMethod::Head)
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.MaxBodyBytes));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    // curl skips the progress callback by default; without this line cancellation would never be
    // noticed.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    if (request.Method == HttpMethod::Head) curl_easy_setopt(c, CURLOPT_NOBODY, 1L);

    CURLcode rc = curl_easy_perform(c);

    // Read before success or failure is decided, so a failed response still carries the status,
    // type, address and headers that arrived.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.StatusCode);
    if (char* type = nullptr; curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        response.ContentType = type;
    if (char* url = nullptr; curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
        response.FinalUrl = url;
    response.Headers = t.Headers.Take();

    // Drops a partial body but keeps the other fields. It moves response out, so its result has to
    // be returned straight away.
    auto fail = [&](HttpResult result, std::string error) {
        response.Result = result;
        response.Error = std::move(error);
        response.Body.clear();
        return std::move(response);
    };
    // Refusals by our own callbacks come first: curl reports them as a mere write error, which
    // would end up as a ConnectionError below.
    if (!t.Headers.Error().empty()) return fail(HttpResult::DataProcessingError, t.Headers.Error());
    // curl gives CURLE_FILESIZE_EXCEEDED when the announced length is over the limit; BodyTooLarge
    // catches a body that outgrows it while arriving.
    if (t.BodyTooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        return fail(HttpResult::DataProcessingError,
                    "Response body exceeds the limit of " + std::to_string(request.MaxBodyBytes) + " bytes");
    if (rc != CURLE_OK) {
        std::string error = errorText[0] ? errorText : curl_easy_strerror(rc);
        if (rc == CURLE_ABORTED_BY_CALLBACK) error = "Request cancelled";
        if (rc == CURLE_OPERATION_TIMEDOUT) response.TimedOut = true;
        long sentBytes = 0;
        curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &sentBytes);
        // The same codes stand for a bad first address and for a bad redirect target. If no
        // request bytes went out, the caller's own URL was at fault.
        if (rc == CURLE_URL_MALFORMAT || rc == CURLE_UNSUPPORTED_PROTOCOL) {
            if (sentBytes == 0) return fail(HttpResult::InvalidRequest, std::move(error));
            if (response.StatusCode >= 300 && response.StatusCode < 400) {
                // The redirect's target was never asked for: the answer is the redirect itself.
                std::string target = response.FinalUrl;
                response.FinalUrl = t.AnsweredUrl;
                response.RedirectRefused = true;
                // Only the scheme is named: a target starting "ftp:" gives "ftp".
                return fail(HttpResult::ConnectionError,
                            "Redirect to " + target.substr(0, target.find(':')) +
                                " refused: only http and https are followed");
            }
            return fail(HttpResult::DataProcessingError, "The answer is not HTTP: " + error);
        }
        if (rc == CURLE_WEIRD_SERVER_REPLY) return fail(HttpResult::DataProcessingError, "The answer is not HTTP: " + error);
        return fail(HttpResult::ConnectionError, std::move(error));
    }
    // curl counts a 4xx or 5xx answer as a completed transfer, so the status has to be tested
    // here.
    if (response.StatusCode >= 400) {
        response.Result = HttpResult::ProtocolError;
        response.Error = "HTTP status " + std::to_string(response.StatusCode);
        return response;  // the error page stays readable
    }
    response.Result = HttpResult::Success;
    return response;
}

}  // namespace

// At least one worker is allowed, or queued jobs would never run. Threads are started by Send, not
// here.
HttpClient::HttpClient(Engine::World&, size_t maxWorkers) : _maxWorkers(std::max<size_t>(1, maxWorkers)) {}

HttpClient::~HttpClient() {
    {
        // Once _stopping is set under the lock, Send adds neither jobs nor threads, so _workers
        // can be joined below without holding it. Callbacks of jobs still queued are never called.
        std::lock_guard lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    for (auto& w : _workers) w.join();
    // Comes after the joins, because a worker may still be copying _token until it ends.
    _token.reset();
}

HttpClient& HttpClient::Default() { return Engine::World::Get().Service<HttpClient>(); }

void HttpClient::Send(HttpRequest request, Callback onDone) {
    {
        std::lock_guard lock(_mutex);
        // The request is moved only when it is accepted, so the warning below can still name its
        // address.
        if (!_stopping) {
            _jobs.push_back({std::move(request), std::move(onDone)});
            // A thread is added only when none is waiting and the limit allows it. A new worker
            // tests the queue before it sleeps, so it finds this job even without the notify.
            if (_idle == 0 && _workers.size() < _maxWorkers) _workers.emplace_back([this] { WorkerLoop(); });
            _wake.notify_one();
            return;
        }
    }
    // Logged outside the lock: log listeners are foreign code.
    Engine::Log::Warning("HttpClient: " + request.Url + " sent while the client shuts down; dropped");
}

Engine::Task<HttpResponse> HttpClient::SendAsync(HttpRequest request) {
    Engine::TaskCompletionSource<HttpResponse> source;
    // Completed on the main thread by the delivery; a dropped delivery frees the waiters.
    Send(std::move(request), [source](HttpResponse r) mutable { source.TrySetResult(std::move(r)); });
    return source.GetTask();
}

// Passes no cancel flag, so only the request's own limits can cut it short.
HttpResponse HttpClient::SendBlocking(const HttpRequest& request) { return Perform(request, nullptr); }

// _running drops before the result is posted, so zero does not mean that every callback has run.
size_t HttpClient::InFlight() const {
    std::lock_guard lock(_mutex);
    return _jobs.size() + _running;
}

void HttpClient::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            ++_idle;
            _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
            --_idle;
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
            // Counted in the same locked step that takes the job off the queue, so InFlight never
            // misses it in between.
            ++_running;
        }
        // Runs unlocked. Passing _stopping as the cancel flag lets the destructor end the transfer
        // rather than wait for it to finish.
        HttpResponse response = Perform(job.Request, &_stopping);
        {
            std::lock_guard lock(_mutex);
            --_running;
            if (_stopping) return;
        }
        std::weak_ptr<Token> alive = _token;
        Engine::MainThreadQueue::Post([alive, done = std::move(job.Done), response = std::move(response)]() mutable {
            // Tested at delivery, since the client may go while the closure waits in the queue. An
            // empty callback just discards the result.
            if (alive.expired() || !done) return;
            done(std::move(response));
        });
    }
}

}  // namespace Platform::Net
