// Temporary folders for programs that keep working files (tests, the
// stand-ins): the system's temporary folder and fresh private folders in it.
#pragma once

#include <string>

namespace platform {

// The system's folder for temporary files, without a trailing separator:
// TMPDIR or /tmp here, GetTempPathW on Windows. UTF-8.
std::string temporaryFolder();

// Creates a new, empty folder in temporaryFolder() whose name starts with
// namePrefix and is not used by anything else (mkdtemp; on Windows a unique
// name made by CreateDirectoryW). Readable only by the user where the system
// has such rights. Its UTF-8 path, empty when no folder could be made.
std::string makeTemporaryFolder(const std::string& namePrefix);

// A folder of the user's own in temporaryFolder() for files that other users
// must not plant or read: here "<name>-<user id>", created with rights for
// the user alone and trusted only while it is a real folder that belongs to
// the user and nobody else can write to; on Windows, whose temporary folder
// lies in the user's profile, "<name>", trusted while it is a real folder
// (no link). Created when missing and create is set; a missing folder that
// is not to be created gives its path all the same. Empty when it cannot be
// trusted or made.
std::string userTemporaryFolder(const std::string& name, bool create);

// Removes the folder with everything in it; false when something stayed.
bool removeFolderTree(const std::string& utf8Path);

}  // namespace platform
