#pragma once
// The core segment of an IAB TCF version 2 consent string, decoded: its header fields and
// the id sets consent checks read. TcfParser fills it; TcfWriter writes it back.
#include <cstdint>
#include <string>

#include "platform/tcf/IdSet.h"

namespace Platform::Tcf {

class TcfMap {
public:
    static constexpr int PurposeCount = 24;
    static constexpr int SpecialFeatureCount = 12;

    int Version = 2;
    int64_t Created = 0;      // deciseconds since 1970-01-01 UTC
    int64_t LastUpdated = 0;  // deciseconds since 1970-01-01 UTC
    int CmpId = 0;
    int CmpVersion = 0;
    int ConsentScreen = 0;
    std::string ConsentLanguage = "EN";  // two letters A-Z
    int VendorListVersion = 0;
    int PolicyVersion = 0;
    bool IsServiceSpecific = false;
    bool UseNonStandardTexts = false;
    IdSet SpecialFeatureOptIns{SpecialFeatureCount};
    IdSet PurposeConsents{PurposeCount};
    IdSet PurposeLegitimateInterests{PurposeCount};
    bool PurposeOneTreatment = false;
    std::string PublisherCountryCode = "AA";  // two letters A-Z
    IdSet VendorConsents;                     // MaxId is the section's highest vendor id
    IdSet VendorLegitimateInterests;

    // Indented JSON for the log: the fields above, times as ISO 8601 UTC, sets as id arrays.
    std::string ToJson() const;

    bool operator==(const TcfMap&) const = default;
};

}  // namespace Platform::Tcf
