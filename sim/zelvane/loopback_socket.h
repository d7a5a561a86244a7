// TCP on the loopback interface, the only network the stand-in Zelvane uses.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zelvane_sim {

class SendPace;

// 127.0.0.1 for "localhost" and "127.0.0.1"; false for every other host, so a
// live link never leaves this machine.
bool resolveLoopbackHost(const char* host, uint32_t& address);

// A connected socket to host:port, or -1 (refused, bad host, port outside
// 1..65535). timeoutMs bounds the connect and every later send and receive.
int connectLoopback(const char* host, int port, int timeoutMs);

// A listening socket on 127.0.0.1:port (0 picks a free port), or -1.
// boundPort receives the port actually bound.
int listenLoopback(int port, int& boundPort);

// Writes all bytes; false when the peer went away, or took nothing for the
// socket's send timeout.
bool sendAll(int fd, const void* data, size_t length);

// How long a send may wait for the peer to take anything: a send that moved
// no byte in this time fails.
bool setSendTimeout(int fd, int timeoutMs);

// Writes all bytes, never blocking in a send: waits for room in short slices
// and gives up (false) when the peer went away or `pace` finds it too slow.
bool sendPaced(int fd, const void* data, size_t length, SendPace& pace);

enum class ReceiveEnd {
    Taken,      // the taker wanted no more
    PeerEnded,  // the peer ended its side
    Failed,     // an error, idleTimeoutMs without data, or a stop request
};

// Hands every piece received to take until take returns false or the stream
// ends; the same waits and stop request as receiveAll.
ReceiveEnd receiveChunks(int fd, const std::function<bool(const char*, size_t)>& take, int idleTimeoutMs,
                         const volatile std::sig_atomic_t* stop = nullptr);

// Reads until the peer ends its side, up to maxBytes. False on error, an
// oversized stream, idleTimeoutMs without any data, or once *stop (when given)
// is set; the flag is looked at several times a second.
bool receiveAll(int fd, std::string& data, size_t maxBytes, int idleTimeoutMs,
                const volatile std::sig_atomic_t* stop = nullptr);

// Up to timeoutMs for data or the peer's end on fd (or a connection on a
// listening socket): above 0 when there is, 0 when the time ran out, below 0
// on error.
int waitForData(int fd, int timeoutMs);

// A connection accepted on a listening socket (not inherited by processes
// started later), or -1.
int acceptConnection(int listener);

// Ends this side's sending; the peer reads the end of the stream.
bool endSending(int fd);

void closeSocket(int fd);

}  // namespace zelvane_sim
