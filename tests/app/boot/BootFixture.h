#pragma once
// The module fixture with a simulation folder of the test's own for the boot to read.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/boot/Boot.h"
#include "engine/data/StorageBinding.h"
#include "engine/render/SortingLayers.h"
#include "tests/publisher/ModuleFixture.h"

namespace BootTesting {

class BootFixture : public ModuleTesting::ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        simulation = folder / "Simulation";
        std::filesystem::create_directories(simulation);
        // A closed port: the time query is refused at once instead of waiting out a time-out.
        Write("NetworkTime.json", R"({"host": "127.0.0.1", "port": 9, "receiveTimeoutSeconds": 0.2})");
    }
    void TearDown() override {
        App::Boot::Stop();
        Engine::UnbindStorageFromApplication();
        Engine::SortingLayers::Reset();
        Engine::Application::streamingAssetsPath.clear();
        Engine::Application::dataPath.clear();
        ModuleFixture::TearDown();
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(simulation / name) << text; }
    App::Boot::Options Options() const {
        App::Boot::Options o;
        o.DataDir = (folder / "data").string();
        o.SimulationDir = simulation.string();
        o.AssetsDir = TestSupport::SourcePath("assets").string();
        o.Fast = true;
        return o;
    }

    std::filesystem::path simulation;
};

}  // namespace BootTesting
