#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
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
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, _old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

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
             Files::CreateDirectories(folder / "t");
             Files::WriteAllText(folder / "t" / "inner", "old");
             return folder / "t";
         },
         Files::Status::Failed},
    };
    const std::string big(64 * 1024, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        fs::path target = c.Target(_folder);
        std::vector<std::string> before = Entries();

        Files::Result r;
        {
            std::optional<FileSizeLimit> limit;
            if (c.LimitSize) limit.emplace(1024);
            r = Files::WriteAllText(target, big);
        }
        EXPECT_EQ(r.Code, c.Expected);
        EXPECT_THAT(r.Error, HasSubstr(target.string()));
        EXPECT_EQ(Entries(), before);
        if (fs::is_regular_file(target)) {
            EXPECT_EQ(Text(target), "old");
        } else if (fs::is_directory(target)) {
            EXPECT_EQ(Text(target / "inner"), "old");
        }
    }
}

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
        SCOPED_TRACE(testing::PrintToString(c.Text));
        Write(file, c.Text);
        auto r = Files::ReadLines(file);
        ASSERT_TRUE(r) << r.Error;
        EXPECT_EQ(r.Value, c.Lines);
    }
}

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
        {"folder", Files::Status::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        fs::path path = _folder / c.Path;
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

TEST_F(FilesTest, DeleteRemovesFilesOnly) {
    Write(_folder / "file", "x");
    fs::create_directories(_folder / "folder");
    EXPECT_TRUE(Files::Delete(_folder / "file"));
    EXPECT_TRUE(Files::Delete(_folder / "file")) << "already absent";
    EXPECT_EQ(Files::Delete(_folder / "folder").Code, Files::Status::Failed);
    EXPECT_THAT(Entries(), ElementsAre("folder"));
}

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
    EXPECT_EQ(Files::Move(_folder / "from", _folder / "again").Code, Files::Status::NotFound);
    EXPECT_EQ(Files::Move(_folder / "to", _folder / "missing" / "to").Code, Files::Status::NotFound);

    EXPECT_TRUE(Files::Move(_folder / "folder", _folder / "renamed"));
    EXPECT_TRUE(Files::Move(_folder / "to", _folder / "renamed" / "to"));
    EXPECT_EQ(Text(_folder / "renamed" / "to"), "new");
    EXPECT_THAT(Entries(), ElementsAre("renamed"));
}

}  // namespace
