#pragma once
// The notification module on the shipped CorvithConfig, with the device's local time at 11:00 on
// 1 March 2026 and remote configuration that reports without a provider (the module goes on
// whatever remote configuration reports).
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "platform/os/LocalNotifications.h"
#include "publisher/notifications/Corvith.h"
#include "publisher/remoteconfig/Solvane.h"
#include "tests/publisher/ModuleFixture.h"

namespace CorvithTesting {

using Engine::DateTime;
using Engine::TimeSpan;
using OrvendellGames::CorvithModule::Corvith;
using OrvendellGames::CorvithModule::Notification;
using OrvendellGames::SolvaneModule::Solvane;
using OrvendellGames::Tinkwell::FailureReason;
using OrvendellGames::Tinkwell::InitializationResult;
using Platform::Os::PermissionStatus;

class CorvithFixture : public ModuleTesting::ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        world->GetClock().SetUtcNow(DateTime::FromParts(2026, 3, 1, 9, 0, 0, 0, Engine::DateTimeKind::Utc));
        world->GetClock().SetLocalOffset(TimeSpan::FromHours(2));
    }

    static Platform::Os::LocalNotifications& Device() { return Platform::Os::LocalNotifications::Instance(); }
    static Corvith& Module() { return Corvith::Instance(); }
    static InitializationResult State() { return Module().State().Value(); }
    static bool Final() {
        return State() == InitializationResult::Initialized || State() == InitializationResult::FailedToInitialize;
    }

    // Remote configuration first, then the module, up to its report (the store loads on a worker).
    void Start(PermissionStatus permission = PermissionStatus::Allowed) {
        Device().SetPermissionStatus(permission);
        Solvane::Instance().Initialize();
        Module().Initialize();
        ASSERT_TRUE(FramesUntil(Final)) << "the module never reported";
    }
    // An app restart: the framework's statics and the devices's app side go, the settings store
    // and what the device has scheduled stay.
    void Restart() {
        OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
        Engine::Resources::ClearCache();
    }

    // A notification for today at a local time.
    static Notification At(int hour, int minute, int second = 0, int32_t id = 1) {
        Notification n;
        n.Id = id;
        n.Title = "Come back";
        n.Body = "A puzzle waits";
        n.DeliveryDate = DateTime::FromParts(2026, 3, 1, hour, minute, second);
        return n;
    }
    static std::vector<int32_t> DeviceIds() {
        std::vector<int32_t> ids;
        for (const auto& n : Device().Scheduled()) ids.push_back(n.Id);
        return ids;
    }
    static std::vector<std::string> StoredTitles() {
        std::vector<std::string> titles;
        for (const auto& n : Corvith::StoredNotifications()) titles.push_back(n.Title);
        return titles;
    }
    // The module's lines without the logger's identifier suffix.
    static std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (std::string line : Lines("Corvith")) {
            if (auto at = line.rfind("\n["); at != std::string::npos) line.erase(at);
            out.push_back(std::move(line));
        }
        return out;
    }
    static bool Said(const std::string& message) {
        for (const auto& line : Messages())
            if (line == message) return true;
        return false;
    }
};

}  // namespace CorvithTesting
