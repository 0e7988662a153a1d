#pragma once
// File helpers for the persistent data folder. Nothing throws: every call answers a Result
// whose Error text names the path and the system's reason.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Files {
public:
    static constexpr char DirectorySeparator = '/';

    enum class Status {
        Ok,
        NotFound,    // the path, or a folder on the way to it, does not exist
        NotRegular,  // a read found a folder, a device, a FIFO or a socket where a file was expected
        TooLarge,    // a read found more bytes than it may take
        Failed,      // anything else: an I/O error, no access, too many open files, ...
    };

    struct Result {
        Status Code = Status::Ok;
        std::string Error;  // empty when Ok

        bool Ok() const { return Code == Status::Ok; }
        explicit operator bool() const { return Ok(); }
    };

    // A read: Value is meaningful only when Ok().
    template <class T>
    struct Read : Result {
        T Value{};
    };

    Files() = delete;

    // True when the path names an existing file or folder.
    static bool Exists(const std::filesystem::path& path);

    // What a read takes at most unless told otherwise.
    static constexpr std::uint64_t DefaultMaxBytes = std::uint64_t{256} << 20;

    // Reads only regular files (a link is followed), of at most maxBytes: a larger file is
    // refused by its size before anything is allocated, and a FIFO never blocks the caller.
    static Read<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path,
                                                        std::uint64_t maxBytes = DefaultMaxBytes);
    // The bytes as text, without a leading UTF-8 byte-order mark.
    static Read<std::string> ReadAllText(const std::filesystem::path& path, std::uint64_t maxBytes = DefaultMaxBytes);
    // Lines split at '\n', each without a trailing '\r'; a final line ending adds no empty line.
    static Read<std::vector<std::string>> ReadLines(const std::filesystem::path& path,
                                                    std::uint64_t maxBytes = DefaultMaxBytes);

    // Replaces the file atomically: a reader sees the old bytes or the new ones, never a mix,
    // and after a crash the file holds one of the two. A failure leaves no temporary file and
    // the old file untouched, unless only the last step failed (flushing the folder), when the
    // new bytes are in place but may not outlive a power loss. Temporary files that a killed
    // writer left in the folder are removed first.
    static Result WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    static Result WriteAllText(const std::filesystem::path& path, std::string_view text);

    // Removes a file; a path that is already absent is not an error. Refuses folders.
    static Result Delete(const std::filesystem::path& path);
    // Creates the folder and any missing parents; an existing folder is not an error.
    static Result CreateDirectories(const std::filesystem::path& path);
    // Removes a folder with all it holds; a path that is already absent is not an error.
    // Refuses files.
    static Result DeleteDirectory(const std::filesystem::path& path);
    // Renames a file or folder. An existing target is replaced only with overwrite (and a
    // folder never replaces anything); the rename is atomic either way.
    static Result Move(const std::filesystem::path& from, const std::filesystem::path& to,
                       bool overwrite = false);

    // "<base>.corrupt-<UTC time as YYYYMMDDTHHMMSS>" (now names it), followed by "-1", "-2", ...
    // while taken(name) says that name is in use (up to "-999").
    static std::string AsideName(std::string_view base, std::chrono::system_clock::time_point now,
                                 const std::function<bool(const std::string&)>& taken);
    // Renames the file or folder to a fresh AsideName of its path, never replacing anything;
    // Value is the new path.
    static Read<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                 std::chrono::system_clock::time_point now);
};

}  // namespace Engine
