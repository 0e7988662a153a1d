#pragma once
// Writes a TcfMap as the core segment of a TC string, the two vendor sections in the encoding
// asked for (a section of more than 4095 runs as a bit field); TcfParser reads it back to an
// equal map. Values too wide for their field keep their low bits; letters outside A-Z are
// written as 'A'.
#include <string>

#include "platform/tcf/TcfMap.h"

namespace Platform::Tcf {

enum class VendorEncoding { BitField, Ranges };

class TcfWriter {
public:
    static std::string Write(const TcfMap& map, VendorEncoding encoding);
};

}  // namespace Platform::Tcf
