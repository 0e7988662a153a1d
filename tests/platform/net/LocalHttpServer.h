/*
 * Runs a small web server with fixed answers on a background thread. The constructor registers the
 * handlers, binds a port, starts the thread and waits for the loop to run, so Url can be used as
 * soon as the object exists. Handlers count their calls in hits, and the /slow handler waits on a
 * condition that Release or the destructor signals.
 */
#pragma once
// An HTTP server on 127.0.0.1 (ephemeral port) in a thread, for the client tests.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace NetTest {

class LocalHttpServer {
public:
    LocalHttpServer() {
        server.Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("hello", "text/plain");
        });
        server.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            res.set_header("X-Reply", "pong");
            // Sends back the two request headers joined by a bar; a missing one counts as empty,
            // so with neither the body is "|".
            res.set_content(req.get_header_value("X-Test") + "|" + req.get_header_value("referer"), "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            std::unique_lock lock(_mutex);
            // Holds the answer for at most 5 seconds. The predicate covers a Release that came
            // before the wait as well as spurious wakeups.
            _release.wait_for(lock, std::chrono::seconds(5), [this] { return _released; });
            res.set_content("late", "text/plain");
        });
        server.Get("/fail", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server.Get("/empty", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("", "text/plain");
        });
        server.Get("/doc.md", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("# Title", "text/markdown");
        });
        server.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(std::string(100000, 'b'), "application/octet-stream");
        });
        server.Get("/redirect", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_redirect("/ok");
        });
        server.Get("/loop", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_redirect("/loop");
        });
        server.Get("/binary", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(std::string("\x00\x01\xff\x00", 4), "application/octet-stream");
        });
        // Must come before the thread starts, as listening needs the bound socket and Url needs
        // the port.
        port = server.bind_to_any_port("127.0.0.1");
        // The socket listens from here on; connections wait in its backlog until the thread accepts.
        _thread = std::thread([this] { server.listen_after_bind(); });
        // stop() is lost on a server whose loop has not begun, so wait for it (bounded).
        for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalHttpServer() {
        // Goes first so that a handler waiting in /slow returns at once; otherwise the join below
        // could take up to 5 seconds.
        Release();
        server.stop();
        _thread.join();
    }
    void Release() {
        {
            // The flag changes under the lock, so a handler cannot miss the signal between testing
            // the flag and going to sleep.
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _release.notify_all();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    int port = -1;
    // Atomic because handlers run on the server's threads while a test reads the count.
    std::atomic<int> hits{0};

private:
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _release;
    // Guarded by _mutex and never reset: after Release, later requests to /slow are answered
    // without delay.
    bool _released = false;
};

}  // namespace NetTest
