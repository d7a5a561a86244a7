// The live library's judgement of a slow peer: fewer than the minimum bytes
// accepted over the last window, judged only once the link is a window old.
#include "loopback_socket.h"
#include "send_pace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

using std::chrono::milliseconds;
using zelvane_sim::SendPace;

TEST(SendPace, APeerTakingATrickleIsGivenUpOnceAWindowHoldsTooLittle)
{
    const SendPace::Clock::time_point t0{};
    SendPace pace(4096, milliseconds(10000), t0);
    // Nothing judged in the link's first window, however little came.
    EXPECT_FALSE(pace.tooSlow(t0 + milliseconds(9999)));
    pace.accepted(4096, t0 + milliseconds(5000));
    EXPECT_FALSE(pace.tooSlow(t0 + milliseconds(15000)));  // 4 KiB in the window (5 s, 15 s]
    // Then a trickle: 100 bytes a second restarts nothing.
    for (int s = 16; s <= 24; ++s) {
        pace.accepted(100, t0 + milliseconds(1000 * s));
    }
    EXPECT_TRUE(pace.tooSlow(t0 + milliseconds(15001)));
    EXPECT_TRUE(pace.tooSlow(t0 + milliseconds(24000)));
    // A window holding 4 KiB again is not too slow.
    pace.accepted(4096 - 900, t0 + milliseconds(24500));
    EXPECT_FALSE(pace.tooSlow(t0 + milliseconds(25000)));
    EXPECT_TRUE(pace.tooSlow(t0 + milliseconds(26001)));  // the 100 bytes of 16 s are out
}

#ifndef _WIN32
// On a real link: a peer reading a trickle is given up within about a window
// of its kernel buffers filling; one that reads everything takes it all.
TEST(SendPace, SendPacedGivesUpOnAPeerReadingATrickle)
{
    int boundPort = 0;
    const int listener = zelvane_sim::listenLoopback(0, boundPort);
    ASSERT_GE(listener, 0);
    const std::vector<char> data(32 << 20, 'x');
    for (const bool trickle : {true, false}) {
        SCOPED_TRACE(trickle ? "trickle" : "reads everything");
        const int client = zelvane_sim::connectLoopback("127.0.0.1", boundPort, 20000);
        ASSERT_GE(client, 0);
        const int server = accept(listener, nullptr, nullptr);
        ASSERT_GE(server, 0);
        std::atomic<bool> done{false};
        std::thread reader([&] {
            char buffer[65536];
            while (!done) {
                const ssize_t n = recv(server, buffer, trickle ? 100 : sizeof buffer, 0);
                if (n <= 0)
                    break;
                if (trickle)
                    std::this_thread::sleep_for(milliseconds(50));
            }
        });
        SendPace pace(4096, milliseconds(300), SendPace::Clock::now());
        EXPECT_EQ(zelvane_sim::sendPaced(client, data.data(), data.size(), pace), !trickle);
        done = true;
        zelvane_sim::closeSocket(client);
        reader.join();
        zelvane_sim::closeSocket(server);
    }
    zelvane_sim::closeSocket(listener);
}
#endif

}  // namespace
