// The stand-in Zelvane itself: its announcements, its query interface, the
// hosts its live scene accepts, where it listens and how it ends.
#include "RepeatLinkFactory.h"

#include "install_lookup.h"
#include "loopback_socket.h"
#include "platform/process.h"
#include "standin_fixture.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "native_path.h"
#include "platform/stop_request.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <winsock2.h>
#include <iphlpapi.h>
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifndef ZV_STANDIN_REGISTRY
#error "ZV_STANDIN_REGISTRY must name the build tree's registry file"
#endif

namespace {

using standintest::StandinTest;
using standintest::waitFor;

// Records the pid in started, so TearDown stops this process even if it never announces itself.
// Returns 0 when the start fails, which callers reject with ASSERT_GT.
int64_t startStandin(std::vector<int64_t>& started)
{
    int64_t pid = 0;
    if (!platform::startProcess(nativePath(ZV_STANDIN_EXECUTABLE), &pid))
        return 0;
    started.push_back(pid);
    return pid;
}

// The id of a process that has ended.
int64_t deadProcessId()
{
#ifdef _WIN32
    // The probe program ends at once without its marker variable.
    int64_t pid = 0;
    // Returns the probe's pid once it has ended, so the id names no running process.
    if (!platform::startProcess(nativePath(ZV_PROCESS_PROBE), &pid))
        return 0;
    waitFor([pid] { return !platform::processRunning(pid); });
    return pid;
#else
    // The child exits at once, and waitpid reaps it, so the returned id belongs to no live
    // process.
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
#endif
}

TEST_F(StandinTest, QueryListsRunningInstancesOnly)
{
    // The real instance announces major version 8, and the check below expects that value, so it
    // can be told apart from the stale entry announced with 9.
    setEnv(zelvane_sim::kVersionVariable, "8");
    int64_t pid = startStandin(started);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitFor([&] { return instances().size() == 1; }));

    // A stale announcement and a malformed one beside the real one.
    zelvane_sim::InstanceInfo stale;
    stale.versionMajor = 9;
    stale.processId = deadProcessId();
    stale.livelinkPort = 1;
    ASSERT_TRUE(zelvane_sim::writeAnnouncement(runDir, stale));
    livetest::writeFile(platform::joinPath(runDir, "instance-1.xml"), "<instance><version_major>9");

