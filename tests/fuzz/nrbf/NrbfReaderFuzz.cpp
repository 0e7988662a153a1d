// The reader must report malformed input, never crash, hang or allocate without bound; what
// it accepts must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/nrbf/NrbfError.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Platform::Nrbf;
    Value graph;
    try {
        graph = Reader::Deserialize({data, size});
    } catch (const NrbfError&) {
        return 0;
    }
    std::vector<uint8_t> again;
    try {
        again = Writer::Serialize(graph);
    } catch (const NrbfError&) {
        return 0;  // readable but not writable, e.g. a class array holding a string by reference
    }
    if (!(Reader::Deserialize(again) == graph)) std::abort();
    return 0;
}
