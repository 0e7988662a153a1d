#pragma once
// What the adapters' tests share: the bridge they wait for, and a logger's messages without the
// line's trailing context.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "tests/publisher/HeldBridge.h"

namespace QuintrelTesting {

using ModuleTesting::HeldBridge;

// The messages written under a tag, in order, each without its "\n[context]" ending.
inline std::vector<std::string> Messages(const std::string& tag) {
    std::vector<std::string> out;
    for (const auto& entry : Engine::Log::Captured()) {
        if (entry.Tag != tag) continue;
        std::string text = entry.Message;
        if (auto at = text.rfind("\n["); at != std::string::npos) text.erase(at);
        out.push_back(std::move(text));
    }
    return out;
}

}  // namespace QuintrelTesting
