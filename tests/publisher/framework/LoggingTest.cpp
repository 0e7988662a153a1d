/*
 * Writes through the logging layers and reads back the lines each named logger produced.
 * LogManager hands out one shared logger per name; a message must pass both the global level and
 * that logger's own level before it is formatted and written. LogMethod and Extensions sit on top
 * and decide which logger, context object and level a call uses. Loggers and the global level are
 * shared static state, so a level has to be set before the writes it should affect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <limits>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/text/Format.h"
#include "publisher/framework/Extensions.h"
#include "publisher/framework/LogManager.h"
#include "tests/publisher/framework/FrameworkTest.h"

using namespace OrvendellGames::Utilities;
using Engine::LogType;

namespace {

class LoggingTest : public FrameworkTesting::FrameworkTest {};

std::string LevelName(LogLevel level) { return Engine::EnumToString(level); }

// One row of the gate table: two thresholds, a message level and the expected outcome.
struct GateCase {
    LogLevel global;
    std::optional<LogLevel> fixed;  // the logger's own level; none follows the global level
    LogLevel message;
    // Expected both from IsEnabled and from the actual writes, so the query and the write path
    // cannot disagree.
    bool written;
};

class LoggerGateTest : public LoggingTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(LoggerGateTest, BothGatesMustAdmitTheLevel) {
    const GateCase& c = GetParam();
    LogManager::SetGlobalLevel(c.global);
    // The fixed level has to be set before GetLogger, since the first registration of a name
    // decides its level.
    if (c.fixed) LogManager::CreateLogger("Gate", *c.fixed);
    auto logger = LogManager::GetLogger("Gate");
    EXPECT_EQ(logger->IsEnabled(c.message), c.written);
    logger->Write(c.message, "m", nullptr);
    logger->WriteFormat(c.message, "f{0}", {"x"});
    // The plain and the formatted write give one line each, so an open gate leaves 2 and a closed
    // one 0.
    EXPECT_EQ(Lines("Gate").size(), c.written ? 2u : 0u);
}

// The stricter gate wins whichever side it is on: global Error drops a Warn that a Warn logger
// would admit, while Error passes both. Off as a threshold stops even Fatal, and Off as a message
// level is not written even when the gates stand at Debug.
INSTANTIATE_TEST_SUITE_P(
    Levels, LoggerGateTest,
    ::testing::Values(GateCase{LogLevel::Debug, std::nullopt, LogLevel::Debug, true},
                      GateCase{LogLevel::Info, std::nullopt, LogLevel::Debug, false},
                      GateCase{LogLevel::Debug, LogLevel::Warn, LogLevel::Info, false},
                      GateCase{LogLevel::Debug, LogLevel::Warn, LogLevel::Warn, true},
                      GateCase{LogLevel::Debug, LogLevel::Warn, LogLevel::Fatal, true},
                      GateCase{LogLevel::Error, LogLevel::Warn, LogLevel::Warn, false},
                      GateCase{LogLevel::Error, LogLevel::Warn, LogLevel::Error, true},
                      GateCase{LogLevel::Off, LogLevel::Debug, LogLevel::Fatal, false},
                      GateCase{LogLevel::Debug, LogLevel::Off, LogLevel::Fatal, false},
                      GateCase{LogLevel::Debug, std::nullopt, LogLevel::Off, false}),
    [](const ::testing::TestParamInfo<GateCase>& info) {
        // Gives names such as "GlobalDebugLoggerFollowsMessageDebug"; GoogleTest needs them unique
        // within the suite and free of punctuation.
        const GateCase& c = info.param;
        return "Global" + LevelName(c.global) + "Logger" + (c.fixed ? LevelName(*c.fixed) : std::string("Follows")) +
               "Message" + LevelName(c.message);
    });

TEST_F(LoggingTest, LinesCarryPrefixIdentifierAndSeverity) {
    auto logger = LogManager::GetLogger("Zelvar");
    logger->Fatal("boom");
    logger->Error("bad");
    logger->Warn("careful");
    logger->Info("note");
    logger->InfoFormat("took {0} s", 2.5);
    auto entries = Entries("Zelvar");
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].Message, "[!] boom\n[com.pelliquinstudio.puzzle]");
    // Fatal and Error share the engine's Error type, so the "[!]" at the front of the text marks
    // the fatal line.
    EXPECT_EQ(entries[0].Type, LogType::Error);
    EXPECT_EQ(entries[1].Message, Line("bad"));
    EXPECT_EQ(entries[1].Type, LogType::Error);
    EXPECT_EQ(entries[2].Type, LogType::Warning);
    EXPECT_EQ(entries[3].Type, LogType::Log);
    EXPECT_EQ(entries[4].Message, FormattedLine("took 2.5 s"));
}

TEST_F(LoggingTest, IdentifierIsReadOnceOnFirstUse) {
    Engine::Application::identifier = "com.example.first";
    LogManager::GetLogger("Id")->Info("a");
    Engine::Application::identifier = "com.example.second";
    LogManager::GetLogger("Id")->Info("b");
    // The second line also ends with the first identifier, because the value kept from first use
    // outlives the change in between.
    EXPECT_THAT(Lines("Id"), ::testing::Each(::testing::EndsWith("[com.example.first]")));
}

TEST_F(LoggingTest, ExceptionIsWrittenAfterItsLine) {
    auto logger = LogManager::GetLogger("Ex");
    logger->Info("with exception", std::make_exception_ptr(std::runtime_error("broken pipe")));
    auto lines = Lines("Ex");
    // The exception becomes an entry of its own, so the message line stays exactly as it would be
    // without one.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Line("with exception"));
    EXPECT_THAT(lines[1], ::testing::HasSubstr("broken pipe"));
}

TEST_F(LoggingTest, AbsentMessageAddsNoText) {
    // Typed as const char* so that a null C string is what reaches the logger; the line is still
    // written, with empty text.
    const char* none = nullptr;
    LogManager::GetLogger("Empty")->Info(none);
    EXPECT_THAT(Lines("Empty"), ::testing::ElementsAre(Line("")));
}

struct FormatCase {
    const char* format;
    const char* expected;
};

class MalformedFormatTest : public ::testing::TestWithParam<FormatCase> {};

// Formatting has no error path: whatever cannot be resolved comes out as it was typed.
TEST_P(MalformedFormatTest, IsWrittenAsText) {
    EXPECT_EQ(CompositeFormat::Format(GetParam().format, {"a", "b"}), GetParam().expected);
}

// Only indexes 0 and 1 have arguments, so "{2}" stays as it is, as does an index too long for an
// integer. Doubled braces stand for single ones, so "{{0}}" gives "{0}". A width pads on the left
// when positive and on the right when negative: "b" in 5 gets four spaces before it, "a" in -3 two
// after it. "{0:{1}}" shows that a broken outer placeholder stays text while the inner one is
// still filled.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, MalformedFormatTest,
    ::testing::Values(FormatCase{"{0}-{1}", "a-b"}, FormatCase{"{1}{0}{1}", "bab"}, FormatCase{"{2}", "{2}"},
                      FormatCase{"{99999999999999999999}", "{99999999999999999999}"}, FormatCase{"{", "{"},
                      FormatCase{"x{0", "x{0"}, FormatCase{"{x}", "{x}"}, FormatCase{"{-1}", "{-1}"},
                      FormatCase{"}", "}"}, FormatCase{"{{0}}", "{0}"}, FormatCase{"{0:D2}|{1,5}", "a|    b"}, FormatCase{"{0,-3}|", "a  |"},
                      FormatCase{"{0:{1}}", "{0:b}"}, FormatCase{"", ""}),
    [](const ::testing::TestParamInfo<FormatCase>& info) {
        // The format's characters spelled out, so each row keeps one stable, readable name.
        std::string name;
        // "{0}-{1}" becomes "Open0CloseDashOpen1Close".
        for (const char* p = info.param.format; *p; ++p) {
            switch (*p) {
                case '{': name += "Open"; break;
                case '}': name += "Close"; break;
                case ':': name += "Colon"; break;
                case ',': name += "Comma"; break;
                case '|': name += "Bar"; break;
                case '-': name += "Dash"; break;
                // The cast keeps isalnum defined where char is signed and the character is
                // negative.
                default: name += std::isalnum(static_cast<unsigned char>(*p)) ? std::string(1, *p) : "_";
            }
        }
        // GoogleTest rejects an empty parameter name, which the empty format would otherwise give.
        return name.empty() ? std::string("Empty") : name;
    });

struct NumberCase {
    const char* name;
    double value;
    // Narrows the value before formatting, so 0.1 must print as "0.1" and not with the extra
    // digits it shows once widened back to double.
    bool asFloat;
    const char* expected;
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

// Log lines write numbers as the engine's invariant text does, in the value's own type.
TEST_P(NumberTextTest, MatchesTheEngine) {
    const NumberCase& c = GetParam();
    std::string text = c.asFloat ? CompositeFormat::ToText(static_cast<float>(c.value)) : CompositeFormat::ToText(c.value);
    EXPECT_EQ(text, c.expected);
    // The fixed text and the engine's own output are both checked, so neither can drift from the
    // other unnoticed.
    EXPECT_EQ(text, c.asFloat ? Engine::Format("{0}", static_cast<float>(c.value)) : Engine::Format("{0}", c.value));
    // Goes through the argument list as well, which must turn a number into the same text as
    // ToText does.
    EXPECT_EQ(CompositeFormat::Format("x={0}", CompositeFormat::Args(c.value)), std::string("x=") + Engine::Format("{0}", c.value));
}

// The rows sit on both sides of the switch to exponents: 1e14 is written out but 1e15 is "1E+15",
// and 1e-4 is "0.0001" but 1e-5 is "1E-05". A float switches earlier, already at 1e7. Negative
// zero keeps its sign.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberTextTest,
    ::testing::Values(NumberCase{"Zero", 0, false, "0"}, NumberCase{"NegativeZero", -0.0, false, "-0"},
                      NumberCase{"Fraction", 2.5, false, "2.5"}, NumberCase{"Integral", 2.0, false, "2"},
                      NumberCase{"TenToFourteen", 1e14, false, "100000000000000"},
                      NumberCase{"TenToFifteen", 1e15, false, "1E+15"},
                      NumberCase{"TenToMinusFive", 1e-5, false, "1E-05"},
                      NumberCase{"TenToMinusFour", 1e-4, false, "0.0001"},
                      NumberCase{"FloatTenth", 0.1, true, "0.1"},
                      NumberCase{"FloatTenToSeven", 1e7, true, "1E+07"},
                      NumberCase{"NaN", std::numeric_limits<double>::quiet_NaN(), false, "NaN"},
                      NumberCase{"MinusInfinity", -std::numeric_limits<double>::infinity(), false, "-Infinity"}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST_F(LoggingTest, FormatWithTooFewArgumentsNeverThrows) {
    auto logger = LogManager::GetLogger("Fmt");
    EXPECT_NO_THROW(logger->ErrorFormat("{0} and {1}", 7));
    // The 7 fills "{0}", and "{1}", which has no argument, stays visible in the line.
    EXPECT_THAT(Lines("Fmt"), ::testing::ElementsAre(FormattedLine("7 and {1}")));
}

TEST_F(LoggingTest, ConfiguredLoggerIgnoresALaterLevelSource) {
    LogManager::CreateLogger("Fixed", LogLevel::Error);
    // The name is already registered, so the Debug source is ignored and the existing logger comes
    // back.
    auto logger = LogManager::GetLogger("Fixed", [] { return LogLevel::Debug; });
    EXPECT_EQ(logger->Level(), LogLevel::Error);
    EXPECT_EQ(logger, LogManager::GetLogger("Fixed"));
    // A second CreateLogger under the same name does not replace the first; the level stays at
    // Error.
    LogManager::CreateLogger("Fixed", LogLevel::Debug);
    EXPECT_EQ(LogManager::GetLogger("Fixed")->Level(), LogLevel::Error);
}

TEST_F(LoggingTest, LevelSourceIsEvaluatedAtEachCheck) {
    LogLevel level = LogLevel::Off;
    // The level is captured by reference, so changing the variable acts on the next write without
    // asking for a new logger.
    auto logger = LogManager::GetLogger("Live", [&level] { return level; });
    logger->Info("dropped");
    level = LogLevel::Info;
    logger->Info("kept");
    EXPECT_THAT(Lines("Live"), ::testing::ElementsAre(Line("kept")));
}

TEST_F(LoggingTest, RegistryAndSinkAreSafeFromWorkers) {
    std::vector<std::thread> workers;
    // Sized before the threads start, with one slot per thread, so the writes need no lock.
    std::vector<std::shared_ptr<Logger>> seen(8);
    for (int t = 0; t < 8; ++t)
        workers.emplace_back([t, &seen] {
            for (int i = 0; i < 50; ++i) {
                // All eight threads may race to create this logger on their first pass, and they
                // must still end up with the same one.
                auto logger = LogManager::GetLogger("Worker");
                logger->InfoFormat("{0}:{1}", t, i);
                seen[static_cast<size_t>(t)] = logger;
            }
        });
    for (auto& w : workers) w.join();
    for (auto& s : seen) EXPECT_EQ(s, seen[0]);
    // 8 threads with 50 lines each: a lost or doubled line would change the 400.
    EXPECT_EQ(Lines("Worker").size(), 400u);
}

// An ILog that is not a Logger, used to show where LogMethod depends on the concrete class.
class OtherLog : public ILog {
public:
    MOCK_METHOD(LogLevel, Level, (), (const, override));
    MOCK_METHOD(bool, IsEnabled, (LogLevel), (const, override));
    MOCK_METHOD(void, Write, (LogLevel, const LogText&, std::exception_ptr), (override));
    MOCK_METHOD(void, WriteFormat, (LogLevel, std::string_view, const FormatArgs&), (override));
};

TEST_F(LoggingTest, LogMethodContextFormsActOnlyOnALogger) {
    OtherLog other;
    // The one expected Write comes from the call without context; both context forms must leave
    // this log untouched, even though the context is null.
    EXPECT_CALL(other, Write).Times(1);
    EXPECT_CALL(other, WriteFormat).Times(0);
    LogMethod onOther{&other, LogLevel::Warn};
    onOther.Call("plain");
    // A typed null pointer, so that the overload taking a context object is chosen.
    const Engine::Object* none = nullptr;
    onOther.Call(none, "with context");
    onOther.CallFormat(none, "{0}", FormatArgs{"x"});

    auto* host = Engine::GameObject::Create("Host");
    auto logger = LogManager::GetLogger("Ctx");
    LogMethod{logger.get(), LogLevel::Info}.CallFormat(host, "v={0}", FormatArgs{"1"});
    LogMethod{logger.get(), LogLevel::Off}.Call("never");
    // A level made from a bare number is dropped just as Off is, which leaves the formatted line
    // as the only entry.
    LogMethod{logger.get(), static_cast<LogLevel>(9)}.Call("never");
    auto entries = Entries("Ctx");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Message, FormattedLine("v=1"));
    // On a Logger the context form does write, and the entry carries the object's name.
    EXPECT_EQ(entries[0].Context, "Host");
}

TEST_F(LoggingTest, LogManagerGivesAMethodOnlyForAnOpenGate) {
    LogManager::CreateLogger("Gated", LogLevel::Warn);
    auto logger = LogManager::GetLogger("Gated");
    // Below the logger's Warn threshold there is no method to call, so a caller can skip building
    // the message.
    EXPECT_FALSE(LogManager::Info(logger.get()));
    // Asserted rather than expected, because the next line dereferences the result.
    ASSERT_TRUE(LogManager::Error(logger.get()));
    EXPECT_EQ(LogManager::Error(logger.get())->logType, LogLevel::Error);
    EXPECT_FALSE(LogManager::Fatal(nullptr));
}

// Has no members; its type name alone picks the logger.
struct Zelvar {};

TEST_F(LoggingTest, ExtensionsPickTheirLogger) {
    Zelvar module;
    Extensions::Warn(module, "by type");
    auto* go = Engine::GameObject::Create("Popup Root");
    // For a game object the logger takes the object's name, "Popup Root", not its type, and the
    // object also becomes the entry's context.
    Extensions::Info(go, "by object");
    Extensions::ErrorFormat(go, "{0} failed", "load");
    // A null log writes nothing and does not fall back to the object's logger, which is why that
    // one holds only two entries.
    Extensions::Debug(static_cast<ILog*>(nullptr), go, "no log, no line");
    try {
        // Really thrown, so that current_exception has something to return inside the handler.
        throw std::out_of_range("index 4");
    } catch (...) {
        Extensions::Log(std::current_exception(), "caught");
    }
    EXPECT_THAT(Lines("Zelvar"), ::testing::ElementsAre(Line("by type")));
    auto objectLines = Entries("Popup Root");
    ASSERT_EQ(objectLines.size(), 2u);
    EXPECT_EQ(objectLines[0].Context, "Popup Root");
    EXPECT_EQ(objectLines[1].Message, FormattedLine("load failed"));
    // An exception's logger is named after its type without the namespace. The message goes out as
    // fatal and the exception's own text follows as a second line.
    auto fatal = Lines("out_of_range");
    ASSERT_EQ(fatal.size(), 2u);
    EXPECT_EQ(fatal[0], "[!] caught\n[com.pelliquinstudio.puzzle]");
    EXPECT_THAT(fatal[1], ::testing::HasSubstr("index 4"));
}

struct Service {
    // The virtual destructor makes the type polymorphic; without a virtual member, a base
    // reference could not reveal the derived type.
    virtual ~Service() = default;
};
struct Quintrel : Service {};

// A source passed through its base is named after what it is, as a derived class logging through a
// helper of its base does.
TEST_F(LoggingTest, ExtensionsOnAnyObjectNameTheLoggerAfterItsRunTimeType) {
    Quintrel derived;
    Service& base = derived;
    Service plain;
    // The static type here is Service, yet the line must land in "Quintrel"; the pointer and the
    // shared pointer below follow the same rule.
    Extensions::Warn(base, "by reference");
    Extensions::WarnFormat(&base, "{0}", "by pointer");
    Extensions::Info(std::shared_ptr<Service>(std::make_shared<Quintrel>()), "by shared pointer");
    Extensions::Warn(plain, "the base itself");
    EXPECT_THAT(Lines("Quintrel"),
                ::testing::ElementsAre(Line("by reference"), FormattedLine("by pointer"), Line("by shared pointer")));
    // An object that really is a Service keeps that name, so the derived lines do not end up here.
    EXPECT_THAT(Lines("Service"), ::testing::ElementsAre(Line("the base itself")));
}

}  // namespace

namespace {

TEST_F(LoggingTest, ConfigurationFixesTheLevelsOfTheLoggersItNames) {
    auto firebase = LogManager::GetLogger("Quintrel-Firebase", [] { return LogLevel::Debug; });
    // The configured Warn beats the Debug source passed with the lookup.
    EXPECT_EQ(firebase->Level(), LogLevel::Warn);
    EXPECT_EQ(LogManager::GetLogger("Solvane")->Level(), LogLevel::Error);
    firebase->Info("dropped");
    firebase->Warn("kept");
    // Not named in the configuration, so its only threshold is the global level, which still
    // admits Debug at this point.
    LogManager::GetLogger("Unnamed")->Debug("follows the global level");
    EXPECT_THAT(Lines("Quintrel-Firebase"), ::testing::ElementsAre(Line("kept")));
    EXPECT_EQ(Lines("Unnamed").size(), 1u);
    LogManager::SetGlobalLevel(LogLevel::Error);
    firebase->Warn("now dropped");
    // Raising the global level to Error stops even a Warn that the fixed level admits, so the
    // count stays at 1.
    EXPECT_EQ(Lines("Quintrel-Firebase").size(), 1u);
}

TEST_F(LoggingTest, WithoutAConfigurationEveryLevelIsWritten) {
    Engine::Resources::SetRoot(TestSupport::SourcePath("tests/publisher/framework/no-such-folder"));
    // Comes after the root has moved, so that loggers are set up anew with no configuration to
    // find there.
    LogManager::ResetForTests();
    // The name that the configuration holds at Warn now writes Debug too.
    auto logger = LogManager::GetLogger("Quintrel-Firebase");
    logger->Debug("d");
    EXPECT_EQ(Lines("Quintrel-Firebase").size(), 1u);
}

}  // namespace

namespace {

// A log handed to the extensions is the logger they write to, however it is passed.
TEST_F(LoggingTest, ExtensionsOnALogWriteToThatLog) {
    auto logger = LogManager::GetLogger("Ardelle");
    ILog& log = *logger;
    auto* go = Engine::GameObject::Create("Popup Root");
    Extensions::Warn(log, go, "by reference");
    Extensions::Warn(logger.get(), go, "by pointer");
    Extensions::Warn(logger, go, "by shared pointer");
    Extensions::InfoFormat(log, go, "{0} loaded", "ads");
    Extensions::InfoFormat(logger.get(), go, "{0} shown", "popup");
    // With no object given, the entry's context is empty.
    Extensions::Error(log, "without context");
    // A null pointer of the concrete type is dropped like a null ILog, so six entries come from
    // seven calls.
    Extensions::Info(static_cast<Logger*>(nullptr), go, "no log, no line");
    auto entries = Entries("Ardelle");
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].Message, Line("by reference"));
    EXPECT_EQ(entries[0].Context, "Popup Root");
    EXPECT_EQ(entries[1].Message, Line("by pointer"));
    EXPECT_EQ(entries[2].Message, Line("by shared pointer"));
    EXPECT_EQ(entries[3].Message, FormattedLine("ads loaded"));
    EXPECT_EQ(entries[3].Context, "Popup Root");
    EXPECT_EQ(entries[4].Message, FormattedLine("popup shown"));
    EXPECT_EQ(entries[5].Message, Line("without context"));
    EXPECT_EQ(entries[5].Context, "");
    // Were a log treated like any other object, its lines would turn up under its type name,
    // "ILog" or "Logger".
    EXPECT_TRUE(Lines("ILog").empty());
    EXPECT_TRUE(Lines("Logger").empty());
}

}  // namespace
