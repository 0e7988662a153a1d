/*
 * Base fixture for the storage tests: it creates a unique temporary folder, collects what
 * SettingsStore reports through its error sink, and undoes both afterwards.
 */
#pragma once
// Each test gets a fresh folder and the store's error lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"

class StorageTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "storage-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string and
        // holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        Engine::SettingsStore::SetErrorSink([this](const std::string& error) {
            // Tests may use a store from several threads, so errors can arrive concurrently.
            std::lock_guard lock(_errorsMutex);
            _errors.push_back(error);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        Engine::SettingsStore::SetErrorSink({});
        std::filesystem::remove_all(_folder);
    }

    std::vector<std::string> Errors() {
        std::lock_guard lock(_errorsMutex);
        return _errors;
    }
    // Names in the test folder, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path _folder;

private:
    std::mutex _errorsMutex;
    std::vector<std::string> _errors;
};
