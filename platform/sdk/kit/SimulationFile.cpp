/*
 * Turns a simulation file into answer plans in three steps: Load reads the bounded text, ParseJson
 * checks and parses it, and ReadCall builds the plans of each call. The helpers report a schema
 * error by throwing BadFile with the path of the member, and Parse turns that into a false result
 * and an error text. Plans gather in a local map that replaces the caller's map at the end, so a
 * bad file never leaves half its plans behind.
 */
#include "platform/sdk/kit/SimulationFile.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/JsonNesting.h"
#include "engine/storage/Files.h"

namespace Platform::Sdk {
namespace {

using nlohmann::json;

// Carries a schema error out of the nested readers; Parse catches it, so it does not reach
// callers.
struct BadFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Maps a string to its enum value by an exact, case-sensitive match, so "main" is accepted as a
// thread and "Main" is refused.
template <class E, size_t N>
E Choice(const json& value, const std::string& where, const std::pair<const char*, E> (&names)[N]) {
    if (!value.is_string()) throw BadFile(where + " must be a string");
    const auto& text = value.get_ref<const std::string&>();
    for (const auto& [name, e] : names)
        if (text == name) return e;
    throw BadFile(where + " has an unknown value \"" + text + "\"");
}

std::string Text(const json& value, const std::string& where) {
    if (!value.is_string()) throw BadFile(where + " must be a string");
    return value.get<std::string>();
}

// Reads the members of one plan over `plan`; a call's unit plans start from the call's own plan.
void ReadPlan(const json& entry, const std::string& where, AnswerPlan& plan, const json** units) {
    static constexpr std::pair<const char*, AnswerMode> kModes[] = {
        {"Immediate", AnswerMode::Immediate}, {"Inline", AnswerMode::Inline}, {"AfterDelay", AnswerMode::AfterDelay},
        {"Fail", AnswerMode::Fail}, {"Never", AnswerMode::Never}};
    static constexpr std::pair<const char*, AnswerClock> kClocks[] = {{"simulated", AnswerClock::Simulated},
                                                                      {"real", AnswerClock::Real}};
    static constexpr std::pair<const char*, AnswerThread> kThreads[] = {{"main", AnswerThread::Main},
                                                                        {"worker", AnswerThread::Worker}};
    if (!entry.is_object()) throw BadFile(where + " must be an object");
    for (const auto& [key, value] : entry.items()) {
        // The path grows with the nesting, so an error names its place, such as
        // "calls.Load.units.rewarded-1.mode".
        std::string at = where + "." + key;
        if (key == "mode") {
            plan.Mode = Choice(value, at, kModes);
        } else if (key == "seconds") {
            if (!value.is_number()) throw BadFile(at + " must be a number");
            double s = value.get<double>();
            if (!std::isfinite(s) || s < 0) throw BadFile(at + " must be a finite number of seconds, not negative");
            plan.Seconds = s;
        } else if (key == "clock") {
            plan.Clock = Choice(value, at, kClocks);
        } else if (key == "thread") {
            plan.Thread = Choice(value, at, kThreads);
        } else if (key == "error") {
            plan.Error = Text(value, at);
        } else if (key == "message") {
            plan.Message = Text(value, at);
        } else if (key == "data") {
            if (!value.is_object()) throw BadFile(at + " must be an object");
            // Replaces the whole object; a unit's data is not merged with the data of its call.
            plan.Data = value;
        } else if (key == "units" && units) {
            if (!value.is_object()) throw BadFile(at + " must be an object");
            *units = &value;
        } else {
            throw BadFile(at + " is not a known member");
        }
    }
}

// Reads the call's own plan first, because each unit plan starts as a copy of it. If Load is a
// Fail with "NoFill" and a unit sets just the mode Immediate, the unit's plan succeeds and still
// carries the unused error.
void ReadCall(const std::string& name, const json& entry, AnswerPlans& plans) {
    const std::string where = "calls." + name;
    AnswerPlan plan;
    const json* units = nullptr;
    ReadPlan(entry, where, plan, &units);
    if (units) {
        for (const auto& [unit, unitEntry] : units->items()) {
            // An empty unit would make the same key as the call's own plan, which is stored below.
            if (unit.empty()) throw BadFile(where + ".units has an empty unit name");
            AnswerPlan unitPlan = plan;
            // Passing null for units makes a "units" member inside a unit an unknown member, so
            // units cannot nest.
            ReadPlan(unitEntry, where + ".units." + unit, unitPlan, nullptr);
            plans[{name, unit}] = std::move(unitPlan);
        }
    }
    plans[{name}] = std::move(plan);
}

}  // namespace

// Checks size and nesting on the raw text, before the parser builds a document from it.
bool SimulationFile::ParseJson(const std::string& text, json& out, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "the text is larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    // An empty result means the nesting is accepted, so text that passes also clears an old error.
    if (error = Engine::JsonNestingError(text); !error.empty()) return false;
    // The false argument turns parse exceptions off; malformed text gives a discarded value
    // instead.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "the text is not valid JSON";
        return false;
    }
    out = std::move(doc);
    return true;
}

bool SimulationFile::Parse(const std::string& text, AnswerPlans& out, std::string& error) {
    json doc;
    if (!ParseJson(text, doc, error)) return false;
    // The readers check a value's type before they convert it, so wrong types arrive here as
    // BadFile and not as an exception of the JSON library.
    try {
        if (!doc.is_object()) throw BadFile("the top level must be an object");
        AnswerPlans plans;
        for (const auto& [key, value] : doc.items()) {
            if (key != "calls") throw BadFile("\"" + key + "\" is not a known member");
            if (!value.is_object()) throw BadFile("calls must be an object");
            for (const auto& [name, entry] : value.items()) ReadCall(name, entry, plans);
        }
        out = std::move(plans);
        return true;
    } catch (const BadFile& e) {
        error = e.what();
        return false;
    }
}

bool SimulationFile::Exists(const std::string& path) {
    std::error_code ec;
    // With the error code a failed query gives false instead of throwing; a directory gives false
    // too.
    return std::filesystem::is_regular_file(path, ec);
}

bool SimulationFile::ReadText(const std::string& path, std::string& text, std::string& error) {
    // Bounded while it reads, not only by the size it had before: a file that grows, a FIFO or a
    // device is refused instead of read without end.
    auto read = Engine::Files::ReadAllText(path, kMaxBytes);
    if (!read) {
        error = read.Error;
        return false;
    }
    text = std::move(read.Value);
    return true;
}

bool SimulationFile::Load(const std::string& path, AnswerPlans& out, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return false;
    if (!Parse(text, out, error)) {
        // Parse knows just the text, so the path is added here; errors from ReadText already name
        // it.
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace Platform::Sdk
