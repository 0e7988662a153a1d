/*
 * Entries sit in a vector in insertion order, and a hash map takes each key to its position there.
 * Lookups go through the map, iteration and equality use the vector alone, and a change to the set
 * of keys has to update both. The map holds positions rather than pointers, so it stays right when
 * the vector reallocates or the dictionary is copied. References and pointers to values are
 * weaker: an insertion or removal can invalidate them.
 */
#pragma once
// A map that keeps insertion order, as the saved documents and remote values rely on it.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

template <class K, class V>
class Dictionary {
public:
    using value_type = std::pair<K, V>;
    Dictionary() = default;
    Dictionary(std::initializer_list<value_type> init) {
        // A repeated key keeps its first place and takes the last value.
        for (auto& p : init) (*this)[p.first] = p.second;
    }

    size_t Count() const { return _items.size(); }
    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    bool ContainsKey(const K& k) const { return _index.count(k) != 0; }
    // Adds a new key; false (and no change) when the key exists.
    bool TryAdd(const K& k, V v) {
        if (ContainsKey(k)) return false;
        // The size before the append is the new entry's position, so this must come before the
        // line that grows _items.
        _index.emplace(k, _items.size());
        _items.emplace_back(k, std::move(v));
        return true;
    }
    // Adds a new key; throws std::invalid_argument when the key exists.
    void Add(const K& k, V v) {
        if (!TryAdd(k, std::move(v))) throw std::invalid_argument("An item with the same key has already been added.");
    }
    // A missing key is inserted at the end with a value-initialized V, so even reading through
    // this operator can grow the dictionary; Find and at do not.
    V& operator[](const K& k) {
        auto it = _index.find(k);
        if (it != _index.end()) return _items[it->second].second;
        _index.emplace(k, _items.size());
        _items.emplace_back(k, V{});
        return _items.back().second;
    }
    // Throws std::out_of_range for a missing key.
    const V& at(const K& k) const {
        auto it = _index.find(k);
        if (it == _index.end()) throw std::out_of_range("The given key was not present in the dictionary.");
        return _items[it->second].second;
    }
    V& at(const K& k) {
        auto it = _index.find(k);
        if (it == _index.end()) throw std::out_of_range("The given key was not present in the dictionary.");
        return _items[it->second].second;
    }
    bool TryGetValue(const K& k, V& out) const {
        auto it = _index.find(k);
        if (it == _index.end()) return false;
        out = _items[it->second].second;
        return true;
    }
    const V* Find(const K& k) const {
        auto it = _index.find(k);
        return it == _index.end() ? nullptr : &_items[it->second].second;
    }
    V* Find(const K& k) {
        auto it = _index.find(k);
        return it == _index.end() ? nullptr : &_items[it->second].second;
    }
    bool Remove(const K& k) {
        auto it = _index.find(k);
        if (it == _index.end()) return false;
        size_t pos = it->second;
        _index.erase(it);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(pos));
        // Entries after the gap have moved down one place. Removing B from A, B, C (0, 1, 2)
        // leaves C at 1, so its index drops from 2 to 1. This makes a removal linear in the number
        // of entries.
        for (auto& [key, idx] : _index)
            if (idx > pos) --idx;
        return true;
    }
    void Clear() {
        _items.clear();
        _index.clear();
    }
    std::vector<K> Keys() const {
        std::vector<K> out;
        for (auto& p : _items) out.push_back(p.first);
        return out;
    }
    std::vector<V> Values() const {
        std::vector<V> out;
        for (auto& p : _items) out.push_back(p.second);
        return out;
    }
    // The key in the pair is writable here, but _index would still hold the old one, so callers
    // may change only the value.
    value_type& ItemAt(size_t i) { return _items.at(i); }
    const value_type& ItemAt(size_t i) const { return _items.at(i); }

    auto begin() { return _items.begin(); }
    auto end() { return _items.end(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    // Order counts: the same pairs inserted in another order compare unequal.
    friend bool operator==(const Dictionary& a, const Dictionary& b) { return a._items == b._items; }

private:
    std::vector<value_type> _items;
    std::unordered_map<K, size_t> _index;
};

}  // namespace Engine
