/*
 * Builds log entries, sends them to a capture buffer or to stderr, and passes them on to
 * registered listeners. One lazily built state object, guarded by a single mutex, holds the
 * capture flag, the kept entries and the listeners. Write makes the entries, StartCapture and
 * StopCapture switch where they go, and the Contains overloads search what was kept.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

#include "engine/core/Object.h"

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool capturing = false;
    std::vector<LogEntry> captured;
    std::map<int, Log::Listener> listeners;
    int nextListener = 1;
};

// Built on first use, so code that logs during static initialisation finds a live state.
LogState& State() {
    static LogState s;
    return s;
}

}  // namespace

void Log::Write(LogType type, std::string_view tag, std::string_view message, const Object* context) {
    // The context's name is copied, so the entry stays valid after the object is gone.
    LogEntry e{type, std::string(tag), std::string(message), context ? context->name : std::string()};
    auto& s = State();
    // Listeners are copied under the lock and called after its release: one that logs or changes
    // the listener list would otherwise lock the same non-recursive mutex twice.
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (s.capturing) {
            s.captured.push_back(e);
        } else {
            const char* kind = type == LogType::Error ? "Error" : type == LogType::Warning ? "Warning" : "Log";
            // An error tagged "Net" with message "lost" and context "Player" prints as "Error:
            // [Net] lost (Player)".
            std::string line = std::string(kind) + ": ";
            if (!e.Tag.empty()) line += "[" + e.Tag + "] ";
            line += e.Message;
            if (!e.Context.empty()) line += " (" + e.Context + ")";
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    for (auto& l : listeners) l(e);
}

void Log::StartCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = true;
    State().captured.clear();
}

void Log::StopCapture() {
    std::lock_guard lock(State().mutex);
    // Entries already captured stay readable until the next StartCapture or ClearCaptured.
    State().capturing = false;
}

std::vector<LogEntry> Log::Captured() {
    std::lock_guard lock(State().mutex);
    return State().captured;
}

void Log::ClearCaptured() {
    std::lock_guard lock(State().mutex);
    State().captured.clear();
}

bool Log::Contains(std::string_view text, LogType type) {
    std::lock_guard lock(State().mutex);
    for (auto& e : State().captured)
        if (e.Type == type && e.Message.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Contains(std::string_view text) {
    std::lock_guard lock(State().mutex);
    for (auto& e : State().captured)
        if (e.Message.find(text) != std::string::npos) return true;
    return false;
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    int id = State().nextListener++;
    State().listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

}  // namespace Engine
