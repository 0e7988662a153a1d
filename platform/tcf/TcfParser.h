#pragma once
// Decodes the core segment of an IAB TCF version 2 consent string: URL-safe Base64 without
// padding, a big-endian bit stream. Later dot-separated segments and the publisher
// restrictions after the vendor sections are not read.
//
// Every read is checked against the input; nothing throws. Vendor ranges whose end is below
// their start are ignored, and ranges are clamped to the section's highest vendor id.
#include <string>
#include <string_view>

#include "platform/tcf/TcfMap.h"

namespace Platform::Tcf {

class TcfParser {
public:
    // True with the decoded map in out; false with the reason in error and out unchanged.
    static bool Parse(std::string_view text, TcfMap& out, std::string& error);
};

}  // namespace Platform::Tcf