    LiveQueryApi* query = tnx_get_query_api(8, 9);
    ASSERT_NE(query, nullptr);
    tinyxml2::XMLDocument list;
    ASSERT_EQ(list.Parse(query->listInstances()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* instance = list.RootElement()->FirstChildElement();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->NextSiblingElement(), nullptr);
    EXPECT_EQ(instance->FirstChildElement("version_major")->IntText(), 8);
    EXPECT_EQ(instance->FirstChildElement("process_id")->Int64Text(), pid);
    EXPECT_EQ(instance->FirstChildElement("livelink_port")->IntText(), instances()[0].livelinkPort);

    // Opening the stale instance fails and leaves no status to read.
    EXPECT_FALSE(query->openInstance(stale.processId));
    EXPECT_EQ(query->instanceStatus(), nullptr);
    ASSERT_TRUE(query->openInstance(pid));
    tinyxml2::XMLDocument status;
    ASSERT_EQ(status.Parse(query->instanceStatus()), tinyxml2::XML_SUCCESS);
    // An empty scene: the root's first child has no grandchildren.
    const tinyxml2::XMLElement* scene = status.RootElement()->FirstChildElement();
    ASSERT_NE(scene, nullptr);
    // Every child of the scene element must itself be empty.
    for (const tinyxml2::XMLElement* child = scene->FirstChildElement(); child; child = child->NextSiblingElement())
        EXPECT_EQ(child->FirstChildElement(), nullptr);
    query->closeInstance();
    // Once the instance is closed, the status is null again.
    EXPECT_EQ(query->instanceStatus(), nullptr);
}

TEST_F(StandinTest, StatusNamesTheModelSetsWhereTheSourceLooks)
{
    // An instance that shows two model sets, as its announcement says.
    zelvane_sim::InstanceInfo shown;
    shown.versionMajor = 9;
    shown.processId = platform::currentProcessId();  // a running process
    shown.livelinkPort = 1;
    shown.modelSets = {"Bracket", "Housing & Lid"};
    ASSERT_TRUE(zelvane_sim::writeAnnouncement(runDir, shown));

    LiveQueryApi* query = tnx_get_query_api(8, 9);
    ASSERT_NE(query, nullptr);
    ASSERT_TRUE(query->openInstance(shown.processId));
    tinyxml2::XMLDocument status;
    ASSERT_EQ(status.Parse(query->instanceStatus()), tinyxml2::XML_SUCCESS);
    query->closeInstance();
    // With 4 as the third argument both announced sets are found. With 3, Bracket is not found,
    // and a name absent from the announcement is not found either.
    EXPECT_NE(tnx::findModelSet(status.RootElement(), "Bracket", 4), nullptr);
    EXPECT_NE(tnx::findModelSet(status.RootElement(), "Housing & Lid", 4), nullptr);
    EXPECT_EQ(tnx::findModelSet(status.RootElement(), "Bracket", 3), nullptr);
    EXPECT_EQ(tnx::findModelSet(status.RootElement(), "Shaft", 4), nullptr);
    // The announcement names the test process itself, and TearDown stops every announced instance,
    // so it is removed here first.
    std::remove(zelvane_sim::announcementPath(runDir, shown.processId).c_str());
}

TEST_F(StandinTest, LiveSceneConnectsOnlyToLoopback)
{
    tnxScene_api* scene = getLiveSceneApi(8, 9);
    ASSERT_NE(scene, nullptr);
    // Not connected: blocks refuse, the rest does nothing.
    EXPECT_FALSE(scene->beginGroup("G", true));
    scene->printText("%d", 1);
    // Disconnecting while unconnected reports false.
    EXPECT_FALSE(scene->disconnectLive());

    int boundPort = 0;
    int listener = zelvane_sim::listenLoopback(0, boundPort);
    ASSERT_GE(listener, 0);
    for (const char* host : {"example.com", "0.0.0.0", "::1", "127.0.0.2", "LOCALHOST", ""})
        EXPECT_FALSE(scene->connectLive(host, boundPort, 4)) << host;
    EXPECT_FALSE(scene->connectLive(nullptr, boundPort, 4));
    // Ports outside 1..65535 are refused.
    for (int port : {0, -1, 65536})
        EXPECT_FALSE(scene->connectLive("127.0.0.1", port, 1)) << port;
    EXPECT_TRUE(scene->connectLive("localhost", boundPort, 4));
    // A second connect while one link is open fails.
    EXPECT_FALSE(scene->connectLive("localhost", boundPort, 4));  // one link at a time
    zelvane_sim::closeSocket(listener);
}

// The one receive loop of both ends of the link: until the peer ends its
// side, but never past a stop request, the idle time or the size limit.
TEST(LoopbackSocket, ReceiveAllEndsAtTheStreamsEndAStopIdleTimeOrSizeLimit)
{
    int boundPort = 0;
    int listener = zelvane_sim::listenLoopback(0, boundPort);
    ASSERT_GE(listener, 0);
    // A connection on which the peer sent text (and, when told, ended its side).
    auto connection = [&](const std::string& sent, bool end, int& client) {
        client = zelvane_sim::connectLoopback("127.0.0.1", boundPort, 20000);
        EXPECT_GE(client, 0);
        EXPECT_TRUE(zelvane_sim::sendAll(client, sent.data(), sent.size()));
        if (end)
            zelvane_sim::endSending(client);
        return accept(listener, nullptr, nullptr);
    };
    int client = -1;
    int server = connection("abc", true, client);
    ASSERT_GE(server, 0);
    std::string data;
    volatile std::sig_atomic_t stop = 1;
    // With stop already set, nothing is read and the call fails, even though all the data and the
    // stream's end are waiting. With stop cleared, the call reads up to the end of the stream.
    EXPECT_FALSE(zelvane_sim::receiveAll(server, data, 64, 20000, &stop));
    EXPECT_EQ(data, "");
    stop = 0;
    EXPECT_TRUE(zelvane_sim::receiveAll(server, data, 64, 20000, &stop));
    EXPECT_EQ(data, "abc");
    zelvane_sim::closeSocket(server);
    zelvane_sim::closeSocket(client);

    server = connection("0123456789", true, client);
    data.clear();
    // Ten bytes against a limit of 4 fail.
    EXPECT_FALSE(zelvane_sim::receiveAll(server, data, 4, 20000));
    zelvane_sim::closeSocket(server);
    zelvane_sim::closeSocket(client);

    server = connection("", false, client);  // the peer stays silent
    // The peer neither sends nor ends its side, so the 300 ms idle time ends the call with false.
    EXPECT_FALSE(zelvane_sim::receiveAll(server, data, 64, 300));
    zelvane_sim::closeSocket(server);
    zelvane_sim::closeSocket(client);
    zelvane_sim::closeSocket(listener);
}

// The local address of the listening TCP socket on port, as eight hex digits
// of the address in memory order ("0100007F" for 127.0.0.1): from /proc here,
// from the system's TCP table on Windows.
std::string listeningAddress(int port)
{
#ifdef _WIN32
    ULONG size = 0;
    // The first call only asks for the table size. The 1024 spare bytes leave room for rows added
    // before the second call.
    GetTcpTable(nullptr, &size, FALSE);
    std::vector<char> buffer(size + 1024);
    size = static_cast<ULONG>(buffer.size());
    auto* table = reinterpret_cast<MIB_TCPTABLE*>(buffer.data());
    if (GetTcpTable(table, &size, FALSE) != NO_ERROR)
        return std::string();
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_TCPROW& row = table->table[i];
        // dwLocalPort holds the port in network byte order, so ntohs is needed before comparing.
        if (row.dwState == MIB_TCP_STATE_LISTEN && ntohs(static_cast<u_short>(row.dwLocalPort)) == port) {
            char text[9];
            std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(row.dwLocalAddr));
            return text;
        }
    }
    return std::string();
