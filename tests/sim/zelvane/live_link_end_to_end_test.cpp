// The live link end to end: the live-link source finds the stand-in Zelvane
// through a registry file, loads its live library by path, starts the
// stand-in and polls for it, streams a scene that the stand-in saves and
// reads back, and on the next connection finds the model set it shows.
#include "RepeatLinkFactory.h"

#include "DefaultRTModule.h"
#include "LightFileFactory.h"
#include "loopback_socket.h"
#include "platform/process.h"
#include "scene_frames.h"
#include "scene_reader.h"
#include "standin_fixture.h"
#include "tnxSceneapi_oo.h"

#include <gtest/gtest.h>

#include "native_path.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <vector>

namespace {

using standintest::StandinTest;
using standintest::waitFor;

// Polls often, so the tests wait for the stand-in no longer than needed.
class QuickFactory : public tnx::RepeatLinkFactory {
public:
    QuickFactory() : RepeatLinkFactory(80, 250, nullptr) {}
};

void renderSetup(tnx::RepeatLinkFactory& factory)
{
    factory.setModelSetName("");
    factory.setPreferAnyInstance(false);
    factory.setVersionRange(8, 9);
}

void updateSetup(tnx::RepeatLinkFactory& factory, const std::string& model)
{
    factory.setModelSetName(model);
    factory.setPreferAnyInstance(true);
    factory.setVersionRange(8, 9);
}

const float kVertices[] = {0.0f, 0.0f, 0.0f, 1.5f, 0.0f, 0.0f, 0.0f, 2.25f, -1.0f};
const int kTriangles[] = {0, 1, 2};

// A small model as a request writes it: import options, then the model's
// group with one object.
void writeModel(tnx::tnxSceneapi_oo& client, const std::string& model)
{
    tnx::DefaultRTModule options;
    client.addNode(&options);
    ASSERT_TRUE(client.beginGroup(model));
    client.setFlags(0x8000);
    tnxScene_api* scene = client.sceneInterface();
    ASSERT_TRUE(scene->beginObject((model + "_part").c_str(), true));
    ASSERT_TRUE(scene->beginGeometry("triangles"));
    ArrayValue vertices = {kVertices, 3};
    scene->setParameter("vertices", 0x8001, &vertices);
    ArrayValue triangles = {kTriangles, 3};
    scene->setParameter("triangles", 0x8006, &triangles);
    scene->endGeometry();
    scene->endObject();
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    client.transform(identity);
    client.endGroup();
}

// The same model written to a scene file, without the file's header lines:
// what the live link must carry byte for byte.
std::string expectedStream(const std::string& path, const std::string& model)
{
    {
        tnx::LightFileFactory file(path);
        tnx::tnxSceneapi_oo client(file);
        writeModel(client, model);
        file.closeScene();
    }
    std::string bytes = livetest::readFile(path);
    size_t body = bytes.find("// This is a Zelvane scene file\n\n");
    return body == std::string::npos ? std::string() : bytes.substr(body + 33);
}

void checkModel(const scenereader::Scene& scene, const std::string& model)
{
    EXPECT_EQ(scene.version(), 9);
    const scenereader::Node* group = scene.findGroup(model);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->flags(), 0x8000u);
    const scenereader::Node& geometry = group->child("object").child("geometry");
    EXPECT_EQ(geometry.param("vertices").floats(), std::vector<float>(std::begin(kVertices), std::end(kVertices)));
    EXPECT_EQ(geometry.param("triangles").ints(), std::vector<int>(std::begin(kTriangles), std::end(kTriangles)));
}

TEST_F(StandinTest, RenderStartsZelvaneAndUpdateFindsTheModelSet)
{
    ASSERT_TRUE(instances().empty());
    {
        QuickFactory factory;
        renderSetup(factory);
        tnx::tnxSceneapi_oo client(factory);
        ASSERT_NE(client.sceneInterface(), nullptr) << factory.errorMessage();
        EXPECT_FALSE(factory.foundModelSet());
        writeModel(client, "Bracket");
    }  // destroying the factory ends the stream; the stand-in has taken the scene then
    EXPECT_EQ(liveLibraryLoader(), nullptr);

    std::vector<zelvane_sim::InstanceInfo> running = instances();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].versionMajor, 9);
    EXPECT_EQ(running[0].modelSets, std::vector<std::string>{"Bracket"});

    std::vector<std::string> saved = savedScenes();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].substr(saved[0].size() - 4), ".zvs");
    EXPECT_EQ(livetest::readFile(saved[0]), expectedStream(tmp / "expected.zvs", "Bracket"));
    checkModel(scenereader::parseFile(saved[0]), "Bracket");

    // Update: the running instance shows the model set; no second Zelvane.
    {
        QuickFactory factory;
        updateSetup(factory, "Bracket");
        tnx::tnxSceneapi_oo client(factory);
        ASSERT_NE(client.sceneInterface(), nullptr) << factory.errorMessage();
        EXPECT_TRUE(factory.foundModelSet());
        writeModel(client, "Bracket");
    }
    ASSERT_EQ(instances().size(), 1u);
    EXPECT_EQ(instances()[0].processId, running[0].processId);
    saved = savedScenes();
    ASSERT_EQ(saved.size(), 2u);
    checkModel(scenereader::parseFile(saved[1]), "Bracket");

    // Update of another model: nobody shows it, so any running one is taken.
    {
        QuickFactory factory;
        updateSetup(factory, "Housing");
        tnx::tnxSceneapi_oo client(factory);
        ASSERT_NE(client.sceneInterface(), nullptr) << factory.errorMessage();
        EXPECT_FALSE(factory.foundModelSet());
    }
    EXPECT_EQ(instances().size(), 1u);
}

