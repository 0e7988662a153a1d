#pragma once
// The ordered table of sorting layers by name. "Default" is always present; later layers draw in front.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SortingLayers {
public:
    // Replaces the order; "Default" is added first when missing. Duplicates and empty names are dropped.
    static void SetLayers(const std::vector<std::string>& names);
    static const std::vector<std::string>& Names();
    // The draw rank of a layer (its index); -1 for an unknown name.
    static int IndexOf(std::string_view name);
    // The rank used for sorting: an unknown name sorts like "Default" (with a warning once per name).
    static int SortValue(std::string_view name);
    static void Reset();
};

}  // namespace Engine
