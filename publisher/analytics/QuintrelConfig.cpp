/*
 * Checks the configured events table and collects the findings as text. ValidateEvents walks the
 * entries and passes those with a usable key and value to ValidateToken; both write through one
 * Report, which refers to the caller's message and type and remembers whether anything was found.
 */
#include "publisher/analytics/QuintrelConfig.h"

namespace OrvendellGames::QuintrelModule {

namespace {

// Looks for the space character alone, so a tab at an edge passes. The empty test comes first
// because front() and back() need at least one character.
bool EdgeSpace(const std::string& text) { return !text.empty() && (text.front() == ' ' || text.back() == ' '); }

// Holds references, so it must not outlive the caller's strings. Text is appended to whatever the
// message already holds, and without a finding both message and type stay as they were.
struct Report {
    std::string& message;
    QuintrelConfig::MessageType& type;
    bool clean = true;

    void Error(const std::string& text) { Add("\n[ERROR] " + text, QuintrelConfig::MessageType::Error); }
    void Warning(const std::string& text) { Add("\n[WARNING] " + text, QuintrelConfig::MessageType::Warning); }
    void Add(const std::string& line, QuintrelConfig::MessageType kind) {
        message += line;
        type = kind;
        clean = false;
    }
};

void ValidateToken(const std::string& key, const Models::AnalyticsEvent& event, Report& report) {
    const std::string quoted = "\"" + key + "\"";
    const std::string& adjustToken = event.adjustToken();
    if (EdgeSpace(event.token))
        report.Error("The token of item " + quoted + " ends or starts with a space character.");
    if (EdgeSpace(adjustToken))
        report.Error("The adjust token of item " + quoted + " ends or starts with a space character.");
    if (event.token.empty() && adjustToken.empty())
        report.Warning("The adjust token and token of item " + quoted + " is empty.");
    else if (event.token.empty())
        report.Warning("The token of item " + quoted + " is empty.");
    else if (adjustToken.empty())
        report.Warning("The adjust token of item " + quoted + " is empty.");
    // With the override on, both platform tokens are expected. The checks are chained, so when
    // both are empty only the Android one is reported.
    if (event._overrideAdjustTokenForIOS) {
        if (event._adjustToken.empty())
            report.Warning("Override token for IOS is selected yet Adjust Android Token of item " + quoted +
                           " is empty.");
        else if (event._adjustTokenIOS.empty())
            report.Warning("Override token for IOS is selected yet Adjust IOS Token of item " + quoted + " is empty.");
    }
}

}  // namespace

bool QuintrelConfig::ValidateEvents(std::string& message, MessageType& type) const {
    Report report{message, type};
    for (const auto& [key, value] : events) {
        // The first fault of an entry hides its later ones: a key with a space at its edge and a
        // null value is reported for the space. The last branch may dereference the value because
        // null was ruled out before it.
        if (key.empty()) {
            report.Error("There is an item with an empty key");
        } else if (EdgeSpace(key)) {
            report.Error("The item \"" + key + "\" ends or starts with a space.");
        } else if (!value) {
            report.Error("The item \"" + key + "\" has null value.");
        } else {
            ValidateToken(key, *value, report);
        }
    }
    return report.clean;
}

}  // namespace OrvendellGames::QuintrelModule
