/*
 * Hands out the one NullNotificationPlatform that LazyInstance holds, as a reference callers do
 * not own.
 */
#include "publisher/notifications/NullNotificationPlatform.h"

#include "publisher/framework/LazyInstance.h"

namespace OrvendellGames::CorvithModule {

NullNotificationPlatform& NullNotificationPlatform::Instance() {
    return Tinkwell::detail::LazyInstance<NullNotificationPlatform>::Get();
}

}  // namespace OrvendellGames::CorvithModule
