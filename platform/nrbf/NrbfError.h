#pragma once
// The one error type of the binary object serializer: malformed or over-limit input to the
// reader, a graph the writer cannot express, or a value read as the wrong type.
#include <stdexcept>
#include <string>

namespace Platform::Nrbf {

class NrbfError : public std::runtime_error {
public:
    explicit NrbfError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Platform::Nrbf
