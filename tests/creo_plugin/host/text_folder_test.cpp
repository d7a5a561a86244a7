// The text folder the host reads for the plug-in: a text for every message
// key, texts that fit the host's message line, and icons that are PNG images.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "message_catalog.h"

namespace fs = std::filesystem;

namespace {

// The text folder in the source tree, found through the ZV_SOURCE_ROOT definition.
std::string textFolder() { return std::string(ZV_SOURCE_ROOT) + "/text"; }

// Read in binary so that PNG bytes and line ends arrive unchanged. A file that cannot be opened
// gives an empty string, which the PNG size check then rejects.
std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Each byte is cast to unsigned char before shifting, so bytes of 0x80 and above are not
// sign-extended; the bytes 00 00 00 20 read as 32. The caller must keep at + 4 within the string.
unsigned readBigEndian(const std::string& bytes, std::size_t at)
{
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
}

// The CRC-32 of PNG chunks (reflected polynomial 0xEDB88320).
unsigned crc32Of(const std::string& bytes)
{
    // Starts from all ones and inverts at the end, as CRC-32 requires.
    unsigned crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is xored in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

TEST(TextFolder, TheMessageFileHoldsEveryKeyThePluginUses)
{
    sim::MessageFile messages;
    std::string error;
    // A file that fails to load stops the test and prints load's error.
    ASSERT_TRUE(messages.load(textFolder() + "/zelvane_plugin_msg.txt", error)) << error;

    // The dialogs' and commands' keys, and every key literal in the plug-in's sources.
    std::set<std::string> keys = {
        "zelvanePluginSettings",
        "zelvanePluginSettingsHelp",
        "zelvanePluginRender",
        "zelvanePluginRenderHelp",
        "zelvanePluginExport",
        "zelvanePluginExportHelp",
        "zelvanePluginUpdate",
        "zelvanePluginUpdateHelp",
        "zelvanePluginSettingsAutomatic",
        "zelvanePluginSettingsAutomaticHelp",
        "zelvanePluginSettingsManual",
        "zelvanePluginSettingsManualHelp",
        "zelvanePluginExportFinishedLabel",
        "zelvanePluginExportFailedLabel",
        "zelvanePluginOK",
        "zelvanePluginOk",
        "zelvanePluginCancel",
        "zelvanePluginBrowse",
        "zelvanePluginSettingsLabelTess",
        "zelvanePluginSettingsTessHelp",
        "zelvanePluginSettingsLabelMaterials",
        "zelvanePluginSettingsSeparateMaterialsLabel",
        "zelvanePluginSettingsSeparateMaterialsHelp",
        "zelvanePluginSettingsUseAssemblyAssignmentsLabel",
        "zelvanePluginSettingsNURBSLabel",
        "zelvanePluginSettingsNURBSHelp",
        "zelvanePluginSettingsAxisLabel",
        "zelvanePluginSettingsAxisHelp",
        "zelvanePluginSettingsSelectionLabel",
        "zelvanePluginSettingsSelectionHelp",
        "zelvanePluginPromptForMechanismLabel",
        "zelvanePluginPromptForMechanismCheck",
        "zelvanePluginPromptForMechanismHelp",
        "zelvanePluginPromptForMechanismHelp2",
        "zelvanePluginSettingsUpdateHelp",
        "zelvanePluginSettingsExportHelp",
        "zelvanePluginSettingsOkHelp",
        "zelvanePluginSettingsCancelHelp",
        "zelvanePluginAnimationLabel",
        "zelvanePluginAnimationExportHelp",
        // The commands' description keys hold blanks.
        "Zelvane Plugin Settings",
        "Zelvane Plugin Render",
        "Zelvane Plugin Export",
        "Zelvane Plugin Update",
    };
    // Group 1 is the key without its quotes; the second form catches the command description keys,
    // which hold blanks.
    std::regex literal("\"(zelvanePlugin[A-Za-z0-9]+|Zelvane Plugin [A-Za-z]+)\"");
    // directory_iterator does not descend into subfolders, so only .cpp files directly in
    // src/creo_plugin are scanned, and headers and subfolders are not.
    for (const auto& entry : fs::directory_iterator(std::string(ZV_SOURCE_ROOT) + "/src/creo_plugin")) {
        if (entry.path().extension() != ".cpp")
            continue;
        std::string source = readFile(entry.path());
        // Keys already in the set collapse, so each one is checked once.
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
            keys.insert((*it)[1].str());
    }
    for (const std::string& key : keys) {
        const std::wstring* text = messages.text(key);
        ASSERT_NE(text, nullptr) << key;
        EXPECT_FALSE(text->empty()) << key;
        // Under 81 means at most 80 characters per text.
        EXPECT_LT(text->size(), 81u) << key << " does not fit a message line";
    }
    // The mechanism check button's help joins two texts in 127 characters.
    EXPECT_LT(messages.text("zelvanePluginPromptForMechanismHelp")->size() +
                  messages.text("zelvanePluginPromptForMechanismHelp2")->size(),
              128u);
}

TEST(TextFolder, TheIconsAreReadablePngImages)
{
    for (const char* name : {"zv_settings.png", "zv_render.png", "zv_export.png", "zv_update.png",
                             "zv_update_checked.png", "zv_update_unchecked.png", "checked.png", "unchecked.png"}) {
        SCOPED_TRACE(name);
        std::string png = readFile(textFolder() + "/" + name);
        // The 8-byte signature plus the 25-byte IHDR chunk (12 bytes of framing and 13 of data) is
        // the least a PNG holds.
        ASSERT_GT(png.size(), 8u + 25u);
        ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        // Every chunk's CRC holds, the header says 32x32 RGBA and the last chunk is IEND.
        std::size_t at = 8;
        std::string last;
        // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so it takes 12
        // bytes beyond its length.
        while (at + 12 <= png.size()) {
            unsigned length = readBigEndian(png, at);
            // Checked before the data and the CRC are read, so a bad length cannot read past the
            // file.
            ASSERT_LE(at + 12 + length, png.size());
            // The CRC covers the type and the data, not the length.
            std::string kindAndData = png.substr(at + 4, 4 + length);
            EXPECT_EQ(crc32Of(kindAndData), readBigEndian(png, at + 8 + length));
            last = kindAndData.substr(0, 4);
            // IHDR data begins at at + 8 with the width, then the height at at + 12, then bit
            // depth and colour type at at + 16 and at + 17.
            if (last == "IHDR") {
                EXPECT_EQ(readBigEndian(png, at + 8), 32u);
                EXPECT_EQ(readBigEndian(png, at + 12), 32u);
                EXPECT_EQ(png[at + 16], 8);  // bit depth
                EXPECT_EQ(png[at + 17], 6);  // RGBA
            }
            at += 12 + length;
        }
        // The chunks must end exactly at the file's end, with no stray bytes after the last one.
        EXPECT_EQ(at, png.size());
        EXPECT_EQ(last, "IEND");
    }
}

TEST(TextFolder, MalformedMessageFilesAreRefusedWithTheLine)
{
    struct Case {
        const char* content;
        const char* error;
    } cases[] = {
        {"# texts\nkeyA\nText A\n\n key B\nText B\n", "line 5: a key neither starts nor ends with a blank"},
        {"keyA\t\nText A\n", "line 1: a key neither starts nor ends with a blank"},
        {"keyA\nText A\nkeyB\n", "line 3: key keyB has no text"},
        {"keyA\nText A\nkeyA\nAgain\n", "line 3: key keyA appears twice"},
    };
    for (const Case& c : cases) {
        sim::MessageFile file;
        std::string error;
        EXPECT_FALSE(file.parse(c.content, error));
        EXPECT_EQ(error, c.error);
    }
    sim::MessageFile file;
    std::string error;
    // CRLF line ends are accepted, and the line after a key is always its text. A line starting
    // with # is kept as text there, and an empty line gives an empty text, unlike a key at the end
    // of the file.
    ASSERT_TRUE(file.parse("keyA\r\n# not a comment but the text\r\n\r\nkeyB\r\n\r\nkey  C\r\nText C\r\n", error))
        << error;
    EXPECT_EQ(*file.text("keyA"), L"# not a comment but the text");
    EXPECT_EQ(*file.text("keyB"), L"");
    EXPECT_EQ(*file.text("key  C"), L"Text C");  // blanks inside a key belong to it
    // Keys match exactly, so one blank in place of two finds nothing.
    EXPECT_EQ(file.text("key C"), nullptr);
}