// Two consecutive free ports: the first bound but not listening (it refuses
// connections while held), the second free for the stand-in.
// A plain TCP socket and its close, for holding a port (Winsock's handles
// kept as int, as the stand-in keeps them).
#ifdef _WIN32
typedef int socklen_t;
int openTcpSocket()
{
    static const bool ready = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    const SOCKET s = ready ? socket(AF_INET, SOCK_STREAM, 0) : INVALID_SOCKET;
    return s == INVALID_SOCKET ? -1 : static_cast<int>(s);
}
void closeTcpSocket(int fd) { closesocket(static_cast<SOCKET>(fd)); }
#else
int openTcpSocket() { return socket(AF_INET, SOCK_STREAM, 0); }
void closeTcpSocket(int fd) { close(fd); }
#endif

bool reserveRefusingPortPair(int& refusingSocket, int& refusingPort)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        int bound = 0;
        int first = openTcpSocket();
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(first, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(first, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            bound = ntohs(address.sin_port);
        if (bound > 0 && bound < 65535) {
            int probe = openTcpSocket();
            address.sin_port = htons(static_cast<uint16_t>(bound + 1));
            bool free = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            closeTcpSocket(probe);
            if (free) {
                refusingSocket = first;
                refusingPort = bound;
                return true;
            }
        }
        closeTcpSocket(first);
    }
    return false;
}

TEST_F(StandinTest, WithoutAnnouncedPortTheRegistryRangeIsScanned)
{
    int refusing = -1;
    int firstPort = 0;
    ASSERT_TRUE(reserveRefusingPortPair(refusing, firstPort));
    setEnv(zelvane_sim::kPortVariable, std::to_string(firstPort + 1));
    setEnv(zelvane_sim::kAnnouncePortVariable, "0");
    livetest::Installation install = installation();
    install.firstPort = firstPort;
    install.lastPort = firstPort + 1;
    useRegistry(install);

    int64_t pid = 0;
    ASSERT_TRUE(platform::startProcess(nativePath(ZV_STANDIN_EXECUTABLE), &pid));
    started.push_back(pid);
    ASSERT_TRUE(waitFor([&] { return instances().size() == 1; }));
    EXPECT_EQ(instances()[0].livelinkPort, 0);

    {
        QuickFactory factory;
        renderSetup(factory);
        tnx::tnxSceneapi_oo client(factory);
        ASSERT_NE(client.sceneInterface(), nullptr) << factory.errorMessage();
        writeModel(client, "Bracket");
    }
    closeTcpSocket(refusing);
    ASSERT_EQ(savedScenes().size(), 1u);
    checkModel(scenereader::parseFile(savedScenes()[0]), "Bracket");
}

TEST_F(StandinTest, ZelvaneThatNeverAppearsLeavesThePortFailure)
{
    // The stand-in starts but cannot announce itself: its run folder is a file.
    std::string notAFolder = tmp / "run-file";
    livetest::writeFile(notAFolder, "");
    setEnv(zelvane_sim::kRunDirVariable, notAFolder);
    livetest::Installation install = installation();
    useRegistry(install);

    class FewPolls : public tnx::RepeatLinkFactory {
    public:
        FewPolls() : RepeatLinkFactory(3, 10, nullptr) {}
    } factory;
    renderSetup(factory);
    EXPECT_EQ(factory.openScene(), nullptr);
    EXPECT_EQ(factory.errorMessage(),
              "Failed to connect. Could not connect on any known port. Please check your Zelvane installation and "
              "Live Link settings.");
}

// The bytes of a scene as the live library frames them: one frame per part,
// then (when told) the end frame.
std::string framed(const std::vector<std::string>& parts, bool end = true)
{
    std::string bytes;
    for (const std::string& part : parts)
        bytes += zelvane_sim::frameHeader(static_cast<uint32_t>(part.size())) + part;
    return end ? bytes + zelvane_sim::frameHeader(0) : bytes;
}

