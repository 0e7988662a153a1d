#include "platform/net/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"

namespace Platform::Net {
namespace {

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string TypeOf(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> kTypes = {
        {".json", "application/json"}, {".txt", "text/plain"},  {".md", "text/markdown"}, {".html", "text/html"},
        {".xml", "application/xml"},   {".png", "image/png"},   {".jpg", "image/jpeg"},   {".jpeg", "image/jpeg"},
        {".csv", "text/csv"},          {".zip", "application/zip"}};
    // Lower case first, so "photo.JPG" is found as ".jpg"; an unknown or absent extension falls
    // back to application/octet-stream.
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = kTypes.find(ext);
    return it == kTypes.end() ? "application/octet-stream" : it->second;
}

// The server's socket of the connection from 127.0.0.1:remotePort to our port. The HTTP library
// keeps its sockets to itself; the misbehaving answers need theirs.
int ConnectionSocket(int localPort, int remotePort) {
    // Each name in /proc/self/fd is the number of a descriptor this process has open. If the
    // client lives in the same process, its end of the connection is listed too, but with the two
    // ports the other way round, so it does not match.
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", where strtol finds no digits, and the descriptor that opendir itself
        // uses.
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(dir)) continue;
        sockaddr_in local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        // getsockname fails for files and pipes, and the family test passes over sockets that are
        // not IPv4.
        if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != localPort)
            continue;
        // The listening socket shares the local port but has no peer, so it drops out here.
        if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
            peer.sin_family != AF_INET || ntohs(peer.sin_port) != remotePort)
            continue;
        found = static_cast<int>(fd);
        break;
    }
    ::closedir(dir);
    return found;
}

// Closes the connection under the library's feet: its socket number now names /dev/null, so what
// the library still writes goes nowhere (and raises no SIGPIPE) and its own close is harmless.
void Hijack(int fd, bool reset) {
    if (reset) {
        // Linger switched on with zero seconds makes the close send a reset instead of an orderly
        // end. The dup2 below performs that close.
        linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    // dup2 replaces the socket in one step, so its number is never free for another thread to pick
    // up in between.
    int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // With nothing to swap in, the connection is shut both ways and the number stays a socket for
    // the library to close.
    if (null < 0) {
        ::shutdown(fd, SHUT_RDWR);
        return;
    }
    ::dup2(null, fd);
    ::close(null);
}

void SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    // send may take only part of the bytes, so each round continues after those already sent. An
    // error ends the loop without a report, and MSG_NOSIGNAL keeps a closed connection from
    // raising SIGPIPE.
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// Where `path` (decoded, starting with '/') lies under `root`; empty for a path that leaves it.
std::optional<std::filesystem::path> Inside(const std::filesystem::path& root, const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos ||
        path.find('\\') != std::string::npos)
        return std::nullopt;
    std::filesystem::path relative;
    std::stringstream parts(path.substr(1));
    for (std::string part; std::getline(parts, part, '/');) {
        // Refused even where it would stay inside: "/a/../b" gives nothing, while "/a//./b"
        // becomes "a/b".
        if (part == "..") return std::nullopt;
        if (part.empty() || part == ".") continue;
        relative /= part;
    }
    std::error_code ec;
    // Resolves links in the part that exists and accepts a missing tail, so an absent file still
    // gets a path here and ends as 404 in ServeFile, not as 403.
    std::filesystem::path full = std::filesystem::weakly_canonical(root / relative, ec);
    if (ec) return std::nullopt;
    // A link inside the folder may point out of it.
    auto [rootEnd, fullAt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    // The comparison goes by path component, not by character: "/srv/web2/x" is outside "/srv/web"
    // although the text starts the same. It relies on root being canonical, as ServeFolder stores
    // it.
    if (rootEnd != root.end()) return std::nullopt;
    return full;
}

}  // namespace

LoopbackAnswer LoopbackAnswer::Content(std::string body, std::string contentType, int status) {
    LoopbackAnswer a;
    a.Status = status;
    a.Body = std::move(body);
    a.ContentType = std::move(contentType);
    return a;
}

