// Render and Update through the simulated host and the live link: without a
// Zelvane, and against the stand-in Zelvane, which the plug-in starts itself
// through the installation in the registry and which saves what it receives.
#include "request_test_support.h"
#include "standin_fixture.h"

#include "platform/process.h"
#include "platform/process.h"
#include "process_control.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace {

using namespace requesttest;

// Render and Update with no Zelvane installed: Render says "Failed" on
// standard output and nothing else; Update ends silently.
TEST(LiveRequest, WithoutZelvaneRenderPrintsFailedAndUpdateSaysNothing)
{
    WorkFolder folder;
    livetest::ScopedEnv registry("ZELVANE_REGISTRY", folder / "no-registry.xml");
    auto host = startHost(PartFixture().xml());
    struct Case {
        const char* command;
        const char* printed;
    };
    const Case cases[] = {{"ZV8_Plugin_Render", "Failed"}, {"ZV8_Plugin_Update", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(host->runCommand(c.command), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
    }
    EXPECT_TRUE(host->errors().empty());
    EXPECT_TRUE(host->dialogs().empty());
}

class LiveRequestStandinTest : public standintest::StandinTest {};

TEST_F(LiveRequestStandinTest, RenderStreamsTheModelAndUpdateFindsItsModelSet)
{
    WorkFolder folder;
    auto host = startHost(PartFixture().xml());

    // Render: no Zelvane runs, so the plug-in starts one and streams into it.
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Render"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    std::vector<zelvane_sim::InstanceInfo> running = instances();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].modelSets, std::vector<std::string>{"bracket"});
    std::vector<std::string> saved = savedScenes();
    ASSERT_EQ(saved.size(), 1u);
    {
        const scenereader::Scene scene = scenereader::parseFile(saved[0]);
        EXPECT_EQ(scene.version(), 9);
        EXPECT_EQ(importOptions(scene), expectedOptions(1, "1000", true, true, true));
        const scenereader::Node* group = scene.findGroup("bracket");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->flags(), 0x8000u);
        EXPECT_EQ(cameraNames(*group), (std::vector<std::string>{"Current Creo camera", "FRONT", "TOP"}));
    }
    // The live link keeps the writer's initial options: no indentation.
    const std::string text = readFile(saved[0]);
    EXPECT_NE(text.find("\ngroup \"bracket\" {\nflags 32768\n\ncamera \"Current Creo camera\" {\nprojection"),
              std::string::npos);

    // Update: the running Zelvane shows the model set, so the camera, the
    // environment and the ground stay as the user left them there.
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Update"), 0);
    ASSERT_EQ(instances().size(), 1u);
    EXPECT_EQ(instances()[0].processId, running[0].processId);
    saved = savedScenes();
    ASSERT_EQ(saved.size(), 2u);
    {
        const scenereader::Scene scene = scenereader::parseFile(saved[1]);
        EXPECT_EQ(importOptions(scene), expectedOptions(1, "1000", false, false, false));
        const scenereader::Node* group = scene.findGroup("bracket");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->flags(), 0x8000u);
        EXPECT_EQ(cameraNames(*group).size(), 3u);
    }
    EXPECT_TRUE(host->errors().empty());
}

class BrokenLinkTest : public standintest::StandinTest {
protected:
    // A running stand-in, stopped: it keeps its port and its announcement,
    // so the live link connects to it, but it reads nothing.
    int64_t startStoppedStandin()
    {
        int64_t pid = 0;
        if (!platform::startProcess(ZV_STANDIN_EXECUTABLE, &pid)) {
            return 0;
        }
        started.push_back(pid);
        if (!standintest::waitFor([&] { return instances().size() == 1; })) {
            return 0;
        }
        processcontrol::freezeProcess(pid);
        return pid;
    }
};

// A Zelvane that stops reading: the live library gives up on it after its
// send timeout (10 s) and Render says "Failed". The stand-in, going on,
// serves the next request as usual.
TEST_F(BrokenLinkTest, RenderIntoAZelvaneThatStopsReadingIsToldWithinTheSendTimeout)
{
    WorkFolder folder;
    const int64_t pid = startStoppedStandin();
    ASSERT_GT(pid, 0);
    auto host = startHost(PartFixture().xml());
    const auto start = std::chrono::steady_clock::now();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Render"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Failed");
    // Well within the link's older 60 s, whatever the machine's speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(40));
    processcontrol::thawProcess(pid);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Update"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(instances().size(), 1u);
    EXPECT_EQ(instances()[0].processId, pid);
    const std::vector<std::string> saved = savedScenes();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(cameraNames(*scenereader::parseFile(saved.back()).findGroup("bracket")).size(), 3u);
    EXPECT_TRUE(host->errors().empty());
}

// Zelvane killed in the middle of a transfer: Render and Update both say
// "Failed" (Update says nothing only when no link is made at all).
TEST_F(BrokenLinkTest, RenderAndUpdateIntoAZelvaneKilledMidwayAreTold)
{
    WorkFolder folder;
    auto host = startHost(PartFixture().xml());
    for (const char* command : {"ZV8_Plugin_Render", "ZV8_Plugin_Update"}) {
        SCOPED_TRACE(command);
        const int64_t pid = startStoppedStandin();
        ASSERT_GT(pid, 0);
        // Killed while the request waits for it to take the scene.
        std::thread killer([pid] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            platform::killProcess(pid);
        });
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(host->runCommand(command), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Failed");
        killer.join();
        EXPECT_TRUE(standintest::waitFor([&] { return instances().empty(); }));
    }
    EXPECT_TRUE(savedScenes().empty());
    EXPECT_TRUE(host->errors().empty());
}

}  // namespace
