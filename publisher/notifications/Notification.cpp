/*
 * Converts notifications and their event data to and from other forms: JSON for the event data,
 * readable text for one notification, and NRBF records for the store. Parse and ToJson handle the
 * event data, with ToParameter and ToJsonValue converting one value each way. The HollinValue
 * specializations handle the records; the list form passes each element to the single form, so
 * both share one field layout. Input of the wrong shape raises an exception instead of giving a
 * partly filled result: std::invalid_argument for JSON, NrbfError for a record of another type or
 * an empty list entry.
 */
#include "publisher/notifications/Notification.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "engine/text/DateFormat.h"
#include "platform/nrbf/Collections.h"
#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Record.h"

namespace OrvendellGames::CorvithModule {

namespace {

using Utilities::AnalyticsValue;

// Ordered, so the parameters keep the order the sender wrote them in.
using Json = nlohmann::ordered_json;

// Picks the analytics type from the JSON type. Objects and arrays reach the default case and
// become text: [1,2] turns into the string "[1,2]", so a later ToJson writes it as a quoted string
// and not as an array.
AnalyticsValue ToParameter(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return AnalyticsValue();
        case Json::value_t::boolean: return AnalyticsValue(value.get<bool>());
        case Json::value_t::number_integer: return AnalyticsValue(value.get<int64_t>());
        // The parser gives this type to integers without a minus sign, so a plain 5 arrives here
        // and leaves as a signed 5. 9223372036854775808, one above the signed maximum, stays
        // unsigned.
        case Json::value_t::number_unsigned: {
            const uint64_t n = value.get<uint64_t>();
            // Plain numbers stay signed, as the sender wrote them; only what needs it is unsigned.
            if (n <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return AnalyticsValue(static_cast<int64_t>(n));
            return AnalyticsValue(n);
        }
        case Json::value_t::number_float: return AnalyticsValue(value.get<double>());
        case Json::value_t::string: return AnalyticsValue(value.get<std::string>());
        default: return AnalyticsValue(value.dump());
    }
}

// The reverse of ToParameter for one value: visits whichever type the AnalyticsValue holds and
// lets Json build itself from it.
Json ToJsonValue(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            // std::monostate, the state without a value, has to be mapped to JSON null by hand.
            // The choice is made at compile time, so the other branch is not built for it.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return nullptr;
            else
                return v;
        },
        value.Value());
}

}  // namespace

Notification::NotificationEventData Notification::NotificationEventData::Parse(const std::string& json) {
    // With exceptions turned off, malformed text comes back as a discarded value, and callers have
    // only std::invalid_argument to handle, not the library's own parse error.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) throw std::invalid_argument("The notification data is not JSON: " + json);
    if (!root.is_object()) throw std::invalid_argument("The notification data is not a JSON object: " + json);
    NotificationEventData data;
    // An absent or null Name leaves the empty string the struct starts with; a number or another
    // type is refused, not converted.
    if (auto name = root.find("Name"); name != root.end() && !name->is_null()) {
        if (!name->is_string()) throw std::invalid_argument("The notification data's Name is not text: " + json);
        data.Name = name->get<std::string>();
    }
    if (auto parameters = root.find("Parameters"); parameters != root.end() && !parameters->is_null()) {
        if (!parameters->is_object())
            throw std::invalid_argument("The notification data's Parameters are not an object: " + json);
        for (const auto& [key, value] : parameters->items()) data.Parameters[key] = ToParameter(value);
    }
    return data;
}

std::string Notification::NotificationEventData::ToJson() const {
    // Starts as an object so that an event without parameters is written as {} and not as null,
    // the value a default Json would have.
    Json parameters = Json::object();
    for (const auto& [key, value] : Parameters) parameters[key] = ToJsonValue(value);
    // dump throws when a string is not valid UTF-8.
    return Json{{"Name", Name}, {"Parameters", parameters}}.dump();
}

// Splits the ticks into whole seconds and a remainder, then the seconds into days, hours, minutes
// and seconds. For 1 day, 2 hours, 3 minutes and 4.5 seconds there are 93784 whole seconds, and
// the text is 1:02:03:04.5000000. The fraction is padded to seven digits, one tick being the last
// of them.
std::string FormatTimeSpanGeneral(Engine::TimeSpan span) {
    // Ticks of the most negative span have no positive twin; go through unsigned.
    const bool negative = span.Ticks < 0;
    // Unsigned arithmetic wraps: -5 becomes 2^64 - 5, and 0 minus that is 5 again.
    const uint64_t ticks = negative ? 0 - static_cast<uint64_t>(span.Ticks) : static_cast<uint64_t>(span.Ticks);
    const uint64_t perSecond = Engine::TimeSpan::TicksPerSecond;
    const uint64_t seconds = ticks / perSecond;
    // The longest result, for the most negative span, has 8 digits of days and 26 characters in
    // all, so the text is not cut.
    char text[64];
    std::snprintf(text, sizeof text, "%s%llu:%02llu:%02llu:%02llu.%07llu", negative ? "-" : "",
                  static_cast<unsigned long long>(seconds / 86400), static_cast<unsigned long long>(seconds / 3600 % 24),
                  static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60),
                  static_cast<unsigned long long>(ticks % perSecond));
    return text;
}

