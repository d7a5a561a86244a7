/*
 * Locates the renderer's installation key in the registry and reads its paths and live-link ports.
 * findInstallKey tries each root, current user first, through findInstallKeyInRoot, which runs
 * three lookups (active path, version value, downward scan) and ranks their results. Every
 * candidate key must pass validateInstallKey before it counts. The read functions repeat the whole
 * lookup on each call and read one value from the key found, so they keep no state between calls.
 * Keys move between RegistryKey objects, and a key not handed out closes when its object goes out
 * of scope.
 */
#include "install_lookup.h"

#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <vector>

namespace tnx {

using platform::RegistryKey;
using platform::RegistryRoot;

// Ends in a separator, so version key names are appended to it directly.
const std::wstring RegistryBaseKey = L"SOFTWARE\\Tarnix\\";

namespace {

// Current user comes first; as findInstallKey replaces its best only on a strictly higher version,
// this root wins a tie.
constexpr RegistryRoot kRootsInOrder[] = {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine};

bool inRange(int version, int minVersion, int maxVersion) { return minVersion <= version && version <= maxVersion; }

}  // namespace

bool readRegistryText(const RegistryKey& key, const std::wstring& name, uint32_t bufferBytes, std::wstring& text)
{
    std::vector<unsigned char> buffer(bufferBytes);
    uint32_t size = bufferBytes;
    // A reported size above the buffer is refused, so the loop below never reads past it; the
    // value's type is not asked for or checked.
    if (key.queryValue(name, nullptr, buffer.data(), size) != platform::kRegistryOk || size > bufferBytes)
        return false;
    // The registry does not promise a terminator: the text ends at the first
    // zero within the value, or at the value's end when the buffer still has
    // room for the zero the value lacks.
    const size_t units = size / 2;
    std::u16string value;
    value.reserve(units);
    bool terminated = false;
    for (size_t i = 0; i < units; ++i) {
        // UTF-16 little endian: bytes 0x41 0x00 give unit 0x0041; an odd last byte is dropped, as
        // units rounds down.
        const char16_t unit = static_cast<char16_t>(buffer[2 * i] | (buffer[2 * i + 1] << 8));
        if (unit == 0) {
            terminated = true;
            break;
        }
        value += unit;
    }
    // With 520 bytes: an unterminated value of 518 bytes leaves room for a zero and is kept, while
    // one of 520 bytes would need 522 and is refused.
    if (!terminated && units * 2 + 2 > bufferBytes)
        return false;
    // text is written only on success; on every false return it keeps its old content.
    text = platform::utf16ToWide(value);
    return true;
}

bool readRegistryNumber(const RegistryKey& key, const std::wstring& name, int& number)
{
    unsigned char buffer[4] = {0, 0, 0, 0};
    uint32_t size = sizeof buffer;
    uint32_t type = 0;
    if (key.queryValue(name, &type, buffer, size) != platform::kRegistryOk || type != platform::kRegistryNumber ||
        size != sizeof buffer)
        return false;
    // Assembled little endian and copied bit for bit into a signed 32-bit value, so a stored
    // 0xFFFFFFFF reads as -1.
    const uint32_t bits = static_cast<uint32_t>(buffer[0]) | (static_cast<uint32_t>(buffer[1]) << 8) |
                          (static_cast<uint32_t>(buffer[2]) << 16) | (static_cast<uint32_t>(buffer[3]) << 24);
    int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    number = value;
    return true;
}

int parseWideNumber(const std::wstring& text)
{
    // Text without digits reads as 0; the clamps matter only where long is wider than int.
    const long value = std::wcstol(text.c_str(), nullptr, 10);
    if (value < INT_MIN)
        return INT_MIN;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

int versionFromActivePath(const std::wstring& path)
{
    static const std::wstring word = L"Zelvane";
    const size_t found = path.rfind(word);
    if (found == std::wstring::npos)
        return -1;
    const size_t q = found + word.size();
    // Backslashes are searched only when the path holds no '/' at all, so a single '/' anywhere
    // decides the separator.
    size_t s = path.rfind(L'/');
    if (s == std::wstring::npos)
        s = path.rfind(L'\\');
    if (s == std::wstring::npos || s == q)
        return -1;
    // For a path ending in "<word> 12\bin" the text between is " 12" and wcstol skips the blank,
    // giving 12; when the last separator comes before the word, everything after the word is
    // parsed, and a separator right after it gives -1.
    const std::wstring version = s > q ? path.substr(q, s - q) : path.substr(q);
    return parseWideNumber(version);
}

long validateInstallKey(const std::wstring& keyName, RegistryRoot root, RegistryKey& key)
{
    // The candidate is moved into key only after both checks pass, so key is untouched on failure.
    RegistryKey candidate;
    if (candidate.open(root, keyName) != platform::kRegistryOk)
        return kInstallKeyNotFound;
    std::wstring binName;
    std::wstring resourceFolder;
    // Both values are read with the larger lookup buffer and must point to something that exists
    // on disk.
    const bool binOk = readRegistryText(candidate, L"BinName", kLookupTextBytes, binName) && fileExists(binName);
    const bool resourceOk =
        readRegistryText(candidate, L"ResourceFolder", kLookupTextBytes, resourceFolder) && isDirectory(resourceFolder);
    if (!binOk || !resourceOk)
        return kInstallKeyNotFound;
    key = std::move(candidate);
    return kInstallKeyFound;
}

namespace {

// A text value of RegistryBaseKey in root, which names the active installation.
bool readBaseKeyText(RegistryRoot root, const wchar_t* name, std::wstring& text)
{
    RegistryKey base;
    return base.open(root, RegistryBaseKey) == platform::kRegistryOk &&
           readRegistryText(base, name, kLookupTextBytes, text);
}

}  // namespace

long keyFromActivePath(RegistryRoot root, RegistryKey& key, int& version)
{
    std::wstring activePath;
    if (!readBaseKeyText(root, L"ZelvaneActivePath", activePath))
        return kInstallKeyNotFound;
    // The version comes from the path text, not from the key, and is not range-checked here;
    // findInstallKeyInRoot does that.
    const int activeVersion = versionFromActivePath(activePath);
    RegistryKey found;
    if (validateInstallKey(RegistryBaseKey + L"Zelvane " + intToWideString(activeVersion), root, found) !=
        kInstallKeyFound)
        return kInstallKeyNotFound;
    key = std::move(found);
    version = activeVersion;
    return kInstallKeyFound;
}

long keyFromVersionValue(RegistryRoot root, RegistryKey& key, int& version)
{
    std::wstring keyName;
    // This value holds a key name below the base key; the version is the text after its first
    // blank, so "X 14" gives 14, and text without a blank is parsed whole.
    if (!readBaseKeyText(root, L"ZelvaneVersion", keyName))
        return kInstallKeyNotFound;
    RegistryKey found;
    if (validateInstallKey(RegistryBaseKey + keyName, root, found) != kInstallKeyFound)
        return kInstallKeyNotFound;
    const size_t blank = keyName.find(L' ');
    const int activeVersion = parseWideNumber(blank == std::wstring::npos ? keyName : keyName.substr(blank + 1));
    // A version of 0 or below, as from text without digits, rejects the key even though it
    // validated.
    if (activeVersion <= 0)
        return kInstallKeyNotFound;
    key = std::move(found);
    version = activeVersion;
    return kInstallKeyFound;
}

long keyFromVersionScan(RegistryRoot root, int minVersion, int maxVersion, RegistryKey& key, int& version)
{
    RegistryKey base;
    if (base.open(root, RegistryBaseKey) != platform::kRegistryOk)
        return kInstallKeyNotFound;
    // A 64-bit counter, so that a range reaching INT_MIN cannot overflow.
    for (long long n = maxVersion; n >= minVersion; --n) {
        // Highest version first, so the first valid key is the newest in range; an empty range
        // (min above max) makes no attempt.
        const int candidate = static_cast<int>(n);
        RegistryKey found;
        if (validateInstallKey(RegistryBaseKey + L"Zelvane " + intToWideString(candidate), root, found) ==
            kInstallKeyFound) {
            key = std::move(found);
            version = candidate;
            return kInstallKeyFound;
        }
    }
    return kInstallKeyNotFound;
}

long findInstallKeyInRoot(RegistryRoot root, int minVersion, int maxVersion, RegistryKey& key, int& version)
{
    RegistryKey activeKey, valueKey, scanKey;
    int activeVersion = 0, valueVersion = 0, scanVersion = 0;
    // All three lookups run even when an earlier one succeeds; only the ranking below decides.
    const bool active = keyFromActivePath(root, activeKey, activeVersion) == kInstallKeyFound;
    const bool value = keyFromVersionValue(root, valueKey, valueVersion) == kInstallKeyFound;
    const bool scan = keyFromVersionScan(root, minVersion, maxVersion, scanKey, scanVersion) == kInstallKeyFound;
    // The keys not taken close as they go out of scope.
    if (active && inRange(activeVersion, minVersion, maxVersion)) {
        // With range 7..20, an active path naming 22 is passed over and a version value of 18 is
        // taken ahead of a scan result of 20.
        key = std::move(activeKey);
        version = activeVersion;
    } else if (value && inRange(valueVersion, minVersion, maxVersion)) {
        key = std::move(valueKey);
        version = valueVersion;
    } else if (scan) {
        key = std::move(scanKey);
        version = scanVersion;
    } else {
        return kInstallKeyNotFound;
    }
    return kInstallKeyFound;
}

long findInstallKey(int minVersion, int maxVersion, RegistryKey& key, int& version)
{
    RegistryKey bestKey;
    // Starting at 0 means that a found version of 0 or below is never taken.
    int bestVersion = 0;
    for (RegistryRoot root : kRootsInOrder) {
        RegistryKey rootKey;
        int rootVersion = 0;
        if (findInstallKeyInRoot(root, minVersion, maxVersion, rootKey, rootVersion) == kInstallKeyFound &&
            rootVersion > bestVersion) {
            bestKey = std::move(rootKey);
            bestVersion = rootVersion;
        }
    }
    // An unopened best key means that no root gave a version above 0.
    if (!bestKey.isOpen())
        return kInstallKeyNotFound;
    key = std::move(bestKey);
    version = bestVersion;
    return kInstallKeyFound;
}

namespace {

std::wstring readInstallText(int minVersion, int maxVersion, const wchar_t* name, int* version)
{
    std::wstring text;
    RegistryKey key;
    int found = 0;
    if (findInstallKey(minVersion, maxVersion, key, found) != kInstallKeyFound)
        return text;
    // version is set once a key is found, even when the value read afterwards fails.
    if (version)
        *version = found;
    std::wstring value;
    // A value that is missing or too long for the 520-byte buffer gives empty text.
    if (readRegistryText(key, name, kPathTextBytes, value))
        text = value;
    return text;
}

}  // namespace

std::wstring readBinFolder(int minVersion, int maxVersion, int& version)
{
    return readInstallText(minVersion, maxVersion, L"BinFolder", &version);
}

std::wstring readBinName(int minVersion, int maxVersion)
{
    return readInstallText(minVersion, maxVersion, L"BinName", nullptr);
}

std::wstring readResourceFolder(int minVersion, int maxVersion)
{
    return readInstallText(minVersion, maxVersion, L"ResourceFolder", nullptr);
}

int readPortRange(int minVersion, int maxVersion, int& firstPort, int& lastPort)
{
    RegistryKey key;
    int version = 0;
    if (findInstallKey(minVersion, maxVersion, key, version) != kInstallKeyFound)
        return kPortRangeNoInstall;
    int first = 0;
    // A numeric first port requires a numeric last port; the text form is tried only when the
    // first port is not a 4-byte number.
    if (readRegistryNumber(key, L"LiveLinkPort", first)) {
        firstPort = first;
        int last = 0;
        if (!readRegistryNumber(key, L"LiveLinkMaxPort", last))
            return kPortRangeNoLastPort;
        lastPort = last;
        return kPortRangeRead;
    }
    std::wstring text;
    if (!readRegistryText(key, L"LiveLinkPort", kPortTextBytes, text))
        return kPortRangeNoPort;
    // Text ports go through parseWideNumber, so text without digits reads as port 0.
    firstPort = parseWideNumber(text);
    if (!readRegistryText(key, L"LiveLinkMaxPort", kPortTextBytes, text))
        return kPortRangeNoLastPort;
    lastPort = parseWideNumber(text);
    return kPortRangeRead;
}

bool usablePortRange(int firstPort, int lastPort, int& lowPort, int& highPort)
{
    // With -5..70000 the range becomes 1..65535; 70000..80000 becomes 70000..65535 and is refused.
    const int low = firstPort < 1 ? 1 : firstPort;
    const int high = lastPort > 65535 ? 65535 : lastPort;
    if (low > high)
        return false;
    lowPort = low;
    highPort = high;
    return true;
}

bool launchRenderer(int minVersion, int maxVersion)
{
    // The name is empty when no installation is found or its BinName cannot be read, and is then
    // refused below.
    const std::string path = platform::wideToUtf8(readBinName(minVersion, maxVersion));
    // A relative name would start whatever that name finds in the host's
    // current folder.
    if (path.empty() || !platform::isAbsolutePath(path))
        return false;
    return platform::startProcess(path);
}

bool isDirectory(const std::wstring& path) { return platform::isDirectory(platform::wideToUtf8(path)); }

bool fileExists(const std::wstring& path) { return platform::isReadableFile(platform::wideToUtf8(path)); }

uint64_t fileSize(const std::wstring& path)
{
    uint64_t size = 0;
    // 0 stands both for a failure and for an empty file.
    if (!platform::fileSize(platform::wideToUtf8(path), size))
        return 0;
    return size;
}

std::wstring joinPath(const std::wstring& a, const std::wstring& b) { return platform::joinPath(a, b); }

std::wstring intToWideString(int value) { return std::to_wstring(value); }

}  // namespace tnx
