#pragma once
// A remote-configuration provider under the real module: the test configuration's keys mapped to
// the provider, which is registered through its load hook, and the cases its getters are read in.
#include <ostream>
#include <string>

#include "tests/publisher/remoteconfig/SolvaneFixture.h"

namespace SolvaneTesting {

template <class TService>
class ProviderFixture : public SolvaneFixture {
protected:
    void SetUp() override {
        SolvaneFixture::SetUp();
        TService::Inject();
        for (const char* key : {"flag", "count", "big", "ratio", "precise", "text", "mode", "list"})
            Map(key, TService::kServiceName);
    }
    static TService& Service() { return TService::Instance(); }
};

// One read: the field kind asked for, the key and the value handed back.
struct GetterCase {
    std::string name;
    RemoteFieldType type;
    std::string key;
    RemoteValue expected;
};

// Reads both providers answer alike, with the server holding flag "true", count "7", ratio "2.5".
inline const GetterCase kSharedGetterCases[] = {
    {"Bool", RemoteFieldType::Bool, "flag", RemoteValue(true)},
    {"Int32", RemoteFieldType::Int32, "count", RemoteValue(int32_t{7})},
    {"Int64FromDefault", RemoteFieldType::Int64, "big", RemoteValue(int64_t{2})},
    {"FloatNarrowsTheDouble", RemoteFieldType::Float, "ratio", RemoteValue(2.5f)},
    {"EnumAs64Bit", RemoteFieldType::Enum, "mode", RemoteValue(int64_t{0})},
    {"StringFromDefault", RemoteFieldType::String, "text", RemoteValue("asset")},
};

// A server value past its field's range, after a run that cached a good one: the value never
// enters the cache, and the field takes the cached value instead of a wrapped one.
struct PastRangeCase {
    std::string name;
    std::string key;
    std::string server;
    RemoteValue cached;
    Engine::Json kept;
};

inline void PrintTo(const PastRangeCase& c, std::ostream* os) { *os << c.name; }

inline const PastRangeCase kPastRangeCases[] = {
    {"Int32Above", "count", "5000000000", RemoteValue(int32_t{9}), 9},
    {"Int32Below", "count", "-5000000000", RemoteValue(int32_t{9}), 9},
    {"FloatAbove", "ratio", "1e300", RemoteValue(2.0f), 2.0},
    {"EnumAbove", "mode", "1099511627776", RemoteValue(int32_t{2}), 2},
};

template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

}  // namespace SolvaneTesting
