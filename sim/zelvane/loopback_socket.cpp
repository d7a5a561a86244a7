#include "loopback_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace zelvane_sim {

bool resolveLoopbackHost(const char* host, uint32_t& address) {
    if (host == nullptr)
        return false;
    if (std::strcmp(host, "localhost") != 0 && std::strcmp(host, "127.0.0.1") != 0)
        return false;
    address = htonl(INADDR_LOOPBACK);
    return true;
}

static void setTimeouts(int fd, int timeoutMs) {
    timeval tv;
    tv.tv_sec = timeoutMs / 1000;
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

int connectLoopback(const char* host, int port, int timeoutMs) {
    uint32_t address = 0;
    if (!resolveLoopbackHost(host, address) || port < 1 || port > 65535)
        return -1;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in peer;
    std::memset(&peer, 0, sizeof peer);
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    peer.sin_addr.s_addr = address;

    // Non-blocking connect so that a peer that never answers cannot hang the caller.
    int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int rc = connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p = {fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        if (poll(&p, 1, timeoutMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
            error == 0)
            rc = 0;
    }
    if (rc != 0) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, flags);
    setTimeouts(fd, timeoutMs);
    return fd;
}

int listenLoopback(int port, int& boundPort) {
    if (port < 0 || port > 65535)
        return -1;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local;
    std::memset(&local, 0, sizeof local);
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(port));
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        close(fd);
        return -1;
    }
    boundPort = ntohs(local.sin_port);
    return fd;
}

bool sendAll(int fd, const void* data, size_t length) {
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        ssize_t n = send(fd, p, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

ReceiveEnd receiveChunks(int fd, const std::function<bool(const char*, size_t)>& take, int idleTimeoutMs,
                         const volatile std::sig_atomic_t* stop) {
    using Clock = std::chrono::steady_clock;
    const std::chrono::milliseconds idle(idleTimeoutMs);
    Clock::time_point deadline = Clock::now() + idle;
    char buffer[65536];
    while (stop == nullptr || !*stop) {
        if (Clock::now() >= deadline)
            return ReceiveEnd::Failed;
        // Short waits, so that a stop request is seen soon.
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ReceiveEnd::Failed;
        if (n == 0)
            return ReceiveEnd::PeerEnded;
        if (!take(buffer, static_cast<size_t>(n)))
            return ReceiveEnd::Taken;
        deadline = Clock::now() + idle;
    }
    return ReceiveEnd::Failed;
}

bool receiveAll(int fd, std::string& data, size_t maxBytes, int idleTimeoutMs,
                const volatile std::sig_atomic_t* stop) {
    bool fits = true;
    const ReceiveEnd end = receiveChunks(
        fd,
        [&](const char* bytes, size_t n) {
            fits = data.size() + n <= maxBytes;
            if (fits)
                data.append(bytes, n);
            return fits;
        },
        idleTimeoutMs, stop);
    return end == ReceiveEnd::PeerEnded && fits;
}

bool setSendTimeout(int fd, int timeoutMs) {
    timeval tv;
    tv.tv_sec = timeoutMs / 1000;
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    return setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) == 0;
}

void closeSocket(int fd) {
    if (fd >= 0)
        close(fd);
}

}  // namespace zelvane_sim
