/*
 * Tests the installation lookup against a registry that InstallRegistry builds afresh for each
 * test, with "Zelvane <version>" keys holding BinName, ResourceFolder and BinFolder values that
 * point at real folders. The tests call the tnx lookup, value-reading, port-range and launch
 * functions and check their statuses and outputs. Together they fix the lookup order: an in-range
 * "ZelvaneActivePath" comes first, then an in-range "ZelvaneVersion" value, then a scan in which
 * the higher version wins and the current user wins ties. The scan skips invalid keys, and a miss
 * leaves the caller's key and version as they were. Found and find bundle one lookup so that each
 * case can compare the bin folder of the installation that came back.
 */
#include "install_lookup.h"

#include "eventually.h"
#include "install_registry_fixture.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;
using R = InstallRegistry;

// Held as std::string so that expressions such as kBase + "Zelvane 11" concatenate; adding two
// character-pointer literals would not compile.
const std::string kBase = InstallRegistry::kBase;

// The tnx functions take and return wide strings, while the fixture builds its paths as UTF-8.
std::wstring wide(const std::string& text) { return platform::utf8ToWide(text); }

// Which installation a found key belongs to, by its "BinFolder".
std::string binFolderOf(const RegistryKey& key)
{
    // Reads with the same reader and byte limit as the lookup. A failed read gives "(none)", which
    // matches no subPath result, so a case that expects a folder fails visibly.
    std::wstring folder;
    if (!tnx::readRegistryText(key, L"BinFolder", tnx::kPathTextBytes, folder))
        return "(none)";
    return platform::wideToUtf8(folder);
}

// The defaults are values no case expects. findInstallKey leaves version untouched on a miss, so
// -99 survives, and binFolder stays empty when no key was opened.
struct Found {
    long status = -1;
    int version = -99;
    std::string binFolder;
};

// The range is inclusive at both ends: find(8, 8) finds version 8 and find(9, 9) finds version 9
// below.
Found find(int minVersion, int maxVersion)
{
    RegistryKey key;
    Found found;
    found.status = tnx::findInstallKey(minVersion, maxVersion, key, found.version);
    // The folder is read only from an opened key, because on a miss the key stays closed.
    if (key.isOpen())
        found.binFolder = binFolderOf(key);
    return found;
}

// Negated so that eventually can poll until the started process has ended and been reaped.
bool processGone(int pid) { return !platform::processRunning(pid); }

TEST(InstallLookupTest, HigherVersionWinsAcrossRootsAndCurrentUserWinsTies)
{
    {
        // User 8 and machine 9 with the range 8..9: the machine's 9 wins, so version outranks the
        // current-user root.
        InstallRegistry registry;
        const std::string user = registry.install(R::kCurrentUser, 8, "user8");
        const std::string machine = registry.install(R::kLocalMachine, 9, "machine9");
        const Found found = find(8, 9);
        EXPECT_EQ(found.status, tnx::kInstallKeyFound);
        EXPECT_EQ(found.version, 9);
        EXPECT_EQ(found.binFolder, subPath(machine, "bin"));
        // Limited to 8, the user's installation is the only one.
        EXPECT_EQ(find(8, 8).binFolder, subPath(user, "bin"));
    }
    {
        // A new scope gives a fresh registry. With both roots at 8, the tie goes to the current
        // user.
        InstallRegistry registry;
        const std::string user = registry.install(R::kCurrentUser, 8, "user8");
        registry.install(R::kLocalMachine, 8, "machine8");
        const Found found = find(8, 9);
        EXPECT_EQ(found.version, 8);
        EXPECT_EQ(found.binFolder, subPath(user, "bin"));
    }
}

