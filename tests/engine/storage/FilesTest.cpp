/*
 * Tests the Files functions against a real folder: whole-file writes, size-limited reads, moving,
 * deleting and the clean-up of abandoned temporaries. I/O errors are provoked for real, by
 * lowering process limits through guard objects that restore them on leaving scope, or by placing
 * fifos, links and folders where a file is expected. Results are judged by status code and by an
 * error text that names the path. Listings of the test folder show whether anything was left
 * behind or lost.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <functional>
#include <optional>

#include "engine/storage/Files.h"
#include "tests/engine/storage/StorageTest.h"

namespace {

namespace fs = std::filesystem;
using Engine::Files;
using testing::ElementsAre;
using testing::HasSubstr;

class FilesTest : public StorageTest {
protected:
    // A failed ASSERT returns from this helper only; the calling test carries on.
    void Write(const fs::path& path, std::string_view text) { ASSERT_TRUE(Files::WriteAllText(path, text)); }
    std::string Text(const fs::path& path) {
        auto r = Files::ReadAllText(path);
        EXPECT_TRUE(r) << r.Error;
        return r.Value;
    }
};

// Makes writes past a size fail with EFBIG, a real I/O error in the middle of a write.
class FileSizeLimit {
public:
    // Exceeding the limit raises SIGXFSZ, which by default ends the process; once it is ignored,
    // the write returns EFBIG instead. Only the soft limit is lowered, because an unprivileged
    // process could not raise the hard one again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, _old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Lifts the limit before restoring the handler, so the signal cannot arrive with its default
    // action while the limit still holds.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

// Makes every open fail with EMFILE, as when a process has run out of descriptors.
class DescriptorLimit {
public:
    // The limit bounds new descriptor numbers, so with 0 no open can succeed while descriptors
    // already open keep working. The hard limit is kept so that the destructor can restore the old
    // value.
    explicit DescriptorLimit(rlim_t count) {
        getrlimit(RLIMIT_NOFILE, &_old);
        rlimit limit{count, _old.rlim_max};
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &_old); }

private:
    rlimit _old{};
};

// The bytes include a NUL, a line feed and a carriage return, which text-mode or string-based
// handling would alter. An empty file must read as a success with no bytes, distinct from a failed
// read.
TEST_F(FilesTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
    fs::path file = _folder / "data.bin";
    std::vector<std::uint8_t> bytes = {0x00, 0xFF, 0x0A, 0x0D, 0x7F};
    ASSERT_TRUE(Files::WriteAllBytes(file, bytes));
    EXPECT_EQ(Files::ReadAllBytes(file).Value, bytes);

    Write(file, "x");
    EXPECT_EQ(Text(file), "x");
    Write(file, "");
    auto empty = Files::ReadAllBytes(file);
    EXPECT_TRUE(empty);
    EXPECT_TRUE(empty.Value.empty());
    EXPECT_THAT(Entries(), ElementsAre("data.bin"));
}

// For each row, Target prepares the folder and returns the path to write. The listing taken after
// that must be the same once the write has failed, which shows that no temporary stayed and
// nothing old went missing.
TEST_F(FilesTest, FailedWriteKeepsOldFileAndRemovesTemporary) {
    struct Case {
        const char* Name;
        std::function<fs::path(const fs::path& folder)> Target;
        Files::Status Expected;
        bool LimitSize = false;
    };
    const std::vector<Case> cases = {
        {"write fails midway",
         [](const fs::path& folder) {
             Files::WriteAllText(folder / "t", "old");
             return folder / "t";
         },
         Files::Status::Failed, true},
        {"folder missing", [](const fs::path& folder) { return folder / "missing" / "t"; },
         Files::Status::NotFound},
        {"target is a folder",
         [](const fs::path& folder) {
             // The inner file shows that a refused write leaves the folder's contents alone.
             Files::CreateDirectories(folder / "t");
             Files::WriteAllText(folder / "t" / "inner", "old");
             return folder / "t";
         },
         Files::Status::Failed},
    };
    // 64 KiB against a limit of 1024 bytes, so the write has begun before it fails.
    const std::string big(64 * 1024, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Rows reuse the name "t", so each one starts from an empty folder.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        fs::path target = c.Target(_folder);
        std::vector<std::string> before = Entries();

        Files::Result r;
        {
            // The optional applies the limit only to the row that needs it. The block ends it
            // before the checks, whose own output could otherwise hit the limit if it goes to a
            // file.
            std::optional<FileSizeLimit> limit;
            if (c.LimitSize) limit.emplace(1024);
            r = Files::WriteAllText(target, big);
        }
        EXPECT_EQ(r.Code, c.Expected);
        EXPECT_THAT(r.Error, HasSubstr(target.string()));
        EXPECT_EQ(Entries(), before);
        // The row with the missing folder leaves nothing at the target and takes neither branch.
        if (fs::is_regular_file(target)) {
            EXPECT_EQ(Text(target), "old");
        } else if (fs::is_directory(target)) {
            EXPECT_EQ(Text(target / "inner"), "old");
        }
    }
}

// Only one carriage return directly before a line feed is dropped, so "a\rb\r\r\n" keeps two of
// its three. A final line feed ends the last line without starting another: "\n" is one empty
// line, while an empty file has none.
TEST_F(FilesTest, ReadLinesStripsCarriageReturnsAndByteOrderMark) {
    struct Case {
        std::string Text;
        std::vector<std::string> Lines;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"", {}},
        {"\xEF\xBB\xBFkey = value\r\n", {"key = value"}},
        {"a\rb\r\r\n", {"a\rb\r"}},
    };
    fs::path file = _folder / "lines.txt";
    for (const Case& c : cases) {
        // PrintToString escapes the control characters, so the trace shows which row failed.
        SCOPED_TRACE(testing::PrintToString(c.Text));
        Write(file, c.Text);
        auto r = Files::ReadLines(file);
        ASSERT_TRUE(r) << r.Error;
        EXPECT_EQ(r.Value, c.Lines);
    }
}

// A path that runs through a regular file, "file/below", counts as not found, although the system
// reports it with a different error from a missing name. A folder does exist, so it gets
// NotRegular.
TEST_F(FilesTest, ReadsTellNotFoundFromOtherErrors) {
    Write(_folder / "file", "x");
    fs::create_directories(_folder / "folder");
    struct Case {
        const char* Path;
        Files::Status Expected;
    };
    const std::vector<Case> cases = {
        {"absent", Files::Status::NotFound},
        {"missing/absent", Files::Status::NotFound},
        {"file/below", Files::Status::NotFound},
        {"folder", Files::Status::NotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        fs::path path = _folder / c.Path;
        // Held as plain Files::Result, the three reads can share one loop despite their different
        // value types.
        std::vector<Files::Result> results = {Files::ReadAllBytes(path), Files::ReadAllText(path),
                                              Files::ReadLines(path)};
        for (const Files::Result& r : results) {
            EXPECT_EQ(r.Code, c.Expected);
            EXPECT_THAT(r.Error, HasSubstr(path.string()));
        }
    }
    EXPECT_TRUE(Files::Exists(_folder / "file"));
    EXPECT_TRUE(Files::Exists(_folder / "folder"));
    EXPECT_FALSE(Files::Exists(_folder / "absent"));
}

// Each makes something at the path that a read must refuse at once, without reading it whole.
TEST_F(FilesTest, ReadsTakeOnlyRegularFilesWithinTheirLimit) {
    struct Case {
        const char* Name;
        std::function<void(const fs::path&)> Make;
        std::uint64_t MaxBytes;
        Files::Status Expected;
    };
    // Opening a fifo for reading normally blocks until a writer appears, and /dev/zero never
    // reaches an end, so a careless read of either would hang the test. The limit is inclusive: 10
    // bytes pass a limit of 10 and 11 do not.
    const std::vector<Case> cases = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, Files::DefaultMaxBytes,
         Files::Status::NotRegular},
        {"link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         Files::DefaultMaxBytes, Files::Status::NotRegular},
        {"sparse 64 GiB",
         [](const fs::path& p) {
             Files::WriteAllText(p, "");
             // Extending the file this way sets its length without filling it with data. The shift
             // needs a 64-bit operand, as 64 << 30 overflows an int.
             fs::resize_file(p, std::uint64_t{64} << 30);
         },
         Files::DefaultMaxBytes, Files::Status::TooLarge},
        {"one byte over the limit", [](const fs::path& p) { Files::WriteAllText(p, "12345678901"); }, 10,
         Files::Status::TooLarge},
        {"at the limit", [](const fs::path& p) { Files::WriteAllText(p, "1234567890"); }, 10, Files::Status::Ok},
        {"link to a file",
         [](const fs::path& p) {
             // Links are followed, and what counts is the kind of file they lead to: this one
             // reads normally, while the link to the device is refused.
             Files::WriteAllText(p.string() + ".target", "x");
             fs::create_symlink(p.string() + ".target", p);
         },
         Files::DefaultMaxBytes, Files::Status::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The row's name doubles as the file name, so it must not contain a slash.
        fs::path path = _folder / c.Name;
        c.Make(path);
        std::vector<Files::Result> results = {Files::ReadAllBytes(path, c.MaxBytes),
                                              Files::ReadAllText(path, c.MaxBytes),
                                              Files::ReadLines(path, c.MaxBytes)};
        for (const Files::Result& r : results) {
            EXPECT_EQ(r.Code, c.Expected) << r.Error;
            if (!r) {
                EXPECT_THAT(r.Error, HasSubstr(path.string()));
            }
        }
    }
}

TEST_F(FilesTest, ReadWithoutAFreeDescriptorIsAFailureNotAMissingFile) {
    Write(_folder / "file", "x");
    Files::Result r;
    {
        // Set after the file is written and lifted before the checks, so that only the read runs
        // without descriptors. Reporting NotFound here could lead a caller to treat existing data
        // as absent.
        DescriptorLimit limit(0);
        r = Files::ReadAllBytes(_folder / "file");
    }
    EXPECT_EQ(r.Code, Files::Status::Failed);
    EXPECT_THAT(r.Error, HasSubstr("Too many open files"));
}

TEST_F(FilesTest, WriteRemovesTemporariesThatKilledWritersLeft) {
    // A process id that cannot exist, so its writer is surely gone.
    const std::string dead = "2147483647";
    const std::string self = std::to_string(::getpid());
    struct Case {
        std::string Name;
        bool Removed;
        bool Old = false;
    };
    const std::vector<Case> cases = {
        {".data.bin.tmp-" + dead + "-0", true},
        {".other.tmp-" + dead + "-12", true},                // another file's, same folder
        {".data.bin.tmp-" + self + "-99999", true},          // an earlier process with our id
        {".data.bin.tmp-1-3", false},                        // a live writer's
        {".data.bin.tmp-1-4", true, true},                   // a live id, but far too old
        {".data.bin.tmp-" + dead + "-x", false},             // not a name a writer gives
        {"data.bin.tmp-" + dead + "-0", false},
        {".data.bin.tmp-" + dead, false},
    };
    for (const Case& c : cases) {
        Write(_folder / c.Name, "partial");
        if (c.Old) {
            // Leaves the access time alone and sets the modification time two hours back, which
            // must be beyond the age at which even a live id no longer protects a file.
            const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 2 * 60 * 60, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, (_folder / c.Name).c_str(), times, 0), 0);
        }
    }
    fs::create_directories(_folder / (".dir.tmp-" + dead + "-1"));  // folders are never touched
    fs::create_directories(_folder / "sub");
    // Matches the pattern with a dead id, yet must stay, because the sweep does not descend into
    // subfolders.
    Write(_folder / "sub" / (".x.tmp-" + dead + "-1"), "other folder");

    ASSERT_TRUE(Files::WriteAllText(_folder / "data.bin", "whole"));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(_folder / c.Name), !c.Removed) << c.Name;
    EXPECT_TRUE(fs::exists(_folder / (".dir.tmp-" + dead + "-1")));
    EXPECT_TRUE(fs::exists(_folder / "sub" / (".x.tmp-" + dead + "-1")));
    EXPECT_EQ(Text(_folder / "data.bin"), "whole");
}

// The fixed time gives both moves the same stamp, so they are bound to collide. The folder holds
// the plain name, the first copy takes "-1" and the second "-2". After that the file itself is
// gone, so a third move finds nothing.
TEST_F(FilesTest, MoveAsideNeverReplacesAnEarlierCopy) {
    const auto now = std::chrono::system_clock::from_time_t(1'700'000'000);  // 2023-11-14 22:13:20 UTC
    const fs::path file = _folder / "save";
    const std::string stamped = file.string() + ".corrupt-20231114T221320";
    fs::create_directories(stamped);  // a folder in the way of the first name
    Write(file, "first");
    auto first = Files::MoveAside(file, now);
    ASSERT_TRUE(first) << first.Error;
    EXPECT_EQ(first.Value, stamped + "-1");
    Write(file, "second");
    auto second = Files::MoveAside(file, now);
    ASSERT_TRUE(second) << second.Error;
    EXPECT_EQ(second.Value, stamped + "-2");
    EXPECT_EQ(Text(first.Value), "first");
    EXPECT_EQ(Text(second.Value), "second");
    EXPECT_EQ(Files::MoveAside(file, now).Code, Files::Status::NotFound);
}

// Deleting what is already absent succeeds, since the wanted state holds. A folder, even an empty
// one, is refused and stays.
TEST_F(FilesTest, DeleteRemovesFilesOnly) {
    Write(_folder / "file", "x");
    fs::create_directories(_folder / "folder");
    EXPECT_TRUE(Files::Delete(_folder / "file"));
    EXPECT_TRUE(Files::Delete(_folder / "file")) << "already absent";
    EXPECT_EQ(Files::Delete(_folder / "folder").Code, Files::Status::Failed);
    EXPECT_THAT(Entries(), ElementsAre("folder"));
}

// Both calls can be repeated: creating an existing folder and deleting an absent one succeed. A
// regular file at the path makes either fail, so DeleteDirectory cannot be used to remove a file.
TEST_F(FilesTest, FoldersAreCreatedAndDeletedWithWhatTheyHold) {
    fs::path deep = _folder / "a" / "b" / "c";
    EXPECT_TRUE(Files::CreateDirectories(deep));
    EXPECT_TRUE(Files::CreateDirectories(deep)) << "already there";
    Write(deep / "file", "x");
    EXPECT_EQ(Files::CreateDirectories(deep / "file").Code, Files::Status::Failed);
    EXPECT_EQ(Files::DeleteDirectory(deep / "file").Code, Files::Status::Failed);

    EXPECT_TRUE(Files::DeleteDirectory(_folder / "a"));
    EXPECT_TRUE(Files::DeleteDirectory(_folder / "a")) << "already absent";
    EXPECT_TRUE(Entries().empty());
}

// Without the flag an existing target is refused and keeps its text. The flag allows replacing a
// file, but not putting a file in place of a folder.
TEST_F(FilesTest, MoveReplacesOnlyWhenAsked) {
    Write(_folder / "from", "new");
    Write(_folder / "to", "old");
    fs::create_directories(_folder / "folder");

    Files::Result refused = Files::Move(_folder / "from", _folder / "to");
    EXPECT_EQ(refused.Code, Files::Status::Failed);
    EXPECT_EQ(Text(_folder / "to"), "old");
    EXPECT_EQ(Files::Move(_folder / "from", _folder / "folder", true).Code, Files::Status::Failed);

    EXPECT_TRUE(Files::Move(_folder / "from", _folder / "to", true));
    EXPECT_EQ(Text(_folder / "to"), "new");
    // The source went with the move above, so this is NotFound; so is the next move, where the
    // target's parent folder is what is missing.
    EXPECT_EQ(Files::Move(_folder / "from", _folder / "again").Code, Files::Status::NotFound);
    EXPECT_EQ(Files::Move(_folder / "to", _folder / "missing" / "to").Code, Files::Status::NotFound);

    // Folders can be moved as well as files. The closing listing shows only "renamed", so no move
    // left its source or a temporary behind.
    EXPECT_TRUE(Files::Move(_folder / "folder", _folder / "renamed"));
    EXPECT_TRUE(Files::Move(_folder / "to", _folder / "renamed" / "to"));
    EXPECT_EQ(Text(_folder / "renamed" / "to"), "new");
    EXPECT_THAT(Entries(), ElementsAre("renamed"));
}

}  // namespace
