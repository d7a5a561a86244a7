// Files and paths. Paths are UTF-8 text; the Windows form converts them to
// wide text and uses the wide-name C runtime calls, so any path opens.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// fopen with a UTF-8 path (_wfopen on Windows). The handle is not inherited by
// processes started later. Null when the file does not open (errno is set).
FILE* openFile(const std::string& utf8Path, const char* mode);

// Takes over standard output for a scene written to "-": returns a binary
// stream on a duplicate of standard output (not inherited by processes
// started later) and points the process's standard output at standard error,
// so later prints cannot mix with the scene. What was printed before is
// flushed to the real standard output first. Null when it fails (errno set).
FILE* takeOverStandardOutput();

// Size in bytes of the file, read by opening it and seeking to its end.
// False (size untouched) when it does not open as a file.
bool fileSize(const std::string& utf8Path, uint64_t& size);

// True when the path names an existing directory.
bool isDirectory(const std::string& utf8Path);

// True when the path names a file (not a directory) that opens for reading.
bool isReadableFile(const std::string& utf8Path);

// Removes the file when the path names a regular file (never a directory or
// a device). False when there is no such file or it cannot be removed.
bool removeRegularFile(const std::string& utf8Path);

// What a path names, itself (a symbolic link is not followed).
enum class PathKind { Missing, RegularFile, Other };
PathKind pathKind(const std::string& utf8Path);

// Creates a new empty file in the folder of `target` (the current folder for
// a bare name), under a name no other file has, returns its path in
// `created` and the file itself open (createNewFile). Being in the same
// folder, it can later replace the target in one step (replaceFile). Null
// (errno set) when no file can be created there. `ownerOnly` creates it
// readable by its owner alone (POSIX), for a file that is to take a replaced
// file's mode later: until then nobody else can open it.
FILE* createFileBeside(const std::string& target, std::string& created, bool ownerOnly = false);

// Creates the empty file, only when nothing exists at that path, and returns
// it open for writing and reading, binary, not inherited by processes started
// later. What is written goes to the file created, whatever takes its name
// afterwards. Null (errno set, EEXIST when something exists) otherwise.
// POSIX: mode 0600 when `ownerOnly`, else 0666 less the umask.
FILE* createNewFile(const std::string& utf8Path, bool ownerOnly = false);

// True when nothing is at the path, or a file that would open for writing; it
// is opened without being changed and closed again. False (errno set) when
// the file is there and refuses writing. Windows: also false for a file with
// the read-only attribute.
bool isWritableOrMissing(const std::string& utf8Path);

// Moves the file `from` to `to`, replacing a file `to` in one step. False
// (errno set) when it fails; both files are then as they were.
bool replaceFile(const std::string& from, const std::string& to);

// The path a write to `utf8Path` ends at: every symbolic link the path ends
// in followed (a relative target from the link's folder), a dangling one to
// the path it names; the path itself when it names no link. False (errno
// set, ELOOP after 40 links) when a link cannot be read. Windows: the path
// itself (its links are not followed here).
bool resolveLinks(const std::string& utf8Path, std::string& resolved);

// Gives the open file `to` the permission bits of the regular file `from`,
// and its group where the user may give it (a refusal there is no failure);
// true, changing nothing, when `from` names no file. Set through the open
// file, never by name. False (errno set) when the bits cannot be read or set.
// Windows: nothing to copy, true.
bool copyModeAndGroup(const std::string& from, FILE* to);

// True for a path that does not depend on the current folder: "/..." here;
// "X:\...", "X:/..." or "\\server\..." on Windows.
bool isAbsolutePath(const std::string& utf8Path);

// The folder part of a path up to and with its last separator ("/" here,
// "\\" or "/" on Windows); empty for a bare name.
std::string folderPrefix(const std::string& utf8Path);

// a, the platform's separator, b; always exactly one separator is inserted,
// also when a is empty or already ends in one.
std::string joinPath(const std::string& a, const std::string& b);
std::wstring joinPath(const std::wstring& a, const std::wstring& b);

}  // namespace platform