TEST(InstallLookupTest, NothingFoundLeavesOutputsUntouched)
{
    InstallRegistry registry;
    registry.install(R::kCurrentUser, 8, "user8");
    RegistryKey key;
    // 42 is a sentinel: the expectations below show that a miss never writes the version.
    int version = 42;
    EXPECT_EQ(tnx::findInstallKey(9, 12, key, version), tnx::kInstallKeyNotFound);
    EXPECT_FALSE(key.isOpen());
    EXPECT_EQ(version, 42);
    // An empty range finds nothing, even where the scan would.
    EXPECT_EQ(tnx::findInstallKey(9, 8, key, version), tnx::kInstallKeyNotFound);
    // Nor does an empty registry, or none at all.
    TestRegistry empty;
    // The range 1..20 includes the version 8 installed above, so this miss depends on the lookup
    // reading the empty TestRegistry declared just before.
    EXPECT_EQ(tnx::findInstallKey(1, 20, key, version), tnx::kInstallKeyNotFound);
    EXPECT_EQ(version, 42);
}

TEST(InstallLookupTest, VersionFromActivePath)
{
    // The cases fix the parsing. The match is case-sensitive ("zelvane 8" gives -1), and the last
    // occurrence counts (".../Zelvane 3/Zelvane 5/" gives 5). A bare name with no separator gives
    // -1, as does a name followed directly by a separator. A non-digit after the space gives 0,
    // not -1, and anything after the version's folder is ignored.
    struct Case {
        const wchar_t* path;
        int version;
    } const cases[] = {
        {L"C:\\Programs\\Tarnix\\Zelvane 8\\", 8},
        {L"C:\\Programs\\Tarnix\\Zelvane8", 8},
        {L"C:\\Programs\\Tarnix\\Zelvane\\", -1},
        {L"Zelvane 8", -1},
        {L"C:\\Programs\\Zelvane 8\\bin\\zelvane.exe", 8},
        {L"/opt/Zelvane 9/", 9},
        {L"/opt/Zelvane 3/Zelvane 5/", 5},
        {L"C:\\Programs\\zelvane 8\\", -1},
        {L"C:\\Programs\\Tarnix\\Zelvane x\\", 0},
        // The last slash lies before the word: the version runs to the end.
        {L"C:/Programs\\Zelvane 7\\bin", 7},
    };
    // The path is streamed into the failure message so that a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(tnx::versionFromActivePath(c.path), c.version) << platform::wideToUtf8(c.path);
}

TEST(InstallLookupTest, ActivePathComesFirstWithinTheRange)
{
    InstallRegistry registry;
    const std::string eight = registry.install(R::kCurrentUser, 8, "eight");
    const std::string nine = registry.install(R::kCurrentUser, 9, "nine");
    // The active path is written only under the current user's base key. It names version 8, which
    // is installed, while 9 is also installed.
    registry.text(R::kCurrentUser, kBase, "ZelvaneActivePath", "/opt/Tarnix/Zelvane 8/");
    // The active installation wins over the scan's higher version.
    Found found = find(8, 9);
    EXPECT_EQ(found.version, 8);
    EXPECT_EQ(found.binFolder, subPath(eight, "bin"));
    // Outside the range it does not count: the scan decides.
    found = find(9, 9);
    EXPECT_EQ(found.version, 9);
    EXPECT_EQ(found.binFolder, subPath(nine, "bin"));

    // The per-root helper sees the value under the current user only, so the local-machine call
    // misses.
    RegistryKey key;
    int version = 0;
    EXPECT_EQ(tnx::keyFromActivePath(RegistryRoot::CurrentUser, key, version), tnx::kInstallKeyFound);
    EXPECT_EQ(version, 8);
    EXPECT_EQ(tnx::keyFromActivePath(RegistryRoot::LocalMachine, key, version), tnx::kInstallKeyNotFound);
}

