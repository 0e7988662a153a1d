/*
 * Checks that each listed PlayerData property keeps its value in PlayerPrefs under a fixed key,
 * with a fixed type and default. A table row holds the key, the default, a getter, a setter and a
 * value to write, all wrapped in one variant type so that the same test bodies serve integers,
 * floats and strings. Two tests run over every row, one reading an untouched key and one writing
 * it. A separate test closes and reopens the store to see that values outlive it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <variant>

#include "engine/storage/PlayerPrefs.h"
#include "game/Scripts/Data/PlayerData.h"
#include "tests/game/GameFixture.h"

namespace {

using PelliquinStudio::Scripts::Data::PlayerData;
using Value = std::variant<int32_t, float, std::string>;

// One property: its key, its default, and how it is read and written.
struct KeyCase {
    std::string key;
    // Besides the default, the type held here tells Stored which typed read to use, so it must
    // match the type the property is stored as.
    Value fallback;
    std::function<Value()> get;
    // Throws if the variant holds another type than the property's.
    std::function<void(const Value&)> set;
    // Has to differ from the default; otherwise a setter that did nothing would still pass.
    Value written;
};
// Names the row by its key in failure messages, as the function members have no readable form.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.key; }

// Getter and setter share one overloaded name, so a row passes the same name twice and the two
// parameter types pick the overload. Naming T at the call also fixes which type the variant holds.
template <class T>
KeyCase Key(std::string key, T fallback, T (*get)(), void (*set)(T), T written) {
    return {std::move(key), Value(fallback), [get] { return Value(get()); },
            [set](const Value& v) { set(std::get<T>(v)); }, Value(written)};
}
// Strings need their own helper because their setter takes a const reference, which does not fit
// the by-value signature in Key. The default is the empty string, and the written text contains
// quotes, which must come back unchanged.
KeyCase Text(std::string key, std::string (*get)(), void (*set)(const std::string&)) {
    return {std::move(key), Value(std::string()), [get] { return Value(get()); },
            [set](const Value& v) { set(std::get<std::string>(v)); }, Value(std::string("{\"saved\":1}"))};
}

// The value stored under the key, read as the property's own type.
Value Stored(const KeyCase& c) {
    // The fallbacks -99 and "absent" are values no row writes, so a missing key shows up as a
    // mismatch.
    if (std::holds_alternative<int32_t>(c.fallback)) return Engine::PlayerPrefs::GetInt(c.key, -99);
    if (std::holds_alternative<float>(c.fallback)) return Engine::PlayerPrefs::GetFloat(c.key, -99.0f);
    return Engine::PlayerPrefs::GetString(c.key, "absent");
}

class PlayerDataKeys : public GameTesting::GameFixture, public testing::WithParamInterface<KeyCase> {};

// Needs a store that does not hold the key yet. Checking the key afterwards proves that the getter
// supplies its default without saving it.
TEST_P(PlayerDataKeys, AFreshInstallReadsTheDefaultWithoutStoringIt) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(c.get(), c.fallback);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(c.key)) << "reading stores nothing";
}

TEST_P(PlayerDataKeys, AWriteIsStoredAtOnceUnderThePropertysNameAndType) {
    const KeyCase& c = GetParam();
    c.set(c.written);
    // Reads the store directly and not through the property: if getter and setter shared the same
    // wrong key, reading back through the property alone would still succeed. No Save is called
    // before, so the value must be visible straight away.
    EXPECT_EQ(Stored(c), c.written);
    EXPECT_EQ(c.get(), c.written);
}

// The keys are written out as literal text because values already saved are found only under that
// exact spelling, unusual ones included. Renaming a property must not change its key. Each key
// also becomes a test name, so it has to be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Game, PlayerDataKeys,
    testing::Values(Key<int32_t>("CurrentLevelId", 1, &PlayerData::CurrentLevelId, &PlayerData::CurrentLevelId, 57),
                    Key<int32_t>("FirstSession", 1, &PlayerData::FirstSession, &PlayerData::FirstSession, 0),
                    Key<int32_t>("IsFirstSession", 1, &PlayerData::IsFirstSession, &PlayerData::IsFirstSession, 0),
                    Key<int32_t>("IsSoundEnabled", 1, &PlayerData::IsSoundEnabled, &PlayerData::IsSoundEnabled, 0),
                    Key<int32_t>("IsMusicEnabled", 1, &PlayerData::IsMusicEnabled, &PlayerData::IsMusicEnabled, 0),
                    Key<int32_t>("IsVoiceOverSfxEnabled", 1, &PlayerData::IsVoiceOverSfxEnabled,
                                 &PlayerData::IsVoiceOverSfxEnabled, 0),
                    Key<int32_t>("IsHapticsEnabled", 1, &PlayerData::IsHapticsEnabled, &PlayerData::IsHapticsEnabled, 0),
                    Key<int32_t>("PADPackIndex", 1, &PlayerData::PADPackIndex, &PlayerData::PADPackIndex, 3),
                    Text("SpecialLevelDatas", &PlayerData::SpecialLevelDatas, &PlayerData::SpecialLevelDatas),
                    Key<int32_t>("InBossLevel", 0, &PlayerData::InBossLevel, &PlayerData::InBossLevel, 1),
                    Key<int32_t>("HintCount", 0, &PlayerData::HintCount, &PlayerData::HintCount, 4),
                    Key<int32_t>("IsFreeHintActive", 0, &PlayerData::IsFreeHintActive, &PlayerData::IsFreeHintActive, 1),
                    Key<int32_t>("IsSpecialLevelNotificationActive", 0, &PlayerData::IsSpecialLevelNotificationActive,
                                 &PlayerData::IsSpecialLevelNotificationActive, 1),
                    Key<int32_t>("SpecialLevelNotifCloseCap", 0, &PlayerData::SpecialLevelNotifCloseCap,
                                 &PlayerData::SpecialLevelNotifCloseCap, 2),
                    Key<int32_t>("WatchedRewardedCount", 0, &PlayerData::WatchedRewardedCount,
                                 &PlayerData::WatchedRewardedCount, 5),
                    Key<int32_t>("WatchedInterstatialCount", 0, &PlayerData::WatchedInterstatialCount,
                                 &PlayerData::WatchedInterstatialCount, 6),
                    Key<int32_t>("IsGameCompleted", 0, &PlayerData::IsGameCompleted, &PlayerData::IsGameCompleted, 1),
                    Key<float>("PlayTimeSecond", 0.0f, &PlayerData::PlayTimeSecond, &PlayerData::PlayTimeSecond, 12.5f),
                    Text("InitialDate", &PlayerData::InitialDate, &PlayerData::InitialDate),
                    Key<int32_t>("IsNotificationSet", 0, &PlayerData::IsNotificationSet, &PlayerData::IsNotificationSet, 1)),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.key; });

class PlayerDataStore : public GameTesting::GameFixture {};

TEST_F(PlayerDataStore, ValuesSurviveTheStoreBeingReopened) {
    // A fresh store answers 1, so this writes 2, a value that cannot be mistaken for the default
    // after reopening.
    PlayerData::CurrentLevelId(PlayerData::CurrentLevelId() + 1);
    PlayerData::PlayTimeSecond(3.25f);
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    // Closing and opening again from the same folder makes the reads below come from what was
    // saved.
    Engine::PlayerPrefs::Close();
    ASSERT_TRUE(Engine::PlayerPrefs::Open(folder));
    EXPECT_EQ(PlayerData::CurrentLevelId(), 2);
    EXPECT_FLOAT_EQ(PlayerData::PlayTimeSecond(), 3.25f);
}

}  // namespace
