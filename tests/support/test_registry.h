// The registry a test reads through platform::RegistryKey, described in the
// registry file's XML form (platform/registry.h). Empty until write().
//
// POSIX: the XML goes into a file in a temporary folder of the object's own,
// and ZELVANE_REGISTRY names it while the object lives (the value it had
// before comes back afterwards).
//
// Windows: the keys and values go into the real registry, under a key of the
// object's own (HKEY_CURRENT_USER\Software\ZelvaneTests\<unique name>), and
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE are redirected there for this
// process (RegOverridePredefKey) while the object lives; the key is deleted
// afterwards. Objects may nest: the latest one counts until it ends.
#pragma once

#include "platform/environment.h"
#include "platform/registry.h"
#include "platform/registry_file.h"
#include "platform/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/text.h"
#endif

class TestRegistry {
public:
    TestRegistry()
    {
#ifdef _WIN32
        static unsigned counter = 0;
        name_ =
            L"Software\\ZelvaneTests\\" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(counter++);
        previous_ = active();
        redirect(nullptr);
        EXPECT_EQ(
            RegCreateKeyExW(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &base_, nullptr),
            ERROR_SUCCESS);
        active() = this;
        write(std::string());
#else
        folder_ = platform::makeTemporaryFolder("zv_registry_");
        EXPECT_FALSE(folder_.empty());
        file_ = folder_ + "/registry.xml";
        hadPrevious_ = platform::environmentValue(platform::kRegistryFileVariable, previous_);
        platform::unsetEnvironmentValue(platform::kRegistryFileVariable);
#endif
    }

    ~TestRegistry()
    {
#ifdef _WIN32
        redirect(nullptr);
        closeRoots();
        if (base_)
            RegCloseKey(base_);
        RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, name_.c_str());
        if (active() == this)
            active() = previous_;
        redirect(active());
#else
        if (hadPrevious_)
            platform::setEnvironmentValue(platform::kRegistryFileVariable, previous_);
        else
            platform::unsetEnvironmentValue(platform::kRegistryFileVariable);
        platform::removeFolderTree(folder_);
#endif
    }

    TestRegistry(const TestRegistry&) = delete;
    TestRegistry& operator=(const TestRegistry&) = delete;

    // Replaces the whole registry with what xml lists. Text that is not a
    // registry leaves the registry empty, as a broken registry file does.
    void write(const std::string& xml)
    {
#ifdef _WIN32
        redirect(nullptr);
        closeRoots();
        RegDeleteTreeW(base_, nullptr);
        ASSERT_EQ(RegCreateKeyExW(base_, L"HKEY_CURRENT_USER", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &currentUser_,
                                  nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegCreateKeyExW(base_, L"HKEY_LOCAL_MACHINE", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &localMachine_,
                                  nullptr),
                  ERROR_SUCCESS);
        std::vector<platform::RegistryFileKey> keys;
        if (platform::parseRegistryText(xml, keys)) {
            for (const platform::RegistryFileKey& key : keys)
                writeKey(key);
        }
        redirect(active());
#else
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << xml;
        platform::setEnvironmentValue(platform::kRegistryFileVariable, file_);
#endif
    }

    // Back to an empty registry.
    void clear()
    {
#ifdef _WIN32
        write(std::string());
#else
        platform::unsetEnvironmentValue(platform::kRegistryFileVariable);
#endif
    }

private:
#ifdef _WIN32
    static TestRegistry*& active()
    {
        static TestRegistry* current = nullptr;
        return current;
    }

    // Points the two roots at registry's keys; null: the real roots.
    static void redirect(const TestRegistry* registry)
    {
        EXPECT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, registry ? registry->currentUser_ : nullptr), ERROR_SUCCESS);
        EXPECT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, registry ? registry->localMachine_ : nullptr),
                  ERROR_SUCCESS);
    }

    void closeRoots()
    {
        if (currentUser_)
            RegCloseKey(currentUser_);
        if (localMachine_)
            RegCloseKey(localMachine_);
        currentUser_ = localMachine_ = nullptr;
    }

    // Creates the key; its values in order, the first of a name counting.
    void writeKey(const platform::RegistryFileKey& key)
    {
        std::wstring path;
        for (const std::wstring& part : splitPath(platform::utf8ToWide(key.path)))
            path += (path.empty() ? L"" : L"\\") + part;
        HKEY root = key.root == platform::RegistryRoot::CurrentUser ? currentUser_ : localMachine_;
        HKEY created = nullptr;
        if (path.empty()) {
            RegOpenKeyExW(root, nullptr, 0, KEY_ALL_ACCESS, &created);
        } else {
            ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
                      ERROR_SUCCESS)
                << key.path;
        }
        if (!created)
            return;
        for (const platform::RegistryFileValue& value : key.values) {
            const std::wstring name = platform::utf8ToWide(value.name);
            if (RegQueryValueExW(created, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
                continue;
            EXPECT_EQ(RegSetValueExW(created, name.c_str(), 0, value.type,
                                     value.data.empty() ? nullptr : value.data.data(),
                                     static_cast<DWORD>(value.data.size())),
                      ERROR_SUCCESS)
                << value.name;
        }
        RegCloseKey(created);
    }

    // A key path's components; doubled or trailing backslashes do not count.
    static std::vector<std::wstring> splitPath(const std::wstring& path)
    {
        std::vector<std::wstring> parts;
        std::wstring part;
        for (wchar_t c : path) {
            if (c != L'\\') {
                part += c;
            } else if (!part.empty()) {
                parts.push_back(part);
                part.clear();
            }
        }
        if (!part.empty())
            parts.push_back(part);
        return parts;
    }

    std::wstring name_;
    TestRegistry* previous_ = nullptr;
    HKEY base_ = nullptr;
    HKEY currentUser_ = nullptr;
    HKEY localMachine_ = nullptr;
#else
    std::string folder_;
    std::string file_;
    std::string previous_;
    bool hadPrevious_ = false;
#endif
};
