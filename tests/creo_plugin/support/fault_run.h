// Fault runs: a request run in a child process against a folder whose file
// system fails it. Where the child may mount (root), the folder is a small
// file system of its own, mounted in a private mount namespace so that it
// vanishes with the child; it can then be filled up or made read-only for
// root too. The child reports by its exit code, since a failed expectation
// there does not reach the test.
#pragma once

#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace faultrun {

constexpr int kPassed = 0;
constexpr int kFailed = 1;
constexpr int kNoMount = 77;      // the child could not mount a file system
constexpr int kNoPlainUser = 78;  // the child, root, could not become a plain user

constexpr uid_t kPlainUser = 65534;  // and its group: "nobody", "nogroup"

// Runs body in a child process; its exit code, or 128 plus the signal that
// ended it.
inline int inChild(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        int code = kFailed;
        try {
            code = body();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "fault run: %s\n", error.what());
        }
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return kFailed;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In the child: mounts a file system of `bytes` bytes on the existing folder,
// in a mount namespace of the child's own. False when that is not allowed.
inline bool mountSmallFileSystem(const std::string& folder, size_t bytes)
{
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return false;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    return mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

// Runs body in a child process on a small file system (256 KiB) mounted on
// the folder; kNoMount when the child may not mount one.
inline int inChildOnSmallFileSystem(const std::string& folder, const std::function<int()>& body)
{
    return inChild([&] { return mountSmallFileSystem(folder, 256 * 1024) ? body() : kNoMount; });
}

// In the child: the mounted folder becomes read-only, also for root.
inline bool remountReadOnly(const std::string& folder)
{
    return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

// Writes a file in the folder until the file system is full. True when it
// ended full (ENOSPC), not for another reason.
inline bool fillUp(const std::string& folder)
{
    FILE* file = std::fopen((folder + "/filler").c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    const std::vector<char> block(4096, 'x');
    size_t written = 0;
    int error = 0;
    for (;;) {
        const size_t n = std::fwrite(block.data(), 1, block.size(), file);
        written += n;
        if (n < block.size()) {
            error = errno;
            break;
        }
    }
    // A last partial block, so not even a few bytes are left.
    while (std::fwrite("x", 1, 1, file) == 1) {
    }
    std::fclose(file);
    return error == ENOSPC && written > 0;
}

// In the child: root becomes the plain user (no other groups), for whom file
// permissions hold; anyone else stays who they are. False when root could not.
inline bool becomePlainUser()
{
    return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(kPlainUser) == 0 && setuid(kPlainUser) == 0);
}

// A check inside the child: prints what failed and counts it.
class Checks {
public:
    bool operator()(bool condition, const std::string& what)
    {
        if (!condition) {
            std::fprintf(stderr, "fault run: failed: %s\n", what.c_str());
            ++failures_;
        }
        return condition;
    }
    int exitCode() const { return failures_ == 0 ? kPassed : kFailed; }

private:
    int failures_ = 0;
};

}  // namespace faultrun
