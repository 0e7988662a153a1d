/*
 * Keeps a cached list and its store entry in step: a change edits the list in memory, then Write
 * saves all of it. The _read flag makes the stored entry load at most once.
 */
#include "publisher/notifications/ScheduledNotifications.h"

#include <algorithm>

namespace OrvendellGames::CorvithModule {

ScheduledNotifications::ScheduledNotifications(std::shared_ptr<HollinModule::Hollin> store, Utilities::ILog& log)
    : _store(std::move(store)), _log(log) {}

const std::vector<Notification>& ScheduledNotifications::List() {
    if (_read || !_store) return _list;
    // Set before the read, so an unreadable entry is logged once and not tried again on each call.
    _read = true;
    try {
        _list = _store->Get<std::vector<Notification>>(kKey, {});
    } catch (const HollinModule::HollinInvalidTypeError& e) {
        // An entry that is no notification list cannot be used; the next change writes a good one.
        _log.Error(std::string("The stored notification list cannot be read and is ignored: ") + e.what());
        _list.clear();
    }
    return _list;
}

void ScheduledNotifications::Append(const Notification& notification) {
    if (!_store) return;
    // Loads the stored entries first; otherwise Write would replace them with the new one alone.
    List();
    _list.push_back(notification);
    Write();
}

void ScheduledNotifications::Remove(int32_t id) {
    if (!_store) return;
    List();
    std::erase_if(_list, [id](const Notification& n) { return n.Id == id; });
    Write();
}

void ScheduledNotifications::Clear() {
    if (!_store) return;
    // The stored entries are about to be overwritten, so they are marked as read without loading
    // them.
    _read = true;
    _list.clear();
    Write();
}

void ScheduledNotifications::Write() { _store->Set(kKey, _list); }

}  // namespace OrvendellGames::CorvithModule
