#pragma once
// The engine log: plain, warning and error lines with a tag and an optional context object.
// Thread-safe. Lines go to stderr unless a test captures them.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogType { Log, Warning, Error };

struct LogEntry {
    LogType Type = LogType::Log;
    std::string Tag;
    std::string Message;
    std::string Context;  // name of the context object, empty when none
};

class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr) { Write(LogType::Log, {}, message, context); }
    static void Warning(std::string_view message, const Object* context = nullptr) {
        Write(LogType::Warning, {}, message, context);
    }
    static void Error(std::string_view message, const Object* context = nullptr) { Write(LogType::Error, {}, message, context); }
    static void Write(LogType type, std::string_view tag, std::string_view message, const Object* context = nullptr);

    // Captured lines replace stderr output until StopCapture; tests read them back.
    static void StartCapture();
    static void StopCapture();
    static std::vector<LogEntry> Captured();
    static void ClearCaptured();
    // True when a captured line of the given type contains the text.
    static bool Contains(std::string_view text, LogType type);
    static bool Contains(std::string_view text);

    // Extra listeners (the desktop build's console, a debug view); called outside the lock.
    using Listener = std::function<void(const LogEntry&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

}  // namespace Engine