#else
    std::ifstream table("/proc/net/tcp");
    std::string line;
    // The first line of /proc/net/tcp is the column header. In each row the local field is hex
    // "ADDRESS:PORT", and state 0A is listening.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        size_t colon = local.find(':');
        if (state == "0A" && colon != std::string::npos && std::stoi(local.substr(colon + 1), nullptr, 16) == port)
            return local.substr(0, colon);
    }
    return std::string();
#endif
}

TEST_F(StandinTest, ListensOnLoopbackOnlyAndEndsOnSignal)
{
    int64_t pid = startStandin(started);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitFor([&] { return instances().size() == 1; }));
    int port = instances()[0].livelinkPort;
    ASSERT_GT(port, 0);
    // A listener bound to every address would show 00000000 instead.
    EXPECT_EQ(listeningAddress(port), "0100007F");  // 127.0.0.1

    EXPECT_TRUE(platform::requestStop(pid));
    EXPECT_TRUE(waitFor([&] { return !zelvane_sim::processRunning(pid); }));
    EXPECT_FALSE(std::filesystem::exists(zelvane_sim::announcementPath(runDir, pid)));
}

TEST_F(StandinTest, EndsByItselfWhenIdle)
{
    setEnv(zelvane_sim::kIdleVariable, "1");
    int64_t pid = startStandin(started);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(zelvane_sim::announcementPath(runDir, pid)); }));
    EXPECT_TRUE(waitFor([&] { return !zelvane_sim::processRunning(pid); }));
    EXPECT_FALSE(std::filesystem::exists(zelvane_sim::announcementPath(runDir, pid)));
}

TEST_F(StandinTest, RefusesArguments)
{
#ifdef _WIN32
    const std::string command = nativePath(ZV_STANDIN_EXECUTABLE) + " --port 1 2>NUL";
    // On Windows std::system returns the exit code itself. On POSIX it returns a wait status,
    // which WIFEXITED and WEXITSTATUS decode.
    EXPECT_EQ(std::system(command.c_str()), 2);
#else
    // Single quotes keep a path with spaces as one word for the shell.
    std::string command = std::string("'") + ZV_STANDIN_EXECUTABLE + "' --port 1 2>/dev/null";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
#endif
    // A refused start leaves no announcement behind.
    EXPECT_TRUE(instances().empty());
}

TEST(StandinRegistry, BuildTreeRegistryPointsAtTheBuiltStandins)
{
#ifdef _WIN32
    // The file's keys and values go into the registry itself.
    TestRegistry registry;
    // On Windows the file's keys are written into the registry. Elsewhere ZELVANE_REGISTRY points
    // the lookup at the file directly.
    registry.write(livetest::readFile(nativePath(ZV_STANDIN_REGISTRY)));
#else
    livetest::ScopedEnv registry("ZELVANE_REGISTRY", ZV_STANDIN_REGISTRY);
#endif
    int version = 0;
    std::wstring folder = tnx::readBinFolder(8, 9, version);
    EXPECT_EQ(version, 9);
    EXPECT_EQ(folder, std::filesystem::u8path(nativePath(ZV_STANDIN_LIBRARY)).parent_path().wstring());
    EXPECT_EQ(tnx::readBinName(8, 9), std::filesystem::u8path(nativePath(ZV_STANDIN_EXECUTABLE)).wstring());
    int first = 0, last = 0;
    EXPECT_EQ(tnx::readPortRange(5, 20, first, last), 0);
    EXPECT_LE(first, last);
    livetest::closeLog();
    EXPECT_NE(getLiveSceneApi(8, 9), nullptr);
    // Unloading leaves the library unloaded for the next test, as the fixture does in SetUp and
    // TearDown.
    unloadLiveLibrary();
    livetest::closeLog();
}

}  // namespace
