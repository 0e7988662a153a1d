#pragma once
// Bit widths of the core segment's fields, in the order they appear.
namespace Platform::Tcf {

struct FieldWidths {
    static constexpr int Version = 6;
    static constexpr int Time = 36;
    static constexpr int CmpId = 12;
    static constexpr int CmpVersion = 12;
    static constexpr int ConsentScreen = 6;
    static constexpr int Letter = 6;  // two of them per language or country code
    static constexpr int VendorListVersion = 12;
    static constexpr int PolicyVersion = 6;
    static constexpr int Flag = 1;
    static constexpr int SpecialFeatures = 12;
    static constexpr int Purposes = 24;
    static constexpr int VendorId = 16;
    static constexpr int RangeCount = 12;
};

}  // namespace Platform::Tcf
