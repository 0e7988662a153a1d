/*
 * Reads, replaces, moves and deletes files through POSIX calls and std::filesystem, turning
 * failures into a Result. A write goes to a temporary file in the target's folder, is flushed and
 * closed, then renamed over the target, and the folder is flushed last; that order is what makes
 * the replacement atomic and durable. Threads share the set of temporaries being written, under
 * one mutex, so that the clean-up before each write can tell them from leftovers. The text and
 * line reads build on the byte read, and MoveAside on Move.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>

namespace Engine {
namespace {

namespace fs = std::filesystem;

Files::Result Fail(Files::Status code, std::string_view what, const fs::path& path, std::string_view reason) {
    Files::Result r;
    r.Code = code;
    r.Error = std::string(what) + " '" + path.string() + "': " + std::string(reason);
    return r;
}

Files::Result FromErrno(int err, std::string_view what, const fs::path& path) {
    // ENOTDIR means that a part of the path which should be a folder is something else, so nothing
    // can exist below it.
    bool missing = err == ENOENT || err == ENOTDIR;
    return Fail(missing ? Files::Status::NotFound : Files::Status::Failed, what, path, std::strerror(err));
}

template <class T>
Files::Read<T> AsRead(Files::Result failure) {
    Files::Read<T> r;
    static_cast<Files::Result&>(r) = std::move(failure);
    return r;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    // Two copies would close the same number twice, and the second close could hit a file opened
    // meanwhile.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }
    // Closing reports the last deferred write error, so it is checked rather than left to the destructor.
    int Close() {
        int rc = ::close(_fd);
        // Cleared even when close fails: Linux has released the number by then, and the destructor
        // must not close it again.
        _fd = -1;
        return rc;
    }

private:
    int _fd;
};

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// A rename or a new name is durable only once the folder holding it is flushed.
Files::Result SyncFolder(const fs::path& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) return FromErrno(errno, "Cannot flush folder", folder);
    return {};
}

Files::Result WriteFully(int fd, std::span<const std::uint8_t> bytes, const fs::path& path) {
    // write may take fewer bytes than asked, so the loop carries on from done until all are out;
    // EINTR only means that a signal came first.
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno, "Cannot write", path);
        }
        done += static_cast<size_t>(n);
    }
    // Flushed before the caller renames, or a crash could leave the final name on a file whose
    // bytes never reached the disk.
    if (::fsync(fd) != 0) return FromErrno(errno, "Cannot flush", path);
    return {};
}

constexpr std::string_view TemporaryMark = ".tmp-";

// Temporaries this process is writing now; any other with its process id is a leftover of an
// earlier process that had the same id.
struct InFlight {
    std::mutex Mutex;
    std::set<std::string> Paths;
};
InFlight& Writing() {
    static InFlight state;
    return state;
}

// Creates a fresh file beside the target, so that the final rename stays within one file system.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "save.dat", process 1234 and counter 7 this gives ".save.dat.tmp-1234-7";
        // TemporaryOwner parses this form, so the two must change together.
        temporary = FolderOf(target) / ("." + target.filename().string() + std::string(TemporaryMark) +
                                        std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
        // Held over both open and insert: IsLeftover takes the same lock, so another thread cannot
        // judge the file between its creation and its entry in the set.
        std::lock_guard lock(Writing().Mutex);
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) Writing().Paths.insert(temporary.string());
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

void ForgetTemporary(const fs::path& temporary) {
    std::lock_guard lock(Writing().Mutex);
    Writing().Paths.erase(temporary.string());
}

// The writer's process id when the name is one CreateTemporary gives (".<name>.tmp-<pid>-<n>").
std::optional<pid_t> TemporaryOwner(std::string_view name) {
    // The last mark counts, since the target's own name may contain one: ".a.tmp-1.tmp-77-3"
    // belongs to 77. A mark below 2 would leave no name between the dot and the mark.
    size_t mark = name.rfind(TemporaryMark);
    if (!name.starts_with('.') || mark == std::string_view::npos || mark < 2) return std::nullopt;
    std::string_view rest = name.substr(mark + TemporaryMark.size());
    size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    // The digits must run right up to the dash, so "12x-7" is refused, as is a number too big for
    // pid_t. Zero and negative ids are refused because kill would take them as process groups.
    if (ec != std::errc() || end != rest.data() + dash || pid <= 0) return std::nullopt;
    for (char c : rest.substr(dash + 1))
        if (c < '0' || c > '9') return std::nullopt;
    return pid;
}

// No write takes this long: an older temporary is a leftover even if its process id is in use again.
constexpr std::time_t LeftoverAge = 60 * 60;

bool IsLeftover(const fs::path& path, pid_t owner, const struct stat& st) {
    if (owner == ::getpid()) {
        std::lock_guard lock(Writing().Mutex);
        return !Writing().Paths.contains(path.string());
    }
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH is the one answer
    // that proves it gone; EPERM means that it runs under another user, so age decides.
    if (::kill(owner, 0) != 0 && errno == ESRCH) return true;
    return std::time(nullptr) - st.st_mtime > LeftoverAge;
}

// Best effort: a folder that cannot be listed or a file that cannot be removed stays as it is.
void RemoveLeftoverTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        std::optional<pid_t> owner = TemporaryOwner(path.filename().native());
        struct stat st;
        // lstat does not follow links, so a link with a matching name is kept, whatever it points
        // to.
        if (!owner || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (IsLeftover(path, *owner, st)) ::unlink(path.c_str());
    }
}

std::string TimeStamp(std::chrono::system_clock::time_point now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

}  // namespace

bool Files::Exists(const fs::path& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

Files::Read<std::vector<std::uint8_t>> Files::ReadAllBytes(const fs::path& path, std::uint64_t maxBytes) {
    using Bytes = std::vector<std::uint8_t>;
    auto notRegular = [&path](const struct stat& st) {
        return AsRead<Bytes>(Fail(Status::NotRegular, "Cannot read", path,
                                  S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file"));
    };
    // Checked before opening, so that no device is opened, and again on the open file, which
    // may have been swapped in between; non-blocking so that a FIFO cannot hold the open.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return AsRead<Bytes>(FromErrno(errno, "Cannot open", path));
    if (!S_ISREG(st.st_mode)) return notRegular(st);
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get() < 0) return AsRead<Bytes>(FromErrno(errno, "Cannot open", path));
    if (::fstat(file.Get(), &st) != 0) return AsRead<Bytes>(FromErrno(errno, "Cannot inspect", path));
    if (!S_ISREG(st.st_mode)) return notRegular(st);
    auto tooLarge = [&path, maxBytes] {
        return AsRead<Bytes>(
            Fail(Status::TooLarge, "Cannot read", path, "is larger than " + std::to_string(maxBytes) + " bytes"));
    };
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge();

    // One byte more than the limit allows tells a file that grew past it since fstat.
    const std::uint64_t wanted = std::min<std::uint64_t>(maxBytes, SIZE_MAX - 1) + 1;
    Read<Bytes> r;
    // The spare byte lets a 100-byte file fit a 101-byte buffer: once its bytes are in, the next
    // read returns 0 without growing. Size 0 starts at 4096, because files such as those in /proc
    // report 0 yet have content.
    r.Value.resize(static_cast<size_t>(
        std::min<std::uint64_t>(st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) + 1 : 4096, wanted)));
    size_t used = 0;
    for (;;) {
        if (used == r.Value.size()) {
            // wanted is the limit plus one, so a buffer full at that size proves the file too
            // large; below it the buffer doubles.
            if (used >= wanted) return tooLarge();
            r.Value.resize(static_cast<size_t>(std::min<std::uint64_t>(std::uint64_t{used} * 2, wanted)));
        }
        ssize_t n = ::read(file.Get(), r.Value.data() + used, r.Value.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return AsRead<Bytes>(FromErrno(errno, "Cannot read", path));
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    if (used > maxBytes) return tooLarge();
    r.Value.resize(used);
    return r;
}

Files::Read<std::string> Files::ReadAllText(const fs::path& path, std::uint64_t maxBytes) {
    auto bytes = ReadAllBytes(path, maxBytes);
    if (!bytes) return AsRead<std::string>(std::move(bytes));
    Read<std::string> r;
    r.Value.assign(bytes.Value.begin(), bytes.Value.end());
    if (r.Value.starts_with("\xEF\xBB\xBF")) r.Value.erase(0, 3);
    return r;
}

Files::Read<std::vector<std::string>> Files::ReadLines(const fs::path& path, std::uint64_t maxBytes) {
    auto text = ReadAllText(path, maxBytes);
    if (!text) return AsRead<std::vector<std::string>>(std::move(text));
    Read<std::vector<std::string>> r;
    std::string_view rest = text.Value;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        // Without a '\n', end is npos and substr takes the rest. "a\r\n\nb\n" gives "a", "" and
        // "b".
        std::string_view line = rest.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        r.Value.emplace_back(line);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return r;
}

Files::Result Files::WriteAllBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    RemoveLeftoverTemporaries(FolderOf(path));
    fs::path temporary;
    Descriptor file(CreateTemporary(path, temporary));
    if (file.Get() < 0) return FromErrno(errno, "Cannot create a temporary file for", path);

    Result r = WriteFully(file.Get(), bytes, path);
    if (r && file.Close() != 0) r = FromErrno(errno, "Cannot close", path);
    // Replaces path itself: if it is a symbolic link, the link goes and its target stays as it
    // was.
    if (r && ::rename(temporary.c_str(), path.c_str()) != 0) r = FromErrno(errno, "Cannot replace", path);
    if (!r) ::unlink(temporary.c_str());
    // Dropped from the set only after the rename or unlink; sooner, another thread's clean-up
    // could delete the file as a leftover.
    ForgetTemporary(temporary);
    if (!r) return r;
    return SyncFolder(FolderOf(path));
}

Files::Result Files::WriteAllText(const fs::path& path, std::string_view text) {
    return WriteAllBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

Files::Result Files::Delete(const fs::path& path) {
    struct stat st;
    // lstat looks at a link itself, so a link to a folder can be deleted, and the folder stays.
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? Result{} : FromErrno(errno, "Cannot delete", path);
    if (S_ISDIR(st.st_mode)) return Fail(Status::Failed, "Cannot delete", path, "is a folder");
    // Someone else may delete the file after the check; the outcome is the one asked for, so
    // ENOENT is ignored.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return FromErrno(errno, "Cannot delete", path);
    return {};
}

Files::Result Files::CreateDirectories(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (!ec && !fs::is_directory(path, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) return Fail(Status::Failed, "Cannot create folder", path, ec.message());
    return {};
}

Files::Result Files::DeleteDirectory(const fs::path& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? Result{} : FromErrno(errno, "Cannot delete folder", path);
    if (!S_ISDIR(st.st_mode)) return Fail(Status::Failed, "Cannot delete folder", path, "not a folder");
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) return Fail(Status::Failed, "Cannot delete folder", path, ec.message());
    return {};
}

Files::Result Files::Move(const fs::path& from, const fs::path& to, bool overwrite) {
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) return FromErrno(errno, "Cannot move", from);
    // rename would let a folder replace an empty one, so a folder target is refused first.
    if (overwrite && ::lstat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return Fail(Status::Failed, "Cannot move onto", to, "is a folder");

    // With RENAME_NOREPLACE the kernel checks and renames in one step and gives EEXIST for a taken
    // name.
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), overwrite ? 0 : RENAME_NOREPLACE);
    // EINVAL also comes from moving a folder into itself; the plain rename then fails the same
    // way.
    if (rc != 0 && errno == EINVAL && !overwrite) {
        // A file system without no-replace renames: check first, accepting the small race.
        if (::lstat(to.c_str(), &st) == 0) {
            errno = EEXIST;
        } else {
            rc = ::rename(from.c_str(), to.c_str());
        }
    }
    if (rc != 0) {
        Result r = FromErrno(errno, "Cannot move", from);
        r.Error += " (to '" + to.string() + "')";
        return r;
    }
    // The new name is flushed first: the other way round, a power loss could keep the removal and
    // lose the new name.
    Result r = SyncFolder(FolderOf(to));
    if (r && FolderOf(from) != FolderOf(to)) r = SyncFolder(FolderOf(from));
    return r;
}

std::string Files::AsideName(std::string_view base, std::chrono::system_clock::time_point now,
                             const std::function<bool(const std::string&)>& taken) {
    const std::string stamped = std::string(base) + ".corrupt-" + TimeStamp(now);
    std::string name = stamped;
    // If the plain name and "-1" are taken, the result is "-2". A name ending in "-999" is
    // returned untested; MoveAside's rename refuses it if it exists.
    for (int n = 1; n < 1000 && taken(name); ++n) name = stamped + "-" + std::to_string(n);
    return name;
}

Files::Read<fs::path> Files::MoveAside(const fs::path& path, std::chrono::system_clock::time_point now) {
    // A name taken by a file that appears meanwhile is refused by the rename, never replaced.
    fs::path aside = AsideName(path.native(), now, [](const std::string& name) {
        struct stat st;
        return ::lstat(name.c_str(), &st) == 0;
    });
    Result moved = Move(path, aside);
    if (!moved) return AsRead<fs::path>(std::move(moved));
    Read<fs::path> r;
    r.Value = std::move(aside);
    return r;
}

}  // namespace Engine