TEST(InstallLookupTest, VersionValueDecidesWhenTheActivePathIsOutOfRange)
{
    InstallRegistry registry;
    registry.install(R::kCurrentUser, 8, "eight");
    const std::string nine = registry.install(R::kCurrentUser, 9, "nine");
    registry.install(R::kCurrentUser, 10, "ten");
    // The active path names 10, outside 8..9, while the version value names 9, inside it. The
    // result is 9 even though 10 is installed and the scan alone would pick it.
    registry.text(R::kCurrentUser, kBase, "ZelvaneActivePath", "/opt/Tarnix/Zelvane 10/");
    registry.text(R::kCurrentUser, kBase, "ZelvaneVersion", "Zelvane 9");
    Found found = find(8, 9);
    EXPECT_EQ(found.version, 9);
    EXPECT_EQ(found.binFolder, subPath(nine, "bin"));
    // With only 8 accepted, neither A nor B counts and the scan finds 8.
    EXPECT_EQ(find(8, 8).version, 8);
}

TEST(InstallLookupTest, VersionValueOfZeroGivesNoKey)
{
    InstallRegistry registry;
    registry.install(R::kCurrentUser, 0, "zero");
    registry.text(R::kCurrentUser, kBase, "ZelvaneVersion", "Zelvane 0");
    RegistryKey key;
    // A -5 sentinel that must survive the miss, just as the closed key must.
    int version = -5;
    EXPECT_EQ(tnx::keyFromVersionValue(RegistryRoot::CurrentUser, key, version), tnx::kInstallKeyNotFound);
    EXPECT_FALSE(key.isOpen());
    EXPECT_EQ(version, -5);
    // The range 0..9 includes the installed "Zelvane 0" key, yet the full lookup also finds
    // nothing, so version 0 is rejected by the scan as well.
    EXPECT_EQ(find(0, 9).status, tnx::kInstallKeyNotFound);
}

TEST(InstallLookupTest, InvalidKeysAreSkippedByTheScan)
{
    InstallRegistry registry;
    const std::string eight = registry.install(R::kCurrentUser, 8, "eight");
    // 10: its executable is missing; 9: its resource folder is a file.
    const std::string ten = registry.install(R::kCurrentUser, 10, "ten");
    // Version 10 keeps its registry values but loses the executable they name.
    std::filesystem::remove(subPath(ten, "bin/zelvane"));
    const std::string nine = registry.install(R::kCurrentUser, 9, "nine");
    std::filesystem::remove_all(subPath(nine, "resources"));
    // The resource folder is replaced by a regular file with the same path.
    std::ofstream(subPath(nine, "resources")) << "not a folder";
    // 11: no resource folder value at all; 12: the executable names a folder.
    registry.text(R::kCurrentUser, kBase + "Zelvane 11", "BinName", subPath(eight, "bin/zelvane"));
    // Key 12 has both values, but its BinName points at a folder instead of a file.
    registry.text(R::kCurrentUser, kBase + "Zelvane 12", "BinName", subPath(eight, "bin"));
    registry.text(R::kCurrentUser, kBase + "Zelvane 12", "ResourceFolder", subPath(eight, "resources"));

    // The range 5..12 covers every key, and only 8 is valid, so the scan skips four higher
    // versions.
    const Found found = find(5, 12);
    EXPECT_EQ(found.version, 8);
    EXPECT_EQ(found.binFolder, subPath(eight, "bin"));
    RegistryKey key;
    // One key object is reused across iterations, so each rejection must also leave it closed.
    for (int version : {9, 10, 11, 12}) {
        EXPECT_EQ(
            tnx::validateInstallKey(wide(kBase + "Zelvane " + std::to_string(version)), RegistryRoot::CurrentUser, key),
            tnx::kInstallKeyNotFound)
            << version;
        EXPECT_FALSE(key.isOpen());
    }
}

