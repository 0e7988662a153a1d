#pragma once
// The one multicast type. Handlers run synchronously in subscription order over the list as it
// was when the raise began; duplicates run twice; removal takes the last matching subscription.
// Add and remove are thread-safe. A handler bound to an object is dropped once the object dies.
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// Identifies one subscription; returned by Add.
struct EventToken {
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    friend bool operator==(EventToken, EventToken) = default;
};

namespace detail {
inline std::atomic<uint64_t>& NextEventToken() {
    static std::atomic<uint64_t> next{1};
    return next;
}
// A comparable key for a member function pointer.
template <class M>
std::string MemberKey(M member) {
    std::string key(sizeof(M), '\0');
    std::memcpy(key.data(), &member, sizeof(M));
    return key;
}
// The address an owner is known by. An engine object goes by its Object part, so one whose class
// lists another base before Component is found again from a pointer of any of its types.
template <class T>
const void* OwnerIdentity(const T* owner) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<const Object*>(owner);
    else
        return owner;
}
}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Subscribers belong to one event; copying an owner does not copy them.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    EventToken Add(Handler handler) { return Insert(std::move(handler), nullptr, {}, {}); }
    // Identity by owner and a key (e.g. the member's name): Remove(owner, key) finds it again.
    // An engine object is bound: dropped when the object dies.
    template <class T>
    EventToken Add(const T* owner, std::string key, Handler handler) {
        std::weak_ptr<const Object> alive;
        if constexpr (std::is_base_of_v<Object, T>)
            if (owner) alive = static_cast<const Object*>(owner)->weak_from_this();
        return Insert(std::move(handler), detail::OwnerIdentity(owner), std::move(key), std::move(alive),
                      std::is_base_of_v<Object, T> && owner != nullptr);
    }
    template <class T>
    EventToken Add(T* owner, void (T::*member)(Args...)) {
        Handler h = [owner, member](Args... a) { (owner->*member)(a...); };
        return Add(static_cast<const T*>(owner), detail::MemberKey(member), std::move(h));
    }

    bool Remove(EventToken token) {
        return RemoveIf([&](const Entry& e) { return e.Token == token; });
    }
    template <class T>
    bool Remove(const T* owner, const std::string& key) {
        const void* id = detail::OwnerIdentity(owner);
        return RemoveIf([&](const Entry& e) { return e.Owner == id && e.Key == key; });
    }
    template <class T>
    bool Remove(T* owner, void (T::*member)(Args...)) {
        return Remove(static_cast<const T*>(owner), detail::MemberKey(member));
    }
    // Every subscription of an owner.
    template <class T>
    void RemoveAll(const T* owner) {
        const void* id = detail::OwnerIdentity(owner);
        std::lock_guard lock(_mutex);
        auto next = std::make_shared<List>();
        for (auto& e : *Current())
            if (e.Owner != id) next->push_back(e);
        _list = std::move(next);
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _list.reset();
    }

    bool HasSubscribers() const { return Count() > 0; }
    size_t Count() const {
        std::lock_guard lock(_mutex);
        size_t n = 0;
        for (auto& e : *Current())
            if (Alive(e)) ++n;
        return n;
    }

    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(_mutex);
            snapshot = _list;
        }
        if (!snapshot) return;
        for (auto& e : *snapshot)
            if (Alive(e)) e.Fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        EventToken Token;
        Handler Fn;
        const void* Owner = nullptr;
        std::string Key;
        std::weak_ptr<const Object> AliveOwner;
        bool Bound = false;
    };
    using List = std::vector<Entry>;

    // Destroyed objects stay in memory until the end of the frame; their handlers stop at once.
    static bool Alive(const Entry& e) {
        if (!e.Bound) return true;
        auto owner = e.AliveOwner.lock();
        return owner && !owner->IsDestroyed();
    }
    const List* Current() const {
        static const List empty;
        return _list ? _list.get() : &empty;
    }

    EventToken Insert(Handler h, const void* owner, std::string key, std::weak_ptr<const Object> alive,
                      bool bound = false) {
        EventToken t{detail::NextEventToken().fetch_add(1)};
        if (!h) return {};
        std::lock_guard lock(_mutex);
        auto next = std::make_shared<List>();
        for (auto& e : *Current())
            if (Alive(e)) next->push_back(e);
        next->push_back(Entry{t, std::move(h), owner, std::move(key), std::move(alive), bound});
        _list = std::move(next);
        return t;
    }

    template <class P>
    bool RemoveIf(P pred) {
        std::lock_guard lock(_mutex);
        const List& cur = *Current();
        for (size_t i = cur.size(); i-- > 0;) {
            if (pred(cur[i])) {
                auto next = std::make_shared<List>(cur);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = std::move(next);
                return true;
            }
        }
        return false;
    }

    mutable std::mutex _mutex;
    std::shared_ptr<const List> _list;
};

}  // namespace Engine
