#pragma once
// The items of the inventory's configuration, for the game's look-ups: filled by a load-time hook
// (before the first scene), in the item database's order. Empty before the hook has run. Main
// thread.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "publisher/inventory/DrumletConfig.h"
#include "publisher/inventory/Item.h"

namespace OrvendellGames::DrumletModule {

// Find of one item type for an item that is of another.
class ItemTypeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ItemDatabase {
public:
    ItemDatabase() = delete;

    static std::shared_ptr<DrumletConfig> config;
    static std::vector<std::shared_ptr<Item>> items;

    // The item under the id as T; null when absent; ItemTypeError when it is not a T.
    template <class T = Item>
    static std::shared_ptr<T> Find(const std::string& id) {
        std::shared_ptr<Item> item = FindItem(id);
        if (!item) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(item);
        if (!typed) throw ItemTypeError("the item " + id + " is not of the type asked for");
        return typed;
    }
    // The items of type T that pass the predicate (all of them without one), in list order.
    template <class T = Item>
    static std::vector<std::shared_ptr<T>> Filter(const std::function<bool(const T&)>& predicate = {}) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& item : items)
            if (auto typed = std::dynamic_pointer_cast<T>(item); typed && (!predicate || predicate(*typed)))
                out.push_back(std::move(typed));
        return out;
    }
    static std::vector<std::shared_ptr<Item>> Filter(const std::function<bool(const Item&)>& predicate) {
        return Filter<Item>(predicate);
    }
    static const std::vector<std::shared_ptr<Item>>& GetItems() { return items; }

    // The hook's work: the configuration and its items; a key without an item is left out.
    static void Load();
    static void RegisterHooks();

private:
    static std::shared_ptr<Item> FindItem(const std::string& id);
};

}  // namespace OrvendellGames::DrumletModule
