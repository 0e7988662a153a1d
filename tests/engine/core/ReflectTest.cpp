/*
 * Checks that a dictionary key given as text is refused, with no entry left behind, when its
 * number does not fit the key type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace {

// Adds each key text through MapAccess, as a document reader does.
template <class K>
bool AddKey(Engine::Dictionary<K, int>& d, const std::string& key) {
    Engine::detail::MapAccessOf<K, int> access(d);
    Engine::Visitor ignore;
    return access.AddAndVisit(key, ignore);
}

enum class Small : uint8_t { A = 1 };

TEST(ReflectMapKeys, KeysOutsideTheKeyTypeAreRefusedNotWrapped) {
    Engine::Dictionary<int32_t, int> ints;
    EXPECT_TRUE(AddKey(ints, "-2147483648"));
    EXPECT_TRUE(AddKey(ints, "2147483647"));
    EXPECT_FALSE(AddKey(ints, "4294967297")) << "would wrap to 1";
    EXPECT_FALSE(AddKey(ints, "-2147483649"));
    // Refused keys must leave no entry, so only the two ends of the range are stored.
    EXPECT_EQ(ints.Count(), 2u);

    Engine::Dictionary<uint8_t, int> bytes;
    EXPECT_TRUE(AddKey(bytes, "255"));
    EXPECT_FALSE(AddKey(bytes, "256"));
    // -1 cut to eight bits would be 255, the key already stored, so a wrap could pass for a
    // duplicate.
    EXPECT_FALSE(AddKey(bytes, "-1"));

    Engine::Dictionary<uint64_t, int> wide;
    EXPECT_TRUE(AddKey(wide, "18446744073709551615")) << "written by the document writer, so it must read back";
    EXPECT_FALSE(AddKey(wide, "18446744073709551616"));
    EXPECT_FALSE(AddKey(wide, "-1"));
    EXPECT_EQ(wide.Keys(), (std::vector<uint64_t>{18446744073709551615u}));

    Engine::Dictionary<Small, int> enums;
    EXPECT_TRUE(AddKey(enums, "1"));
    // 257 is 256 + 1, so cutting it to the enum's uint8_t would give 1, the key added just above.
    EXPECT_FALSE(AddKey(enums, "257"));
    EXPECT_EQ(enums.Count(), 1u);
}

}  // namespace
