/*
 * Keeps one process-wide ordered list of layer names, where a name's index is its draw rank.
 * SetLayers swaps in a cleaned list, and SortValue falls back to the rank of Default, which
 * SetLayers makes sure exists.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace Engine {

namespace {
std::vector<std::string>& Table() {
    static std::vector<std::string> names{"Default"};
    return names;
}
std::set<std::string, std::less<>>& Warned() {
    static std::set<std::string, std::less<>> warned;
    return warned;
}
}  // namespace

void SortingLayers::SetLayers(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (auto& n : names)
        if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    // {"Back", "", "Back", "Front"} ends as Default 0, Back 1, Front 2, while a Default already
    // listed keeps its place.
    if (std::find(out.begin(), out.end(), "Default") == out.end()) out.insert(out.begin(), "Default");
    Table() = std::move(out);
    // A name still unknown to the new table may warn once more.
    Warned().clear();
}

const std::vector<std::string>& SortingLayers::Names() { return Table(); }

int SortingLayers::IndexOf(std::string_view name) {
    auto& t = Table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == name) return static_cast<int>(i);
    return -1;
}

int SortingLayers::SortValue(std::string_view name) {
    int i = IndexOf(name);
    if (i >= 0) return i;
    if (Warned().insert(std::string(name)).second)
        Log::Warning("Unknown sorting layer '" + std::string(name) + "'; sorted as Default");
    return IndexOf("Default");
}

void SortingLayers::Reset() { SetLayers({"Default"}); }

}  // namespace Engine
