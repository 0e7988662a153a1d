/*
 * Numbers objects from one atomic counter starting at 1; copies take just the source's name.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<int> gNextId{1};
}

Object::Object() : _instanceId(gNextId.fetch_add(1)) {}
Object::Object(const Object* source) : name(source ? source->name : std::string()), _instanceId(gNextId.fetch_add(1)) {}

}  // namespace Engine
