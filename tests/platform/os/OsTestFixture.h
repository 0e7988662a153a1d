/*
 * Wraps each test in a reset of the process-wide OS singletons, so that answers and call logs set
 * by one test do not reach the next.
 */
#pragma once
// A fresh world and fresh OS stand-ins for each test.
#include "platform/os/AdvertisingId.h"
#include "platform/os/DeviceInfo.h"
#include "platform/os/Haptics.h"
#include "platform/os/InstallSource.h"
#include "platform/os/LocalNotifications.h"
#include "platform/os/ReviewManager.h"
#include "platform/os/UrlOpener.h"
#include "tests/engine/core/TestWorld.h"

namespace OsTest {

class OsTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ResetAll();
    }
    void TearDown() override {
        // Mirrors SetUp: the singletons are reset first and the base fixture is torn down last.
        ResetAll();
        WorldTest::TearDown();
    }
    // A plain list, not the registry, so a new singleton has to be added here by hand.
    static void ResetAll() {
        Platform::Os::LocalNotifications::Instance().Reset();
        Platform::Os::ReviewManager::Instance().Reset();
        Platform::Os::AdvertisingId::Instance().Reset();
        Platform::Os::Haptics::Reset();
        Platform::Os::UrlOpener::Reset();
        Platform::Os::DeviceInfo::Reset();
        Platform::Os::InstallSource::Reset();
    }
};

}  // namespace OsTest