// Keeps only the path. The file is read anew for each request, so it may appear or change later;
// with an empty contentType its extension decides the type.
LoopbackAnswer LoopbackAnswer::FromFile(std::filesystem::path file, std::string contentType) {
    LoopbackAnswer a;
    a.What = Kind::File;
    a.File = std::move(file);
    a.ContentType = std::move(contentType);
    return a;
}

LoopbackAnswer LoopbackAnswer::Failing(int status, std::string body) { return Content(std::move(body), "text/plain", status); }

LoopbackAnswer LoopbackAnswer::Stall() {
    LoopbackAnswer a;
    a.What = Kind::Stall;
    return a;
}

LoopbackAnswer LoopbackAnswer::NotHttp(std::string bytes) {
    LoopbackAnswer a;
    a.What = Kind::NotHttp;
    a.Body = std::move(bytes);
    return a;
}

LoopbackAnswer LoopbackAnswer::ResetMidBody(std::string body) {
    LoopbackAnswer a;
    a.What = Kind::ResetMidBody;
    a.Body = std::move(body);
    a.ContentType = "application/octet-stream";
    return a;
}

LoopbackAnswer LoopbackAnswer::Redirect(std::string location, int status) {
    LoopbackAnswer a;
    a.What = Kind::Redirect;
    a.Status = status;
    a.Location = std::move(location);
    return a;
}

LoopbackAnswer& LoopbackAnswer::Header(std::string name, std::string value) {
    Headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::string LoopbackRequest::Header(const std::string& name) const {
    for (const auto& [k, v] : Headers)
        if (SameText(k, name)) return v;
    return {};
}

// Lives on the heap at a fixed address, because the request handler and the server thread hold
// references to it. Port and StopEvent are set before that thread starts and are read without the
// lock.
struct LoopbackHttpServer::State {
    httplib::Server Server;
    std::thread Thread;
    int Port = -1;
    int StopEvent = -1;
    std::atomic<bool> Stopped{false};
    mutable std::mutex Mutex;
    std::map<std::string, LoopbackAnswer> Answers;
    std::optional<std::filesystem::path> Folder;
    std::vector<LoopbackRequest> Log;

    void Handle(const httplib::Request& req, httplib::Response& res);
    void Reply(const LoopbackAnswer& answer, const httplib::Request& req, httplib::Response& res);
    void ServeFile(const std::filesystem::path& file, const std::string& type, httplib::Response& res);
    void Stall(const httplib::Request& req);
};

void LoopbackHttpServer::State::Handle(const httplib::Request& req, httplib::Response& res) {
    LoopbackRequest logged{req.method, req.path, {}, {}};
    for (const auto& [name, value] : req.headers)
        // The library files the connection's addresses among the headers.
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
            logged.Headers.emplace_back(name, value);
    // The query is kept as sent, not decoded: a target of "/a?x=1?y" logs "x=1?y".
    if (auto q = req.target.find('?'); q != std::string::npos) logged.Query = req.target.substr(q + 1);
    std::optional<LoopbackAnswer> answer;
    std::optional<std::filesystem::path> folder;
    {
        // Logged ahead of the method check, so refused requests count too. The answer is copied
        // out, so On can replace it meanwhile and a stall does not hold the lock.
        std::lock_guard lock(Mutex);
        Log.push_back(std::move(logged));
        if (auto it = Answers.find(req.path); it != Answers.end()) answer = it->second;
        folder = Folder;
    }
    if (req.method != "GET" && req.method != "HEAD") {
        res.status = 405;
        res.set_header("Allow", "GET, HEAD");
        return;
    }
    // An answer set for the path wins over a file of the same path in the folder.
    if (answer) return Reply(*answer, req, res);
    if (folder) {
        auto file = Inside(*folder, req.path);
        if (!file) {
            res.status = 403;
            res.set_content("outside the served folder", "text/plain");
            return;
        }
        return ServeFile(*file, TypeOf(*file), res);
    }
    res.status = 404;
    res.set_content("no answer for " + req.path, "text/plain");
}

void LoopbackHttpServer::State::Reply(const LoopbackAnswer& answer, const httplib::Request& req,
                                      httplib::Response& res) {
    for (const auto& [name, value] : answer.Headers) res.set_header(name, value);
    switch (answer.What) {
        case LoopbackAnswer::Kind::Content:
            res.status = answer.Status;
            res.set_content(answer.Body, answer.ContentType);
            return;
        case LoopbackAnswer::Kind::File:
            ServeFile(answer.File, answer.ContentType.empty() ? TypeOf(answer.File) : answer.ContentType, res);
            return;
        case LoopbackAnswer::Kind::Redirect:
            res.set_redirect(answer.Location, answer.Status);
            return;
        case LoopbackAnswer::Kind::Stall:
            Stall(req);
            return;
        case LoopbackAnswer::Kind::NotHttp: {
            int fd = ConnectionSocket(Port, req.remote_port);
            // Leaves the switch for the error report at the end, which no other case reaches.
            if (fd < 0) break;
            // The raw bytes bypass the library; whatever response it writes afterwards goes to
            // /dev/null through Hijack.
            SendAll(fd, answer.Body);
            Hijack(fd, false);
            return;
        }
        case LoopbackAnswer::Kind::ResetMidBody: {
            // Copied because the library calls the provider after Reply has returned, when the
            // caller's answer is already gone.
            const int port = Port;
            const int remote = req.remote_port;
            const std::string body = answer.Body;
            // Announces the full length but sends half: for a body of 10 bytes the client is
            // promised 10, gets at most 5 and then sees a reset. Returning false tells the library
            // to give up on the body.
            res.set_content_provider(body.size(), answer.ContentType,
                                     [port, remote, body](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) sink.write(body.data(), body.size() / 2);
                                         if (int fd = ConnectionSocket(port, remote); fd >= 0) Hijack(fd, true);
                                         return false;
                                     });
            return;
        }
    }
    Engine::Log::Error("LoopbackHttpServer: cannot find the connection of " + req.path);
    res.status = 500;
}