TEST(InstallLookupTest, ValueReaders)
{
    InstallRegistry registry;
    // Installed only under the local machine: the readers reach that root when the current user
    // has nothing.
    const std::string home = registry.install(R::kLocalMachine, 7, "seven");
    int version = -1;
    EXPECT_EQ(tnx::readBinFolder(5, 20, version), wide(subPath(home, "bin")));
    EXPECT_EQ(version, 7);
    EXPECT_EQ(tnx::readBinName(5, 20), wide(subPath(home, "bin/zelvane")));
    EXPECT_EQ(tnx::readResourceFolder(5, 20), wide(subPath(home, "resources")));

    // With 7 outside 8..20, the readers return empty strings and leave the version as it was.
    version = -1;
    EXPECT_EQ(tnx::readBinFolder(8, 20, version), L"");
    EXPECT_EQ(version, -1);
    EXPECT_EQ(tnx::readResourceFolder(8, 20), L"");

    // Every read offers its whole buffer: a resource folder with a longer
    // name than the executable's is judged like any other.
    const std::string longer = subPath(home, "resources-of-the-installation-with-a-long-name");
    std::filesystem::create_directories(longer);
    // Key 9 gets no BinFolder, yet readResourceFolder(9, 9) returns its folder, so a BinFolder
    // value is not needed for the key to pass.
    registry.text(R::kCurrentUser, kBase + "Zelvane 9", "BinName", subPath(home, "bin/zelvane"));
    registry.text(R::kCurrentUser, kBase + "Zelvane 9", "ResourceFolder", longer);
    EXPECT_EQ(tnx::readResourceFolder(9, 9), wide(longer));
}

