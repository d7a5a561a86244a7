// Finding the Zelvane installation in the registry, reading its values and
// starting the Zelvane executable; with the small file and text helpers the
// lookup and the log share.
//
// Zelvane records each installation under
//   <root>\SOFTWARE\Tarnix\Zelvane <major version>
// in HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE, and names the active one in the
// values "ZelvaneActivePath" and "ZelvaneVersion" of SOFTWARE\Tarnix. The
// registry is only read here, never written.
#pragma once

#include "platform/registry.h"

#include <cstdint>
#include <string>

namespace tnx {

// "SOFTWARE\Tarnix\": every key name here starts with it.
extern const std::wstring RegistryBaseKey;

// Result of a key lookup: 0 with an open key, or ERROR_NOT_FOUND.
constexpr long kInstallKeyFound = 0;
constexpr long kInstallKeyNotFound = 1168;

// Value buffers, in bytes of UTF-16 text including the terminating zero.
constexpr uint32_t kLookupTextBytes = 2048;  // active path, version, validation
constexpr uint32_t kPathTextBytes = 520;     // BinFolder, BinName, ResourceFolder
constexpr uint32_t kPortTextBytes = 512;     // a port stored as text

// Statuses of readPortRange.
constexpr int kPortRangeRead = 0;         // both ports read
constexpr int kPortRangeNoLastPort = -1;  // only the first port read
constexpr int kPortRangeNoPort = -2;      // no first port
constexpr int kPortRangeNoInstall = -3;   // no installation found

// The installation key of the highest version found for versions min..max,
// HKEY_CURRENT_USER winning ties. Outputs untouched when none is found.
long findInstallKey(int minVersion, int maxVersion, platform::RegistryKey& key, int& version);

// The three lookups of one root: the active path, the version value and the
// scan from maxVersion down; the first two count only within the range.
long findInstallKeyInRoot(platform::RegistryRoot root, int minVersion, int maxVersion, platform::RegistryKey& key,
                          int& version);
long keyFromActivePath(platform::RegistryRoot root, platform::RegistryKey& key, int& version);
long keyFromVersionValue(platform::RegistryRoot root, platform::RegistryKey& key, int& version);
long keyFromVersionScan(platform::RegistryRoot root, int minVersion, int maxVersion, platform::RegistryKey& key,
                        int& version);

// Opens keyName under root when its "BinName" names a readable file and its
// "ResourceFolder" an existing directory.
long validateInstallKey(const std::wstring& keyName, platform::RegistryRoot root, platform::RegistryKey& key);

// The major version that follows the last "Zelvane" in an installation path,
// -1 when the path has none.
int versionFromActivePath(const std::wstring& path);

// Values of the installation found for min..max; empty when there is none.
// readBinFolder sets version when it found an installation key.
std::wstring readBinFolder(int minVersion, int maxVersion, int& version);
std::wstring readBinName(int minVersion, int maxVersion);
std::wstring readResourceFolder(int minVersion, int maxVersion);

// "LiveLinkPort" and "LiveLinkMaxPort" of the installation found for
// min..max: one of the kPortRange statuses; a port is written only when it
// was read. Both are 4-byte numbers, else both decimal texts.
int readPortRange(int minVersion, int maxVersion, int& firstPort, int& lastPort);

// The ports of first..last that a connection can use (1 to 65535), as
// lowPort..highPort; false when there are none. A loop from lowPort up to
// highPort cannot overflow.
bool usablePortRange(int firstPort, int lastPort, int& lowPort, int& highPort);

// Starts the installation's "BinName" with no arguments, without waiting for
// it. Only an absolute path is started. True when the process started.
bool launchRenderer(int minVersion, int maxVersion);

// A text value of at most bufferBytes bytes (UTF-16 with its terminator).
// False when the value is missing or does not fit, also when it was stored
// without a terminator and leaves no room for one. The text ends at the first
// zero and never runs past the value.
bool readRegistryText(const platform::RegistryKey& key, const std::wstring& name, uint32_t bufferBytes,
                      std::wstring& text);

// A 4-byte number value (REG_DWORD); a value of any other type, even one of
// four bytes, does not count.
bool readRegistryNumber(const platform::RegistryKey& key, const std::wstring& name, int& number);

// A number in text, read as wcstol reads base 10: leading blanks, an
// optional sign, the digits up to the first other character; 0 without
// digits; held to the range of int.
int parseWideNumber(const std::wstring& text);

bool isDirectory(const std::wstring& path);
bool fileExists(const std::wstring& path);
// Size in bytes, 0 when the file does not open.
uint64_t fileSize(const std::wstring& path);
// a, the platform's path separator, b; always exactly one is inserted.
std::wstring joinPath(const std::wstring& a, const std::wstring& b);
std::wstring intToWideString(int value);

}  // namespace tnx
