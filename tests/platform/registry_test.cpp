/*
 * Tests platform::RegistryKey against a registry that TestRegistry builds from XML: each <root>
 * names a hive, each <key> a backslash path, and each <value> a name, a type and text. Opening
 * resolves the root and the path without regard to case. queryValue copies a value's bytes in the
 * form Windows stores them and reports its type. Malformed values are dropped instead of failing
 * the open. Off Windows, the XML file named by platform::kRegistryFileVariable is the registry and
 * is read when a key is opened. The fixture keeps one TestRegistry and one TempDir for each test.
 */
#include "platform/registry.h"

#include "platform/environment.h"
#include "platform/text.h"
#include "temp_dir.h"
#include "test_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

// A registry of the test's own for the test's length.
class RegistryTest : public ::testing::Test {
protected:
    void writeRegistry(const std::string& xml) { registry_.write(xml); }

    // The value's raw bytes, read with a buffer of bufferSize bytes.
    static std::vector<unsigned char> query(const RegistryKey& key, const wchar_t* name, long& status, uint32_t& type,
                                            uint32_t bufferSize = 256)
    {
        // The buffer is cut to the size reported on success and emptied on failure, so a failed
        // query compares equal to an empty vector.
        std::vector<unsigned char> buffer(bufferSize, 0xEE);
        uint32_t size = bufferSize;
        type = 0;
        // size goes in as the buffer's capacity and comes back as the bytes written or needed.
        status = key.queryValue(name, &type, buffer.data(), size);
        buffer.resize(status == platform::kRegistryOk ? size : 0);
        return buffer;
    }

    // Moves `key`, open on a key holding "Port", into a new key and closes
    // that: the value reads through the new key only, and after the close
    // through neither.
    static void expectMovesAndCloses(RegistryKey& key)
    {
        RegistryKey moved(std::move(key));
        // A moved-from key reports closed, and queries through it fail instead of reaching the
        // moved key.
        EXPECT_FALSE(key.isOpen());
        EXPECT_TRUE(moved.isOpen());
        long status = -1;
        uint32_t type = 0;
        query(moved, L"Port", status, type);
        EXPECT_EQ(status, platform::kRegistryOk);
        query(key, L"Port", status, type);
        EXPECT_NE(status, platform::kRegistryOk);
        moved.close();
        EXPECT_FALSE(moved.isOpen());
        query(moved, L"Port", status, type);
        EXPECT_NE(status, platform::kRegistryOk);
    }

    TestRegistry registry_;
    TempDir dir_;
};

// Worked values: Port 9000 is 0x2328, stored little-endian as 28 23 00 00; Negative -2 wraps to
// 0xFFFFFFFE; Raw reads hex digits in pairs, ignoring spaces and case; BadBinary has an odd digit
// count; TooBig is 2^32 and needs 33 bits; Accent has no type and is text; the unnamed value is
// the key's default, read as "".
const char* const kSample = R"(<registry>
  <root name="HKEY_CURRENT_USER">
    <key path="SOFTWARE\Tarnix\Zelvane 9">
      <value name="BinName" type="text">/opt/z9/zelvane</value>
      <value name="Port" type="number">9000</value>
      <value name="Big" type="number">0xFFFFFFFF</value>
      <value name="Negative" type="number">-2</value>
      <value name="Raw" type="binary">39 00 0a0B</value>
      <value name="Accent">Z&#xE9;&#x4E2D;</value>
      <value name="Empty" type="text"></value>
      <value name="Twice" type="text">first</value>
      <value name="twice" type="text">second</value>
      <value name="BadNumber" type="number">12abc</value>
      <value name="TooBig" type="number">4294967296</value>
      <value name="BadBinary" type="binary">3</value>
      <value name="Unknown" type="multi">x</value>
      <value type="text">default</value>
    </key>
  </root>
  <root name="HKEY_LOCAL_MACHINE">
    <key path="SOFTWARE\Tarnix\Zelvane 8">
      <value name="BinName" type="text">/opt/z8/zelvane</value>
    </key>
  </root>
</registry>
)";