void LoopbackHttpServer::State::ServeFile(const std::filesystem::path& file, const std::string& type,
                                          httplib::Response& res) {
    std::error_code ec;
    // A folder fails this test as well, so there are no listings or index pages.
    if (!std::filesystem::is_regular_file(file, ec)) {
        res.status = 404;
        res.set_content("no such file", "text/plain");
        return;
    }
    auto size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    // Here ec holds the outcome of file_size. The size is tested before the read below, which
    // takes the whole file into memory.
    if (ec || size > kMaxFileBytes || !in) {
        res.status = 500;
        res.set_content("cannot serve this file", "text/plain");
        return;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    res.status = 200;
    res.set_content(std::move(bytes), type);
}

// Keeps the handler's thread busy until the client hangs up or Stop signals StopEvent.
void LoopbackHttpServer::State::Stall(const httplib::Request& req) {
    int fd = ConnectionSocket(Port, req.remote_port);
    // POLLRDHUP reports that the client has closed its sending side, without reading any data from
    // the socket.
    pollfd waits[2] = {{StopEvent, POLLIN, 0}, {fd, POLLRDHUP, 0}};
    // Without its socket the stall still ends with the server.
    const nfds_t count = fd >= 0 ? 2 : 1;
    // Waits without a time limit and starts again only after a signal. Nobody reads StopEvent, so
    // after one write it stays readable and wakes every stalled handler, even one that begins its
    // wait later.
    while (::poll(waits, count, -1) < 0 && errno == EINTR) {
    }
    // Client gone or server stopping: nothing more is written on this connection.
    if (fd >= 0) Hijack(fd, false);
}

LoopbackHttpServer::LoopbackHttpServer() : LoopbackHttpServer(0) {}

LoopbackHttpServer::LoopbackHttpServer(int preferredPort) : _state(std::make_unique<State>()) {
    State& s = *_state;
    s.StopEvent = ::eventfd(0, EFD_CLOEXEC);
    if (s.StopEvent < 0) throw std::runtime_error("LoopbackHttpServer: no event descriptor");
    s.Server.set_pre_routing_handler([&s](const httplib::Request& req, httplib::Response& res) {
        s.Handle(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });
    // Address reuse only: with port reuse a second server could bind a port already serving.
    s.Server.set_socket_options([](int sock) {
        // Lets a new server bind a port whose earlier connections are still in TIME_WAIT.
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // A preferred port that is out of range or taken is no error: any free port is used instead,
    // so callers must ask Port() or BaseUrl() for the real one.
    s.Port = preferredPort > 0 && preferredPort < 65536 && s.Server.bind_to_port("127.0.0.1", preferredPort)
                 ? preferredPort
                 : s.Server.bind_to_any_port("127.0.0.1");
    // The destructor does not run when a constructor throws, so the event descriptor is closed by
    // hand.
    if (s.Port <= 0) {
        ::close(s.StopEvent);
        throw std::runtime_error("LoopbackHttpServer: cannot bind 127.0.0.1");
    }
    // The socket listens from here on; connections wait in its backlog until the thread accepts.
    s.Thread = std::thread([&s] { s.Server.listen_after_bind(); });
    // A stop before the accept loop begins would be lost, so wait for it (bounded).
    for (int i = 0; i < 5000 && !s.Server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Must come before the close: stalled handlers poll StopEvent until the server thread has been
    // joined.
    Stop();
    ::close(_state->StopEvent);
}

std::unique_ptr<LoopbackHttpServer> LoopbackHttpServer::StartServingFolder(const std::filesystem::path& folder,
                                                                           std::string& error, int preferredPort) {
    // Turns exceptions from the constructor and from ServeFolder into a null result with their
    // text. If the folder is bad, the server already started is destroyed, and so stopped, on the
    // way out.
    try {
        auto server = std::make_unique<LoopbackHttpServer>(preferredPort);
        server->ServeFolder(folder);
        return server;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

// Replaces an earlier answer for the same path. The match is exact and ignores the query; a
// request already being handled keeps its old copy.
void LoopbackHttpServer::On(const std::string& path, LoopbackAnswer answer) {
    std::lock_guard lock(_state->Mutex);
    _state->Answers.insert_or_assign(path, std::move(answer));
}

void LoopbackHttpServer::ServeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // Resolved and checked before the lock is taken and Folder is set, so a bad folder leaves the
    // previous one in service.
    auto root = std::filesystem::canonical(folder, ec);
    if (ec || !std::filesystem::is_directory(root, ec))
        throw std::invalid_argument("LoopbackHttpServer: no folder " + folder.string());
    std::lock_guard lock(_state->Mutex);
    _state->Folder = root;
}

int LoopbackHttpServer::Port() const { return _state->Port; }

std::string LoopbackHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_state->Port); }

// Returns a copy, so the caller can go through it while new requests are being logged.
std::vector<LoopbackRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Log;
}

size_t LoopbackHttpServer::RequestCount() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Log.size();
}

size_t LoopbackHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(_state->Mutex);
    return static_cast<size_t>(
        std::count_if(_state->Log.begin(), _state->Log.end(), [&](const LoopbackRequest& r) { return r.Path == path; }));
}

// Empties only the log; answers and the served folder stay.
void LoopbackHttpServer::ClearRequests() {
    std::lock_guard lock(_state->Mutex);
    _state->Log.clear();
}

void LoopbackHttpServer::Stop() {
    // Only the first call does the work; a later one, such as the destructor's after an explicit
    // Stop, returns here.
    if (_state->Stopped.exchange(true)) return;
    uint64_t one = 1;
    // Comes before the join, because the library waits for its running handlers, and a stalled one
    // would otherwise hold everything up until its client hung up.
    [[maybe_unused]] auto written = ::write(_state->StopEvent, &one, sizeof one);
    _state->Server.stop();
    if (_state->Thread.joinable()) _state->Thread.join();
}

}  // namespace Platform::Net