TEST(InstallLookupTest, TextValuesAreReadWithinTheirBufferAndAlwaysTerminated)
{
    InstallRegistry registry;
    const std::string home = registry.install(R::kCurrentUser, 9, "nine");
    const std::string key = kBase + "Zelvane 9";
    // Encodes ASCII text as little-endian UTF-16 in hex bytes, for binary values: "ab" terminated
    // gives "61 00 62 00 00 00".
    const auto utf16Hex = [](const std::string& text, bool terminated) {
        std::string hex;
        char byte[8];
        for (char c : text) {
            // Each entry such as "61 00 " takes six characters plus a NUL, which fits in byte[8].
            std::snprintf(byte, sizeof byte, "%02x 00 ", static_cast<unsigned char>(c));
            hex += byte;
        }
        return terminated ? hex + "00 00" : hex;
    };
    struct Case {
        const char* name;
        std::string type;
        std::string content;
        bool read;
        std::string expected;
    } const cases[] = {
        {"259 characters and terminator", "text", std::string(259, 'a'), true, std::string(259, 'a')},
        {"260 characters and terminator", "text", std::string(260, 'b'), false, ""},
        // No terminator: it must not be read past the value's end.
        {"258 unterminated", "binary", utf16Hex(std::string(258, 'c'), false), true, std::string(258, 'c')},
        {"259 unterminated", "binary", utf16Hex(std::string(259, 'c'), false), true, std::string(259, 'c')},
        {"260 unterminated fills the buffer", "binary", utf16Hex(std::string(260, 'd'), false), false, ""},
        {"ends at the first zero", "binary", utf16Hex("ab", true) + " 63 00 64 00", true, "ab"},
        {"odd byte count", "binary", "61 00 62", true, "a"},
        {"empty", "text", "", true, ""},
        {"beyond ASCII", "text", "/opt/Z\xC3\xA9lvane \xE4\xB8\xAD", true, "/opt/Z\xC3\xA9lvane \xE4\xB8\xAD"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("Value ") + c.name;
        // Every row writes a separately named value into the same key and then reopens it.
        registry.value(R::kCurrentUser, key, name, c.type, c.content);
        RegistryKey opened;
        ASSERT_EQ(opened.open(RegistryRoot::CurrentUser, wide(key)), platform::kRegistryOk);
        // The sentinel proves that a failed read leaves the output string as it was.
        std::wstring text = L"unchanged";
        EXPECT_EQ(tnx::readRegistryText(opened, wide(name), tnx::kPathTextBytes, text), c.read) << c.name;
        EXPECT_EQ(platform::wideToUtf8(text), c.read ? c.expected : "unchanged") << c.name;
    }
}

TEST(InstallLookupTest, LongBinFolderReadsAsEmpty)
{
    InstallRegistry registry;
    const std::string home = registry.install(R::kCurrentUser, 9, "nine");
    // Key 10 borrows version 9's valid executable and resources, so it validates and outranks 9.
    // Its BinFolder is one slash plus 259 characters, which is too long.
    registry.text(R::kCurrentUser, kBase + "Zelvane 10", "BinName", subPath(home, "bin/zelvane"));
    registry.text(R::kCurrentUser, kBase + "Zelvane 10", "ResourceFolder", subPath(home, "resources"));
    registry.text(R::kCurrentUser, kBase + "Zelvane 10", "BinFolder", "/" + std::string(259, 'x'));
    int version = 0;
    // The folder reads as empty, but the version is still set to 10: the key was found and only
    // its BinFolder read failed.
    EXPECT_EQ(tnx::readBinFolder(10, 10, version), L"");
    EXPECT_EQ(version, 10);
}

TEST(InstallLookupTest, ReadPortRangeStatuses)
{
    struct Case {
        const char* name;
        // Each value: {type, content}; an empty type leaves the value out.
        std::pair<std::string, std::string> first, last;
        int status;
        int firstPort, lastPort;
    } const cases[] = {
        {"numbers", {"number", "9000"}, {"number", "9010"}, 0, 9000, 9010},
        {"texts", {"text", "9000"}, {"text", "10010"}, 0, 9000, 10010},
        {"wcstol rules", {"text", "  +9000 x"}, {"text", "-12abc"}, 0, 9000, -12},
        {"no digits", {"text", "port"}, {"text", "99999999999"}, 0, 0, INT_MAX},
        {"first only", {"number", "9000"}, {"", ""}, -1, 9000, -7},
        {"number then text", {"number", "9000"}, {"text", "9010"}, -1, 9000, -7},
        {"text first only", {"text", "9000"}, {"", ""}, -1, 9000, -7},
        {"neither", {"", ""}, {"", ""}, -2, -7, -7},
        // "9" is four bytes as UTF-16 with its terminator; it is a text, never
        // the number 57.
        {"two-character text", {"text", "9"}, {"text", "9"}, 0, 9, 9},
        {"four raw bytes are no number", {"binary", "39 00 00 00"}, {"binary", "31 00 30 00"}, 0, 9, 10},
        {"number out of int range", {"number", "4294967295"}, {"number", "0x10000"}, 0, -1, 65536},
    };
    for (const Case& c : cases) {
        InstallRegistry registry;
        registry.install(R::kCurrentUser, 9, "nine");
        const std::string key = kBase + "Zelvane 9";
        if (!c.first.first.empty())
            registry.value(R::kCurrentUser, key, "LiveLinkPort", c.first.first, c.first.second);
        if (!c.last.first.empty())
            registry.value(R::kCurrentUser, key, "LiveLinkMaxPort", c.last.first, c.last.second);
        // -7 shows which outputs were written: on -1 the last port keeps -7, and on -2 both do.
        int first = -7, last = -7;
        EXPECT_EQ(tnx::readPortRange(5, 20, first, last), c.status) << c.name;
        EXPECT_EQ(first, c.firstPort) << c.name;
        EXPECT_EQ(last, c.lastPort) << c.name;
    }
    // A registry with no installation at all gives the separate no-install status, and both
    // outputs stay untouched.
    InstallRegistry empty;
    int first = -7, last = -7;
    EXPECT_EQ(tnx::readPortRange(5, 20, first, last), tnx::kPortRangeNoInstall);
    EXPECT_EQ(first, -7);
    EXPECT_EQ(last, -7);
}

TEST(InstallLookupTest, UsablePortRangeKeepsToValidPorts)
{
    struct Case {
        int first, last;
        bool usable;
        int low, high;
    } const cases[] = {
        {9000, 9002, true, 9000, 9002},
        {9000, 9000, true, 9000, 9000},
        {0, 3, true, 1, 3},
        {65530, 70000, true, 65530, 65535},
        {INT_MIN, INT_MAX, true, 1, 65535},
        {9002, 9000, false, -1, -1},
        {-5, -1, false, -1, -1},
        {70000, INT_MAX, false, -1, -1},
        {9000, -1, false, -1, -1},
    };
    for (const Case& c : cases) {
        int low = -1, high = -1;
        EXPECT_EQ(tnx::usablePortRange(c.first, c.last, low, high), c.usable) << c.first << ".." << c.last;
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
    // The loop it enables ends at the top port without overflowing.
    int low = 0, high = 0;
    // high is clamped to 65535, so port <= high turns false after 65535. With INT_MAX kept, ++port
    // would overflow instead.
    ASSERT_TRUE(tnx::usablePortRange(65534, INT_MAX, low, high));
    int count = 0;
    for (int port = low; port <= high; ++port)
        ++count;
    // Two ports are counted: 65534 and 65535.
    EXPECT_EQ(count, 2);
}

TEST(InstallLookupTest, LaunchRendererStartsTheAbsoluteExecutable)
{
    InstallRegistry registry;
    const std::string home = registry.install(R::kCurrentUser, 9, "nine");
    const std::string marker = subPath(registry.dir(), "started");
#ifdef _WIN32
    // The probe program records its process id in ZV_PROBE_MARKER's file.
    platform::setEnvironmentValue("ZV_PROBE_MARKER", marker);
#else
    // The script records its process id; it runs in the caller's environment.
    InstallRegistry::writeScript(subPath(home, "bin/zelvane"), "echo $$ > \"$ZV_LAUNCH_MARKER.tmp\"\n"
                                                               "mv \"$ZV_LAUNCH_MARKER.tmp\" \"$ZV_LAUNCH_MARKER\"\n");
    // Set before the launch so that the started script inherits it.
    platform::setEnvironmentValue("ZV_LAUNCH_MARKER", marker);
#endif
    // Only version 9 is installed, so the range 8..9 launches it.
    EXPECT_TRUE(tnx::launchRenderer(8, 9));
    // Polled because the launch may return before the child has written anything. The script
    // writes to a .tmp file and then renames it, so the marker is complete once it is readable.
    ASSERT_TRUE(eventually([&] { return platform::isReadableFile(marker); }));
    int pid = 0;
#ifdef _WIN32
    std::ifstream in(marker);
    // The probe's file holds lines, and the process id follows the "pid=" prefix; rfind(..., 0) ==
    // 0 is a prefix test.
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("pid=", 0) == 0)
            pid = std::stoi(line.substr(4));
    }
    platform::unsetEnvironmentValue("ZV_PROBE_MARKER");
#else
    std::ifstream(marker) >> pid;
    platform::unsetEnvironmentValue("ZV_LAUNCH_MARKER");
#endif
    ASSERT_GT(pid, 0);
    // Ended and reaped: no zombie stays behind.
    EXPECT_TRUE(eventually([&] { return processGone(pid); }));

    // No installation in the range: nothing is started.
    EXPECT_FALSE(tnx::launchRenderer(10, 20));
}

