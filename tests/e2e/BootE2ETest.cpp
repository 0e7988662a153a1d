#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/boot/Boot.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::Boot;

// The shipped content, as the executable boots it.
class BootE2ETest : public BootTesting::BootFixture {
protected:
    Boot::Options Shipped() const {
        Boot::Options o = Options();
        o.SimulationDir.clear();
        return o;
    }
    // What the executable prints with --registrations, one entry a line; empty when it failed.
    std::vector<std::string> ExecutableRegistrations() const {
        const std::string command = std::string(PQ_PELLIQUIN) + " --registrations --data '" +
                                    (folder / "exe-data").string() + "' 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        if (!pipe) return {};
        std::vector<std::string> lines;
        std::string line;
        for (int c; (c = std::fgetc(pipe.get())) != EOF;) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) lines.push_back(line);
        return lines;
    }
};

TEST_F(BootE2ETest, TheExecutableAndTheTestsBootWithTheSameRegistrations) {
    ASSERT_TRUE(Boot::Register(*world, Shipped()).Ok());
    const std::vector<std::string> here = Boot::Registered().Lines();
    ASSERT_FALSE(here.empty());
    EXPECT_EQ(ExecutableRegistrations(), here);
}

TEST_F(BootE2ETest, TheShippedContentBootsCleanlyAndRunsFrames) {
    const Boot::Result result = Boot::Start(*world, Shipped());
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_TRUE(result.Problems.empty()) << result.Problems.front();
    EXPECT_EQ(world->ActiveScene().name, Boot::kBootSceneName);
    world->Advance(1, 1.0 / Boot::kFrameRate);
    EXPECT_TRUE(Engine::GameObject::Find(Boot::kBootSceneName));
}

}  // namespace