TEST_F(StandinTest, KeepsOnlyScenesThatArrivedWholeAndReadBack)
{
    int64_t pid = 0;
    ASSERT_TRUE(platform::startProcess(nativePath(ZV_STANDIN_EXECUTABLE), &pid));
    started.push_back(pid);
    ASSERT_TRUE(waitFor([&] { return instances().size() == 1; }));
    int port = instances()[0].livelinkPort;

    auto exchange = [port](const std::string& sent) {
        int fd = zelvane_sim::connectLoopback("127.0.0.1", port, 20000);
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(zelvane_sim::sendAll(fd, sent.data(), sent.size()));
        zelvane_sim::endSending(fd);
        std::string answer;
        EXPECT_TRUE(zelvane_sim::receiveAll(fd, answer, 64, 20000));
        zelvane_sim::closeSocket(fd);
        return answer;
    };
    const std::string scene = "group \"Bracket\" {\nflags 32768\n}\n";
    struct Case {
        const char* what;
        std::string sent;
        const char* answer;
    };
    const Case cases[] = {
        {"nothing at all", "", "error\n"},
        {"an empty scene", framed({}), "whole\nok\n"},
        {"bytes without frames", scene, "error\n"},
        {"a scene without its end frame", framed({scene}, false), "error\n"},
        {"a scene cut inside a frame", framed({scene}, false).substr(0, 12), "error\n"},
        {"a scene that does not read", framed({"group \"Broken\" {\n[[["}), "whole\nerror\n"},
        {"bytes after the end frame", framed({scene}) + "x", "error\n"},
        {"a frame longer than allowed", zelvane_sim::frameHeader(zelvane_sim::kMaxFrameBytes + 1) + scene, "error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(exchange(c.sent), c.answer);
        EXPECT_TRUE(savedScenes().empty());
        EXPECT_TRUE(instances()[0].modelSets.empty());
    }
    // A whole scene in two frames is saved as it was sent and shown.
    EXPECT_EQ(exchange(framed({scene.substr(0, 9), scene.substr(9)})), "whole\nok\n");
    ASSERT_EQ(savedScenes().size(), 1u);
    EXPECT_EQ(livetest::readFile(savedScenes()[0]), scene);
    EXPECT_EQ(instances()[0].modelSets, std::vector<std::string>{"Bracket"});
}

// A sender killed in the middle of a large scene: the stand-in keeps nothing
// of it, and takes the next scene as usual. The sender is a forked child
// (POSIX only).
#ifndef _WIN32
TEST_F(StandinTest, SceneOfASenderKilledMidwayIsDiscarded)
{
    int64_t pid = 0;
    ASSERT_TRUE(platform::startProcess(nativePath(ZV_STANDIN_EXECUTABLE), &pid));
    started.push_back(pid);
    ASSERT_TRUE(waitFor([&] { return instances().size() == 1; }));
    const int port = instances()[0].livelinkPort;

    std::fflush(nullptr);
    const pid_t sender = fork();
    if (sender == 0) {
        // Half a scene through the live library: a group holding 32 MiB of
        // vertices, and no end of the group, no end of the scene.
        tnxScene_api* scene = getLiveSceneApi(8, 9);
        if (scene == nullptr || !scene->connectLive("127.0.0.1", port, 4))
            _exit(2);
        scene->beginGroup("Large", true);
        scene->beginObject("mesh", true);
        scene->beginGeometry("triangles");
        std::vector<float> points(size_t(3) << 22, 0.5f);
        ArrayValue vertices = {points.data(), static_cast<int>(points.size() / 3)};
        scene->setParameter("vertices", 0x8001, &vertices);
        raise(SIGKILL);
        _exit(3);
    }
    ASSERT_GT(sender, 0);
    int status = 0;
    ASSERT_EQ(waitpid(sender, &status, 0), sender);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "sender status " << status;

    // The stand-in serves one connection after the other: once the next scene
    // is saved, the broken one has been dealt with.
    QuickFactory factory;
    renderSetup(factory);
    {
        tnx::tnxSceneapi_oo client(factory);
        ASSERT_NE(client.sceneInterface(), nullptr);
        writeModel(client, "Small");
    }
    factory.closeScene();
    EXPECT_FALSE(factory.linkBroken());
    std::vector<std::string> saved = savedScenes();
    ASSERT_EQ(saved.size(), 1u);
    checkModel(scenereader::parseFile(saved[0]), "Small");
    EXPECT_EQ(instances()[0].modelSets, std::vector<std::string>{"Small"});
}
#endif

}  // namespace