TEST(InstallLookupTest, LaunchRendererRefusesWhatItCannotStartSafely)
{
    InstallRegistry registry;
    const std::string marker = subPath(registry.dir(), "started");
    // The planted script touches the marker if it is ever run, so the marker's absence later shows
    // that neither refused launch ran it.
    const std::string script = subPath(registry.dir(), "planted");
    InstallRegistry::writeScript(script, "touch \"" + marker + "\"\n");
#ifdef _WIN32
    platform::setEnvironmentValue("ZV_PROBE_MARKER", marker);
#endif

    // A relative "BinName" naming the script from the current folder is
    // valid for the lookup, but is not started.
#ifdef _WIN32
    // The temporary folder may lie on another drive: work from inside it.
    const std::filesystem::path previous = std::filesystem::current_path();
    // Moving into the temporary folder makes the bare name "planted" resolve to the script.
    std::filesystem::current_path(std::filesystem::u8path(registry.dir()));
    const std::string relativeName = "planted";
#else
    // The path from the current folder to the script, so that it resolves only relative to the
    // working directory.
    const std::string relativeName = std::filesystem::relative(script, std::filesystem::current_path()).string();
#endif
    ASSERT_FALSE(relativeName.empty());
    ASSERT_NE(relativeName[0], '/');
    registry.install(R::kCurrentUser, 9, "nine", relativeName);
    // The lookup accepts the relative name as it stands; only the launch turns it down.
    EXPECT_EQ(tnx::readBinName(9, 9), wide(relativeName));
    EXPECT_FALSE(tnx::launchRenderer(9, 9));
#ifdef _WIN32
    std::filesystem::current_path(previous);
#endif

    // A file that is not executable does not start.
    const std::string plain = registry.install(R::kCurrentUser, 8, "plain");
#ifdef _WIN32
    std::ofstream(subPath(plain, "bin/zelvane"), std::ios::trunc) << "not a program";
#else
    // Mode 0644 clears every execute bit, so the file exists but cannot be run.
    chmod((subPath(plain, "bin/zelvane")).c_str(), 0644);
#endif
    EXPECT_FALSE(tnx::launchRenderer(8, 8));

    // Gives any process that was wrongly started time to create the marker before its absence is
    // checked.
    platform::sleepMs(200);
    EXPECT_FALSE(std::filesystem::exists(marker));
#ifdef _WIN32
    // Unset before the last launch so that the probe which really starts writes no marker.
    platform::unsetEnvironmentValue("ZV_PROBE_MARKER");
    // The installation's own absolute program starts.
    registry.install(R::kCurrentUser, 7, "system");
#else
    // /bin/true is absolute and starts.
    registry.install(R::kCurrentUser, 7, "system", "/bin/true");
#endif
    // Version 7 alone matches, so this launch uses the absolute executable written just above.
    EXPECT_TRUE(tnx::launchRenderer(7, 7));
}