TEST_F(RegistryTest, ValuesComeBackInTheirRegistryForm)
{
    writeRegistry(kSample);
    RegistryKey key;
    ASSERT_EQ(key.open(RegistryRoot::CurrentUser, L"SOFTWARE\\Tarnix\\Zelvane 9"), platform::kRegistryOk);
    ASSERT_TRUE(key.isOpen());
    struct Case {
        const wchar_t* name;
        uint32_t type;
        std::vector<unsigned char> bytes;
    } const cases[] = {
        // Texts are UTF-16 with their terminator, as RegSetValueExW stores them.
        {L"BinName", platform::kRegistryText, {'/', 0, 'o', 0, 'p', 0, 't', 0, '/', 0, 'z', 0, '9', 0, '/', 0,
                                               'z', 0, 'e', 0, 'l', 0, 'v', 0, 'a', 0, 'n', 0, 'e', 0, 0,   0}},
        {L"Port", platform::kRegistryNumber, {0x28, 0x23, 0, 0}},
        {L"Big", platform::kRegistryNumber, {0xFF, 0xFF, 0xFF, 0xFF}},
        {L"Negative", platform::kRegistryNumber, {0xFE, 0xFF, 0xFF, 0xFF}},
        {L"Raw", platform::kRegistryBinary, {0x39, 0x00, 0x0A, 0x0B}},
        {L"Accent", platform::kRegistryText, {'Z', 0, 0xE9, 0, 0x2D, 0x4E, 0, 0}},
        {L"Empty", platform::kRegistryText, {0, 0}},
        // Names are compared without regard to case; the first one counts.
        {L"TWICE", platform::kRegistryText, {'f', 0, 'i', 0, 'r', 0, 's', 0, 't', 0, 0, 0}},
        {L"", platform::kRegistryText, {'d', 0, 'e', 0, 'f', 0, 'a', 0, 'u', 0, 'l', 0, 't', 0, 0, 0}},
    };
    for (const Case& c : cases) {
        long status = -1;
        uint32_t type = 0;
        // query hands back only the bytes written, so each case compares the exact stored form.
        EXPECT_EQ(query(key, c.name, status, type), c.bytes) << platform::wideToUtf8(c.name);
        EXPECT_EQ(status, platform::kRegistryOk);
        EXPECT_EQ(type, c.type) << platform::wideToUtf8(c.name);
    }
    // Malformed or unknown values are left out.
    for (const wchar_t* name : {L"BadNumber", L"TooBig", L"BadBinary", L"Unknown", L"Missing"}) {
        long status = -1;
        uint32_t type = 0;
        query(key, name, status, type);
        // A dropped value reports the same status as a name that was never listed.
        EXPECT_EQ(status, platform::kRegistryNotFound) << platform::wideToUtf8(name);
    }
}

TEST_F(RegistryTest, ValueThatDoesNotFitReportsTheSizeItNeeds)
{
    writeRegistry(kSample);
    RegistryKey key;
    ASSERT_EQ(key.open(RegistryRoot::CurrentUser, L"SOFTWARE\\Tarnix\\Zelvane 9"), platform::kRegistryOk);
    unsigned char buffer[32];
    // "/opt/z9/zelvane" and its terminator: 32 bytes fit exactly, 31 do not.
    uint32_t size = 32;
    // The type pointer may be null when only the bytes are wanted.
    EXPECT_EQ(key.queryValue(L"BinName", nullptr, buffer, size), platform::kRegistryOk);
    EXPECT_EQ(size, 32u);
    size = 31;
    // A buffer one byte short fails with MoreData and writes back the 32 bytes needed, so a caller
    // can retry with that size.
    EXPECT_EQ(key.queryValue(L"BinName", nullptr, buffer, size), platform::kRegistryMoreData);
    EXPECT_EQ(size, 32u);
    // A number asked for with fewer than four bytes.
    size = 2;
    uint32_t type = 0;
    // The type is reported even when the bytes do not fit.
    EXPECT_EQ(key.queryValue(L"Port", &type, buffer, size), platform::kRegistryMoreData);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(type, platform::kRegistryNumber);
}

