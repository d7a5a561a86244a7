/*
 * Opens, accepts and drives TCP connections on the loopback address, with a Winsock or POSIX layer
 * of small helpers in the anonymous namespace behind one shared set of functions. connectLoopback
 * accepts only the two loopback names, connects non-blocking under a deadline, then hands back a
 * blocking socket with send and receive timeouts. sendAll relies on those blocking timeouts, while
 * sendPaced waits for room in 200 ms slices, sends without blocking and lets a SendPace judge when
 * the peer is too slow. receiveChunks feeds each received piece to a callback under an idle
 * deadline that every piece restarts, and receiveAll builds a size-capped read on it.
 */
#include "loopback_socket.h"

#include "send_pace.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#ifdef _WIN32
// Winsock: sockets are handles (kept here as int, as the stand-in's handles
// stay small), none inherited by processes started later.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#endif

namespace zelvane_sim {

namespace {

#ifdef _WIN32
typedef int SocketLength;

// WSAStartup runs once, on the first call, through a function-local static; a failure is
// remembered, so every later socket open in the process fails too.
bool socketsReady()
{
    static const bool ready = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}

int openStreamSocket()
{
    if (!socketsReady())
        return -1;
    // WSA_FLAG_NO_HANDLE_INHERIT matches SOCK_CLOEXEC on the POSIX side, and INVALID_SOCKET
    // becomes -1 so callers test fd < 0 on both platforms.
    const SOCKET s =
        WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    return s == INVALID_SOCKET ? -1 : static_cast<int>(s);
}

SOCKET handle(int fd) { return static_cast<SOCKET>(fd); }

bool setBlocking(int fd, bool blocking)
{
    u_long nonBlocking = blocking ? 0 : 1;
    return ioctlsocket(handle(fd), FIONBIO, &nonBlocking) == 0;
}

bool connectInProgress() { return WSAGetLastError() == WSAEWOULDBLOCK; }

// select, not WSAPoll: WSAPoll does not report every failed connect.
bool waitForConnect(int fd, int timeoutMs)
{
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(handle(fd), &writable);
    FD_SET(handle(fd), &failed);
    timeval tv;
    tv.tv_sec = timeoutMs / 1000;
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    // Only a socket in the writable set counts as connected; a socket in the failed set, a timeout
    // (0) or an error (-1) all give false. Winsock ignores select's first argument.
    return select(0, nullptr, &writable, &failed, &tv) == 1 && FD_ISSET(handle(fd), &writable);
}

bool setTimeout(int fd, int option, int timeoutMs)
{
    const DWORD ms = static_cast<DWORD>(timeoutMs);
    return setsockopt(handle(fd), SOL_SOCKET, option, reinterpret_cast<const char*>(&ms), sizeof ms) == 0;
}

// Waits up to timeoutMs for data (or the peer's end) on fd.
int waitReadable(int fd, int timeoutMs)
{
    WSAPOLLFD p = {handle(fd), POLLRDNORM, 0};
    return WSAPoll(&p, 1, timeoutMs);
}

long sendSome(int fd, const char* data, size_t length)
{
    // send takes an int count, so at most 2^30 bytes go per call; the callers' loops send the
    // rest.
    const int part = static_cast<int>(length > 0x40000000u ? 0x40000000u : length);
    return send(handle(fd), data, part, 0);
}

long receiveSome(int fd, char* buffer, size_t length) { return recv(handle(fd), buffer, static_cast<int>(length), 0); }

int waitWritable(int fd, int timeoutMs)
{
    WSAPOLLFD p = {handle(fd), POLLWRNORM, 0};
    return WSAPoll(&p, 1, timeoutMs);
}

// A send that takes what fits now; `blocked` when nothing fits.
long sendNow(int fd, const char* data, size_t length, bool& blocked)
{
    // Winsock has no per-call flag like MSG_DONTWAIT, so the socket turns non-blocking for this
    // one send and back again; the error is read before the second ioctlsocket can overwrite it.
    if (!setBlocking(fd, false))
        return -1;
    const long n = sendSome(fd, data, length);
    blocked = n < 0 && WSAGetLastError() == WSAEWOULDBLOCK;
    setBlocking(fd, true);
    return n;
}

// Always false, so the EINTR retry branches in sendAll, sendPaced and receiveChunks never loop on
// Windows.
bool interrupted() { return false; }

void closeHandle(int fd) { closesocket(handle(fd)); }
#else
typedef socklen_t SocketLength;

int openStreamSocket() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }

int handle(int fd) { return fd; }

bool setBlocking(int fd, bool blocking)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

bool connectInProgress() { return errno == EINPROGRESS; }

bool waitForConnect(int fd, int timeoutMs)
{
    pollfd p = {fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    // POLLOUT only says the attempt finished; SO_ERROR says whether it succeeded, so a refused
    // port returns false here rather than a usable socket.
    return poll(&p, 1, timeoutMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool setTimeout(int fd, int option, int timeoutMs)
{
    timeval tv;
    // 2500 ms becomes 2 s and 500000 µs.
    tv.tv_sec = timeoutMs / 1000;
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    return setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) == 0;
}

int waitReadable(int fd, int timeoutMs)
{
    pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs);
}

long sendSome(int fd, const char* data, size_t length)
{
    // MSG_NOSIGNAL: a peer that went away must not raise SIGPIPE.
    return send(fd, data, length, MSG_NOSIGNAL);
}

long receiveSome(int fd, char* buffer, size_t length) { return recv(fd, buffer, length, 0); }

int waitWritable(int fd, int timeoutMs)
{
    pollfd p = {fd, POLLOUT, 0};
    return poll(&p, 1, timeoutMs);
}

long sendNow(int fd, const char* data, size_t length, bool& blocked)
{
    // MSG_DONTWAIT makes only this call non-blocking, leaving the socket blocking for sendAll and
    // receives; EAGAIN and EWOULDBLOCK may differ, so both count as blocked.
    const long n = send(fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    blocked = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    return n;
}

bool interrupted() { return errno == EINTR; }

void closeHandle(int fd) { close(fd); }
#endif

}  // namespace

// Names are compared exactly, so any other spelling is refused; on false, address is left
// untouched. The result is in network byte order, ready for sin_addr.
bool resolveLoopbackHost(const char* host, uint32_t& address)
{
    if (host == nullptr)
        return false;
    if (std::strcmp(host, "localhost") != 0 && std::strcmp(host, "127.0.0.1") != 0)
        return false;
    address = htonl(INADDR_LOOPBACK);
    return true;
}

// One value bounds every blocking receive and every blocking send alike.
static void setTimeouts(int fd, int timeoutMs)
{
    setTimeout(fd, SO_RCVTIMEO, timeoutMs);
    setTimeout(fd, SO_SNDTIMEO, timeoutMs);
}

int connectLoopback(const char* host, int port, int timeoutMs)
{
    uint32_t address = 0;
    // Port 0 is refused here, unlike listenLoopback, since a connection needs a definite port.
    if (!resolveLoopbackHost(host, address) || port < 1 || port > 65535)
        return -1;
    int fd = openStreamSocket();
    if (fd < 0)
        return -1;
    sockaddr_in peer;
    std::memset(&peer, 0, sizeof peer);
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    peer.sin_addr.s_addr = address;

    // Non-blocking connect so that a peer that never answers cannot hang the caller.
    setBlocking(fd, false);
    int rc = connect(handle(fd), reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    // An immediate success keeps rc at 0; otherwise only an in-progress connect that completes
    // within timeoutMs becomes success, and anything else closes the socket.
    if (rc != 0 && connectInProgress() && waitForConnect(fd, timeoutMs))
        rc = 0;
    if (rc != 0) {
        closeHandle(fd);
        return -1;
    }
    // Back to blocking, so later sends and receives are bounded by the timeouts set next rather
    // than failing at once with would-block errors.
    setBlocking(fd, true);
    setTimeouts(fd, timeoutMs);
    return fd;
}

int listenLoopback(int port, int& boundPort)
{
    if (port < 0 || port > 65535)
        return -1;
    int fd = openStreamSocket();
    if (fd < 0)
        return -1;
#ifdef _WIN32
    // Windows' SO_REUSEADDR would let another socket take the same port.
    int on = 1;
    setsockopt(handle(fd), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
#else
    int on = 1;
    // Lets a restarted listener bind a port still held in TIME_WAIT by an earlier connection.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
#endif
    sockaddr_in local;
    std::memset(&local, 0, sizeof local);
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(port));
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    SocketLength length = sizeof local;
    // The three steps stop at the first failure, which closes the socket; getsockname fills in the
    // port actually chosen when 0 was asked for.
    if (bind(handle(fd), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || listen(handle(fd), 16) != 0 ||
        getsockname(handle(fd), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        closeHandle(fd);
        return -1;
    }
    boundPort = ntohs(local.sin_port);
    return fd;
}

// Each send may take only part, and the loop advances by n. A return of 0, or any error other than
// EINTR, fails, including a send that ran past SO_SNDTIMEO.
bool sendAll(int fd, const void* data, size_t length)
{
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        const long n = sendSome(fd, p, length);
        if (n < 0 && interrupted())
            continue;
        if (n <= 0)
            return false;
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool sendPaced(int fd, const void* data, size_t length, SendPace& pace)
{
    // Short enough that a peer given up is noticed soon after the window.
    constexpr int kSliceMs = 200;
    // The peer is judged only while a send waits for room: a link that had
    // nothing to send for a while is not slow for it.
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        const int ready = waitWritable(fd, kSliceMs);
        if (ready < 0 && !interrupted())
            return false;
        // A slice with no room (ready 0) counts as blocked without trying; a ready socket may
        // still report blocked from sendNow. Both cases go to pace.tooSlow, and only a real byte
        // count reaches pace.accepted.
        bool blocked = ready == 0;
        const long n = ready > 0 ? sendNow(fd, p, length, blocked) : -1;
        if (n < 0 && (blocked || interrupted())) {
            if (pace.tooSlow(SendPace::Clock::now()))
                return false;
            continue;
        }
        if (n <= 0)
            return false;
        pace.accepted(static_cast<size_t>(n), SendPace::Clock::now());
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

ReceiveEnd receiveChunks(int fd, const std::function<bool(const char*, size_t)>& take, int idleTimeoutMs,
                         const volatile std::sig_atomic_t* stop)
{
    using Clock = std::chrono::steady_clock;
    const std::chrono::milliseconds idle(idleTimeoutMs);
    Clock::time_point deadline = Clock::now() + idle;
    char buffer[65536];
    // stop is checked before each wait; being volatile sig_atomic_t, a signal handler may set it.
    // With stop null, only the deadline or the stream's end leaves the loop.
    while (stop == nullptr || !*stop) {
        if (Clock::now() >= deadline)
            return ReceiveEnd::Failed;
        // Short waits, so that a stop request is seen soon.
        if (waitReadable(fd, 200) <= 0)
            continue;
        const long n = receiveSome(fd, buffer, sizeof buffer);
        if (n < 0 && interrupted())
            continue;
        if (n < 0)
            return ReceiveEnd::Failed;
        if (n == 0)
            return ReceiveEnd::PeerEnded;
        if (!take(buffer, static_cast<size_t>(n)))
            return ReceiveEnd::Taken;
        // The deadline restarts after every piece, so with idleTimeoutMs 10000 a peer sending a
        // piece every 9 s is never cut off.
        deadline = Clock::now() + idle;
    }
    return ReceiveEnd::Failed;
}

bool receiveAll(int fd, std::string& data, size_t maxBytes, int idleTimeoutMs, const volatile std::sig_atomic_t* stop)
{
    bool fits = true;
    const ReceiveEnd end = receiveChunks(
        fd,
        [&](const char* bytes, size_t n) {
            // A piece that would cross maxBytes is dropped whole and ends the read: with maxBytes
            // 100, 90 held and 20 arriving, data keeps 90 and the call returns false.
            fits = data.size() + n <= maxBytes;
            if (fits)
                data.append(bytes, n);
            return fits;
        },
        idleTimeoutMs, stop);
    // Taken (too large) and Failed both give false; only a clean peer end within the cap succeeds.
    return end == ReceiveEnd::PeerEnded && fits;
}

bool setSendTimeout(int fd, int timeoutMs) { return setTimeout(fd, SO_SNDTIMEO, timeoutMs); }

int waitForData(int fd, int timeoutMs) { return waitReadable(fd, timeoutMs); }

int acceptConnection(int listener)
{
#ifdef _WIN32
    const SOCKET s = accept(handle(listener), nullptr, nullptr);
    if (s == INVALID_SOCKET)
        return -1;
    // accept has no no-inherit flag, so inheritance is cleared on the new handle afterwards.
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    return static_cast<int>(s);
#else
    return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
#endif
}

// Half-close: the peer reads end of stream while this side can still receive its answer.
bool endSending(int fd)
{
#ifdef _WIN32
    return shutdown(handle(fd), SD_SEND) == 0;
#else
    return shutdown(fd, SHUT_WR) == 0;
#endif
}

// Negative descriptors are ignored, so -1 may be passed.
void closeSocket(int fd)
{
    if (fd >= 0)
        closeHandle(fd);
}

}  // namespace zelvane_sim