TEST(InstallLookupTest, FileHelpers)
{
    InstallRegistry registry;
    const std::string file = subPath(registry.dir(), "five");
    std::ofstream(file) << "12345";
    // A missing file reports size 0, not an error.
    EXPECT_EQ(tnx::fileSize(wide(file)), 5u);
    EXPECT_EQ(tnx::fileSize(wide(subPath(registry.dir(), "missing"))), 0u);
    EXPECT_TRUE(tnx::fileExists(wide(file)));
    // fileExists is false for a folder, and isDirectory is false for a file.
    EXPECT_FALSE(tnx::fileExists(wide(registry.dir())));
    EXPECT_TRUE(tnx::isDirectory(wide(registry.dir())));
    EXPECT_FALSE(tnx::isDirectory(wide(file)));
#ifdef _WIN32
    EXPECT_EQ(tnx::joinPath(L"folder\\", L"sceneapi.log"), L"folder\\\\sceneapi.log");
#else
    // joinPath adds its separator even when the folder already ends in one, so the separator is
    // doubled.
    EXPECT_EQ(tnx::joinPath(L"folder/", L"sceneapi.log"), L"folder//sceneapi.log");
#endif
    EXPECT_EQ(tnx::intToWideString(-42), L"-42");
    EXPECT_EQ(tnx::RegistryBaseKey, L"SOFTWARE\\Tarnix\\");
    // 16 characters: "SOFTWARE", "Tarnix" and two backslashes.
    EXPECT_EQ(tnx::RegistryBaseKey.size(), 16u);
}

}  // namespace