std::string Notification::ToString() const {
    std::string text;
    text += "ID: " + std::to_string(Id) + "\n";
    text += "Title: " + Title + "\n";
    text += "Subtitle: " + Subtitle + "\n";
    text += "Body: " + Body + "\n";
    text += "SmallIcon: " + SmallIcon + "\n";
    text += "LargeIcon: " + LargeIcon + "\n";
    // The first piece must be a std::string, because two character pointers cannot be joined with
    // +.
    text += std::string("ShowInForeground: ") + (ShowInForeground ? "True" : "False") + "\n";
    text += "DeliveryDate: " + Engine::DateFormat::Format(DeliveryDate, "G") + "\n";
    // An unset interval keeps its line, with nothing after the label.
    text += "RepeatInterval: " + (RepeatInterval ? FormatTimeSpanGeneral(*RepeatInterval) : std::string()) + "\n";
    text += "DeliveryInterval: " + (DeliveryInterval ? FormatTimeSpanGeneral(*DeliveryInterval) : std::string()) + "\n";
    text += "ExtraData: " + ExtraData;
    return text;
}

}  // namespace OrvendellGames::CorvithModule

namespace OrvendellGames::HollinModule {

namespace {

using Platform::Nrbf::MemberType;
using Platform::Nrbf::PrimitiveType;
using Platform::Nrbf::Record;
using Platform::Nrbf::Value;

// Written into each record and compared again in FromValue. After a change here, records stored
// under the former name are refused.
constexpr const char* kTypeName = "OrvendellGames.CorvithModule.Notification";
constexpr const char* kLibraryName = "OrvendellGames.Corvith";

// An unset span becomes an empty Value, the counterpart of the IsNull test in ReadOptionalSpan.
Value OptionalSpan(const std::optional<Engine::TimeSpan>& span) { return span ? Value(*span) : Value(); }

std::optional<Engine::TimeSpan> ReadOptionalSpan(const Record& record, const char* name) {
    const Value& value = record.Get(name);
    if (value.IsNull()) return std::nullopt;
    return value.Get<Engine::TimeSpan>();
}

// A null text is read as an empty string, since the notification's fields have no null state.
std::string ReadString(const Record& record, const char* name) {
    const Value& value = record.Get(name);
    return value.IsNull() ? std::string() : value.AsString();
}

// The element type of the stored list, built from the same two names as the records so that the
// two agree.
MemberType NotificationType() { return MemberType::Class(kTypeName, kLibraryName); }

}  // namespace

// The member names must match those FromValue asks for. Both spans pass their nullable type
// explicitly, so a record declares the same member types whether a span is set or not.
Value HollinValue<CorvithModule::Notification>::ToValue(const CorvithModule::Notification& n) {
    auto record = Record::Make(kTypeName, kLibraryName);
    record->Add("Id", n.Id)
        .Add("Title", n.Title)
        .Add("Subtitle", n.Subtitle)
        .Add("Body", n.Body)
        .Add("SmallIcon", n.SmallIcon)
        .Add("LargeIcon", n.LargeIcon)
        .Add("ShowInForeground", n.ShowInForeground)
        .Add("DeliveryDate", n.DeliveryDate)
        .Add("RepeatInterval", MemberType::Nullable(PrimitiveType::TimeSpan), OptionalSpan(n.RepeatInterval))
        .Add("DeliveryInterval", MemberType::Nullable(PrimitiveType::TimeSpan), OptionalSpan(n.DeliveryInterval))
        .Add("ExtraData", n.ExtraData);
    return Value(record);
}

CorvithModule::Notification HollinValue<CorvithModule::Notification>::FromValue(const Value& value) {
    const Record& record = value.AsRecord();
    // Checked before any field is read, so a record of another class is reported by its name. The
    // library name is not compared.
    if (record.TypeName != kTypeName)
        throw Platform::Nrbf::NrbfError("a " + record.TypeName + " record is not a notification");
    CorvithModule::Notification n;
    // The id, the foreground flag and the delivery date are read directly, without the null
    // handling that the texts and optional spans get.
    n.Id = record.Get("Id").Get<int32_t>();
    n.Title = ReadString(record, "Title");
    n.Subtitle = ReadString(record, "Subtitle");
    n.Body = ReadString(record, "Body");
    n.SmallIcon = ReadString(record, "SmallIcon");
    n.LargeIcon = ReadString(record, "LargeIcon");
    n.ShowInForeground = record.Get("ShowInForeground").Get<bool>();
    n.DeliveryDate = record.Get("DeliveryDate").Get<Engine::DateTime>();
    n.RepeatInterval = ReadOptionalSpan(record, "RepeatInterval");
    n.DeliveryInterval = ReadOptionalSpan(record, "DeliveryInterval");
    n.ExtraData = ReadString(record, "ExtraData");
    return n;
}

Value HollinValue<std::vector<CorvithModule::Notification>>::ToValue(const std::vector<CorvithModule::Notification>& list) {
    std::vector<Value> items;
    items.reserve(list.size());
    for (const auto& n : list) items.push_back(HollinValue<CorvithModule::Notification>::ToValue(n));
    // The element type is passed separately from the items, so an empty list is still declared as
    // a list of notifications.
    return Value(Platform::Nrbf::Collections::MakeList(NotificationType(), std::move(items)));
}

std::vector<CorvithModule::Notification> HollinValue<std::vector<CorvithModule::Notification>>::FromValue(
    const Value& value) {
    std::vector<CorvithModule::Notification> list;
    for (const Value& item : Platform::Nrbf::Collections::ReadList(value)) {
        // One empty or foreign entry ends the whole read with an exception; the entries read
        // before it are not returned.
        if (item.IsNull()) throw Platform::Nrbf::NrbfError("the notification list holds an empty entry");
        list.push_back(HollinValue<CorvithModule::Notification>::FromValue(item));
    }
    return list;
}

}  // namespace OrvendellGames::HollinModule
