#pragma once
// The list of notifications scheduled and not cancelled, in scheduling order, kept under
// "ScheduledNotifications" in the module's store. Read from the store on first use and cached;
// every change writes the whole list back. Without a store (never opened) it is an empty list
// that cannot change. Main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "publisher/framework/Hollin.h"
#include "publisher/framework/ILog.h"
#include "publisher/notifications/Notification.h"

namespace OrvendellGames::CorvithModule {

class ScheduledNotifications {
public:
    static constexpr const char* kKey = "ScheduledNotifications";

    ScheduledNotifications(std::shared_ptr<HollinModule::Hollin> store, Utilities::ILog& log);

    const std::vector<Notification>& List();
    void Append(const Notification& notification);
    // Every record with the id.
    void Remove(int32_t id);
    void Clear();

private:
    void Write();

    std::shared_ptr<HollinModule::Hollin> _store;
    Utilities::ILog& _log;
    std::vector<Notification> _list;
    bool _read = false;
};

}  // namespace OrvendellGames::CorvithModule
