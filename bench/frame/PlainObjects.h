#pragma once
#include <memory>

// Kept in its own file so the loop cannot see the concrete type and must make real virtual calls.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
std::unique_ptr<PlainBase> MakePlain();