TEST_F(RegistryTest, KeysByRootPathAndCase)
{
    writeRegistry(kSample);
    struct Case {
        RegistryRoot root;
        const wchar_t* path;
        long status;
    } const cases[] = {
        {RegistryRoot::CurrentUser, L"software\\tarnix\\zelvane 9", platform::kRegistryOk},
        {RegistryRoot::CurrentUser, L"SOFTWARE\\Tarnix\\", platform::kRegistryOk},
        {RegistryRoot::CurrentUser, L"SOFTWARE", platform::kRegistryOk},
        {RegistryRoot::CurrentUser, L"", platform::kRegistryOk},
        {RegistryRoot::CurrentUser, L"SOFTWARE\\Tarnix\\Zelvane 8", platform::kRegistryNotFound},
        {RegistryRoot::CurrentUser, L"SOFTWARE\\Tarnix\\Zelvane", platform::kRegistryNotFound},
        {RegistryRoot::CurrentUser, L"SOFTWARE\\Tarnix\\Zelvane 9\\Sub", platform::kRegistryNotFound},
        {RegistryRoot::LocalMachine, L"SOFTWARE\\Tarnix\\Zelvane 8", platform::kRegistryOk},
        {RegistryRoot::LocalMachine, L"SOFTWARE\\Tarnix\\Zelvane 9", platform::kRegistryNotFound},
    };
    // Paths match without regard to case, a trailing backslash is allowed, and every leading part
    // of a listed path opens, including "". A partial component ("Zelvane" for "Zelvane 9"), a
    // deeper path and the other root's key do not open.
    for (const Case& c : cases) {
        RegistryKey key;
        EXPECT_EQ(key.open(c.root, c.path), c.status) << platform::wideToUtf8(c.path);
        // isOpen is true exactly when open returned kRegistryOk.
        EXPECT_EQ(key.isOpen(), c.status == platform::kRegistryOk);
    }
    // A key above the listed one exists but holds no values.
    RegistryKey base;
    ASSERT_EQ(base.open(RegistryRoot::CurrentUser, L"SOFTWARE\\Tarnix\\"), platform::kRegistryOk);
    long status = -1;
    uint32_t type = 0;
    query(base, L"BinName", status, type);
    EXPECT_EQ(status, platform::kRegistryNotFound);
}

#ifdef _WIN32
TEST_F(RegistryTest, OpenKeyMovesAndCloses)
{
    writeRegistry(kSample);
    RegistryKey key;
    ASSERT_EQ(key.open(RegistryRoot::CurrentUser, L"SOFTWARE\\Tarnix\\Zelvane 9"), platform::kRegistryOk);
    expectMovesAndCloses(key);
}
#else
// The registry file's own rules: where the file comes from, and that an open
// key keeps what the file said when it was opened.
TEST_F(RegistryTest, NoVariableNoFileOrBrokenFileIsAnEmptyRegistry)
{
    RegistryKey key;
    // With no variable set, every path below a root is missing.
    platform::unsetEnvironmentValue(platform::kRegistryFileVariable);
    EXPECT_EQ(key.open(RegistryRoot::CurrentUser, L"SOFTWARE"), platform::kRegistryNotFound);
    platform::setEnvironmentValue(platform::kRegistryFileVariable, dir_.path() + "/missing.xml");
    EXPECT_EQ(key.open(RegistryRoot::CurrentUser, L"SOFTWARE"), platform::kRegistryNotFound);
    // A truncated document and one whose top element is not <registry> both read as an empty
    // registry.
    writeRegistry("<registry><root name=\"HKEY_CURRENT_USER\"><key path=\"SOFTWARE\">");
    EXPECT_EQ(key.open(RegistryRoot::CurrentUser, L"SOFTWARE"), platform::kRegistryNotFound);
    writeRegistry("<other><root name=\"HKEY_CURRENT_USER\"><key path=\"SOFTWARE\"/></root></other>");
    // The same key object is reused for each open, and each failed open leaves it closed.
    EXPECT_EQ(key.open(RegistryRoot::CurrentUser, L"SOFTWARE"), platform::kRegistryNotFound);
    // The roots themselves are always there.
    EXPECT_EQ(key.open(RegistryRoot::LocalMachine, L""), platform::kRegistryOk);
}

TEST_F(RegistryTest, OpenKeyKeepsWhatItSawAndMovesAndCloses)
{
    writeRegistry(kSample);
    RegistryKey key;
    ASSERT_EQ(key.open(RegistryRoot::CurrentUser, L"SOFTWARE\\Tarnix\\Zelvane 9"), platform::kRegistryOk);
    // The file changes: the open key keeps its values, a new open sees the change.
    writeRegistry("<registry/>");
    long status = -1;
    uint32_t type = 0;
    // Still found: the open key holds the values read at open time.
    query(key, L"Port", status, type);
    EXPECT_EQ(status, platform::kRegistryOk);
    RegistryKey again;
    EXPECT_EQ(again.open(RegistryRoot::CurrentUser, L"SOFTWARE\\Tarnix\\Zelvane 9"), platform::kRegistryNotFound);

    // Moving and closing work the same for a key that holds such a snapshot.
    expectMovesAndCloses(key);
}

#endif

}  // namespace
