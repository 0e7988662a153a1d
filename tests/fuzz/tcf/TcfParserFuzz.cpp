// The decoder must reject malformed strings with a reason and the map untouched, never crash
// or read past the input; what it accepts must come back unchanged through the writer in
// either vendor encoding, and print as JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/tcf/TcfParser.h"
#include "platform/tcf/TcfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Platform::Tcf;
    // A copy of exactly `size` bytes, so the sanitizer sees any read past the end.
    const std::string text(reinterpret_cast<const char*>(data), size);
    TcfMap sentinel;
    sentinel.CmpId = 4095;
    sentinel.VendorConsents = IdSet(3);
    sentinel.VendorConsents.Add(2);
    TcfMap map = sentinel;
    std::string error;
    if (!TcfParser::Parse(std::string_view(text), map, error)) {
        if (error.empty() || !(map == sentinel)) std::abort();
        return 0;
    }
    if (!error.empty() || map.Version != 2) std::abort();
    for (VendorEncoding encoding : {VendorEncoding::BitField, VendorEncoding::Ranges}) {
        TcfMap again;
        if (!TcfParser::Parse(TcfWriter::Write(map, encoding), again, error) || !(again == map)) std::abort();
    }
    if (map.ToJson().empty()) std::abort();
    return 0;
}
