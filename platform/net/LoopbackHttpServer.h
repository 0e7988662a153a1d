#pragma once
// An HTTP server on 127.0.0.1 (a free port, nothing else) in threads of its own, for tests and the
// desktop build. Per path it answers with content, a file, a failing status or a redirect, or
// misbehaves on purpose: it stalls until the client gives up, sends bytes that are not HTTP, or
// resets the connection mid-body. Paths without an answer of their own can be served from a
// folder; nothing outside that folder is ever served. Every request is logged.
//     LoopbackHttpServer server;
//     server.On("/config.json", LoopbackAnswer::Content(R"({"a": 1})", "application/json"));
//     server.On("/down", LoopbackAnswer::Failing(503));
//     fetch(server.Url("/config.json"));
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Net {

struct LoopbackAnswer {
    enum class Kind { Content, File, Stall, NotHttp, ResetMidBody, Redirect };

    Kind What = Kind::Content;
    int Status = 200;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;         // Content, the bytes of NotHttp, the whole announced body of ResetMidBody
    std::string ContentType;  // File: from the extension when empty
    std::filesystem::path File;
    std::string Location;     // Redirect

    static LoopbackAnswer Content(std::string body, std::string contentType = "text/plain", int status = 200);
    static LoopbackAnswer FromFile(std::filesystem::path file, std::string contentType = {});
    // A failing answer: the status and a short body.
    static LoopbackAnswer Failing(int status, std::string body = {});
    // No answer until the client closes the connection (or the server stops).
    static LoopbackAnswer Stall();
    // These bytes instead of a status line, then the connection closes.
    static LoopbackAnswer NotHttp(std::string bytes = "SSH-2.0-not-a-web-server\r\n");
    // Announces the body's full length, sends its first half, then resets the connection.
    static LoopbackAnswer ResetMidBody(std::string body);
    static LoopbackAnswer Redirect(std::string location, int status = 302);

    // Another response header (Content, File, Failing, Redirect).
    LoopbackAnswer& Header(std::string name, std::string value);
};

struct LoopbackRequest {
    std::string Method;
    std::string Path;   // decoded, without the query
    std::string Query;  // as sent, without the '?'
    std::vector<std::pair<std::string, std::string>> Headers;

    // The first header of that name (case-insensitive); empty when absent.
    std::string Header(const std::string& name) const;
};

class LoopbackHttpServer {
public:
    // Files larger than this are answered 500 rather than read into memory.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // Binds and starts serving; throws std::runtime_error when no port can be had.
    LoopbackHttpServer();
    // The preferred port when it is free (so addresses stay the same from run to run), else any.
    explicit LoopbackHttpServer(int preferredPort);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // For the boot: a server for `folder`, or null with `error` set (folder missing, no port).
    static std::unique_ptr<LoopbackHttpServer> StartServingFolder(const std::filesystem::path& folder,
                                                                  std::string& error, int preferredPort = 0);

    // The answer for GET and HEAD of this exact path (no query); replaces an earlier one.
    void On(const std::string& path, LoopbackAnswer answer);
    // Paths without an answer of their own are files under `folder`: 404 when missing, 403 for a path
    // that leads outside it. Throws std::invalid_argument when the folder does not exist.
    void ServeFolder(const std::filesystem::path& folder);

    int Port() const;
    // "http://127.0.0.1:<port>", no trailing slash.
    std::string BaseUrl() const;
    std::string Url(const std::string& path) const { return BaseUrl() + path; }

    // Requests in the order they arrived (logged before they are answered).
    std::vector<LoopbackRequest> Requests() const;
    size_t RequestCount() const;
    size_t RequestCount(const std::string& path) const;
    void ClearRequests();

    // Stops serving: stalled answers end, connections close, the threads are joined. The destructor
    // does it too.
    void Stop();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Platform::Net
