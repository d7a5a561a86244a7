// The live-library loader: which files it tries and in what order, what it
// logs, and how long the loaded library lives. The library loaded here is the
// scripted one of fake_live_library.h, copied under the names under test.
#include "live_library_loader.h"

#include "fake_live_library.h"
#include "live_link_test_support.h"

#include "native_path.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#ifndef FAKE_LIVE_LIBRARY_PATH
#error "FAKE_LIVE_LIBRARY_PATH must name the scripted live library"
#endif
#ifndef NO_ENTRY_LIBRARY_PATH
#error "NO_ENTRY_LIBRARY_PATH must name a library without the entry"
#endif

namespace {

using livetest::Installation;
using livetest::ScopedEnv;
using livetest::ScopedRegistry;
using livetest::TempFolder;

// The loaded library is kept between calls, as the reuse test shows, so SetUp and TearDown unload
// it and close the log to keep each test apart. Every test gets its own temporary folder with
// resources, bin and an executable file that is never run.
class LiveLibraryLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unloadLiveLibrary();
        livetest::closeLog();
        resources = tmp.makeFolder("resources");
        bin = tmp.makeFolder("bin");
        livetest::writeFile(tmp / "zelvane", "not run here");
    }
    void TearDown() override
    {
        unloadLiveLibrary();
        livetest::closeLog();
    }

    // binFolder is passed through unchanged so that tests can give a relative or an empty folder.
    Installation installation(int version, const std::string& binFolder) const
    {
        Installation install;
        install.version = version;
        install.binFolder = binFolder;
        install.binName = tmp / "zelvane";
        install.resourceFolder = resources;
        return install;
    }

    // The scripted library is copied under whichever file name the case tests, replacing any
    // earlier copy.
    void placeLibrary(const std::string& folder, const std::string& name) const
    {
        std::filesystem::copy_file(std::filesystem::u8path(nativePath(FAKE_LIVE_LIBRARY_PATH)),
                                   std::filesystem::u8path(platform::joinPath(folder, name)),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::vector<std::string> records() const
    {
        // The loader's log is sceneapi.log in the installation's resource folder.
        return livetest::logRecords(platform::joinPath(resources, "sceneapi.log"));
    }

    // The file the loaded root's code came from.
    static std::string loadedFrom()
    {
        zelvane_live_loader* loader = liveLibraryLoader();
        if (loader == nullptr || loader->root == nullptr)
            return std::string();
        // The root's first word is its vtable pointer, which lies inside the module that defined
        // the root's class, so looking up that address names the loaded file.
        void* vtable = *reinterpret_cast<void**>(loader->root);
#ifdef _WIN32
        HMODULE module = nullptr;
        wchar_t path[MAX_PATH];
        // UNCHANGED_REFCOUNT keeps this lookup from holding the module loaded.
        if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                static_cast<LPCWSTR>(vtable), &module))
            return std::string();
        const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
        // A length of MAX_PATH or more means the name was truncated.
        if (length == 0 || length >= MAX_PATH)
            return std::string();
        return std::filesystem::path(std::wstring(path, length)).filename().u8string();
#else
        Dl_info info;
        // dladdr returns 0 when the address lies in no loaded object.
        if (dladdr(vtable, &info) == 0 || info.dli_fname == nullptr)
            return std::string();
        return std::filesystem::path(info.dli_fname).filename().string();
#endif
    }

    TempFolder tmp;
    std::string resources;
    std::string bin;
};

TEST_F(LiveLibraryLoaderTest, TriesTheThirtyTwoThenTheSixtyFourNameInTheBinFolder)
{
    ScopedRegistry registry(tmp / "registry.xml", installation(8, bin));

    placeLibrary(bin, "tnxzelvanelive6_32.so");
    placeLibrary(bin, "tnxzelvanelive6_64.so");
    // Both names are present, and the _32 name is tried first.
    ASSERT_NE(getLiveSceneApi(8, 9), nullptr);
    EXPECT_EQ(loadedFrom(), "tnxzelvanelive6_32.so");
    unloadLiveLibrary();

    // A file of the first name that is no library: the second name loads.
    livetest::writeFile(platform::joinPath(bin, "tnxzelvanelive6_32.so"), "not a library");
    ASSERT_NE(getLiveSceneApi(8, 9), nullptr);
    EXPECT_EQ(loadedFrom(), "tnxzelvanelive6_64.so");
}

TEST_F(LiveLibraryLoaderTest, VersionFiveAndBelowUseTheStemWithoutSuffix)
{
    placeLibrary(bin, "tnxzelvanelive6_64.so");
    {
        ScopedRegistry registry(tmp / "registry.xml", installation(5, bin));
        // For version 5 only the suffix-less name counts, so a _6_64 file is not loaded and no
        // loader remains.
        EXPECT_EQ(getLiveSceneApi(5, 9), nullptr);
        EXPECT_EQ(liveLibraryLoader(), nullptr);
    }
    placeLibrary(bin, "tnxzelvanelive64.so");
    // The first scope's registry has been destroyed, so this one starts alone.
    ScopedRegistry registry(tmp / "registry.xml", installation(5, bin));
    ASSERT_NE(getLiveSceneApi(5, 9), nullptr);
    EXPECT_EQ(loadedFrom(), "tnxzelvanelive64.so");
}

TEST_F(LiveLibraryLoaderTest, NeverLoadsFromTheCurrentFolder)
{
    // The library lies in the current folder only; the installation's folder
    // is empty.
    std::string project = tmp.makeFolder("project");
    placeLibrary(project, "tnxzelvanelive6_32.so");
    placeLibrary(project, "tnxzelvanelive6_64.so");
    std::string empty = tmp.makeFolder("empty");
    ScopedRegistry registry(tmp / "registry.xml", installation(9, empty));
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current folder holds both names while the bin folder is empty. The three records show
    // that the bin folder was tried and no handle was obtained.
    std::filesystem::current_path(std::filesystem::u8path(project));
    tnxScene_api* scene = getLiveSceneApi(8, 9);
    std::filesystem::current_path(previous);

    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(liveLibraryLoader(), nullptr);
    std::vector<std::string> expected = {"DEBUG4:  " + empty, "DEBUG4:  initialize shared handle: 0",
                                         "WARNING:  NO shared handle"};
    EXPECT_EQ(records(), expected);
}

TEST_F(LiveLibraryLoaderTest, RefusesARelativeBinFolder)
{
    placeLibrary(bin, "tnxzelvanelive6_64.so");
    ScopedRegistry registry(tmp / "registry.xml", installation(9, "bin"));
    const std::filesystem::path previous = std::filesystem::current_path();
    // From tmp, "bin" would resolve to the folder holding the library, yet nothing loads. The
    // relative folder is still logged before the failure.
    std::filesystem::current_path(std::filesystem::u8path(tmp.path()));  // "bin" would name the library's folder
    tnxScene_api* scene = getLiveSceneApi(8, 9);
    std::filesystem::current_path(previous);

    EXPECT_EQ(scene, nullptr);
    std::vector<std::string> expected = {"DEBUG4:  bin", "DEBUG4:  initialize shared handle: 0",
                                         "WARNING:  NO shared handle"};
    EXPECT_EQ(records(), expected);
}

TEST_F(LiveLibraryLoaderTest, WithoutBinFolderNothingIsTriedOrLogged)
{
    placeLibrary(bin, "tnxzelvanelive6_64.so");
    // An empty bin folder stops the loader before any record is written.
    ScopedRegistry registry(tmp / "registry.xml", installation(9, ""));
    EXPECT_EQ(getLiveSceneApi(8, 9), nullptr);
    EXPECT_EQ(liveLibraryLoader(), nullptr);
    EXPECT_TRUE(records().empty());

    // Outside the accepted versions there is no installation either.
    ScopedRegistry other(tmp / "registry.xml", installation(9, bin));
    // The only installation is 9, outside 10..12.
    EXPECT_EQ(getLiveSceneApi(10, 12), nullptr);
    EXPECT_TRUE(records().empty());
}

TEST_F(LiveLibraryLoaderTest, LogsTheLoadAndReusesTheLoadedLibrary)
{
    placeLibrary(bin, "tnxzelvanelive6_64.so");
    ScopedRegistry registry(tmp / "registry.xml", installation(9, bin));

    tnxScene_api* scene = getLiveSceneApi(8, 9);
    ASSERT_NE(scene, nullptr);
    zelvane_live_loader* loader = liveLibraryLoader();
    ASSERT_NE(loader, nullptr);
    std::vector<std::string> log = records();
    ASSERT_EQ(log.size(), 3u);
    // A load writes three records: the bin folder, the shared handle and the live root.
    EXPECT_EQ(log[0], "DEBUG4:  " + bin);
    EXPECT_EQ(log[1].rfind("DEBUG4:  initialize shared handle: 0x", 0), 0u) << log[1];
    EXPECT_EQ(log[2].rfind("DEBUG4:  ZelVane live: 0x", 0), 0u) << log[2];

    // The query interface comes from the same root, whatever versions are
    // asked for, and nothing is loaded again.
    LiveQueryApi* query = tnx_get_query_api(12, 14);
    // Once loaded, the getters ignore the versions asked for: 12..14 and 1..2 return the same
    // root's interfaces, and no further load records appear.
    EXPECT_EQ(query, loader->root->queryApi());
    EXPECT_EQ(getLiveSceneApi(1, 2), scene);
    log = records();
    ASSERT_EQ(log.size(), 4u);
    std::ostringstream pointer;
    pointer << static_cast<const void*>(loader);
    // The fourth record comes from the query getter and holds the loader's address.
    EXPECT_EQ(log[3], "DEBUG4:  tnx_get_query_api -> zelvane_live_loader: " + pointer.str());
}

TEST_F(LiveLibraryLoaderTest, QueryGetterLogsTheMissingLoaderBeforeLoading)
{
    placeLibrary(bin, "tnxzelvanelive6_64.so");
    ScopedRegistry registry(tmp / "registry.xml", installation(9, bin));
    ASSERT_NE(tnx_get_query_api(8, 9), nullptr);
    std::vector<std::string> log = records();
    ASSERT_EQ(log.size(), 4u);
    // Called before any load, the query getter first logs a loader of 0, and the three load
    // records follow.
    EXPECT_EQ(log[0], "DEBUG4:  tnx_get_query_api -> zelvane_live_loader: 0");
    EXPECT_EQ(log[1], "DEBUG4:  " + bin);
}

TEST_F(LiveLibraryLoaderTest, AnEntryWithoutRootDiscardsTheLoader)
{
    placeLibrary(bin, "tnxzelvanelive6_64.so");
    ScopedRegistry registry(tmp / "registry.xml", installation(9, bin));
    // The scripted entry returns no root, so the loader is dropped and the third record shows 0.
    ScopedEnv nullEntry("FAKE_LIVE_ENTRY_NULL", "1");
    EXPECT_EQ(getLiveSceneApi(8, 9), nullptr);
    EXPECT_EQ(liveLibraryLoader(), nullptr);
    std::vector<std::string> log = records();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2], "DEBUG4:  ZelVane live: 0");
}

TEST_F(LiveLibraryLoaderTest, AFileWithoutTheEntryIsNoLibrary)
{
    std::filesystem::copy_file(std::filesystem::u8path(nativePath(NO_ENTRY_LIBRARY_PATH)),
                               std::filesystem::u8path(platform::joinPath(bin, "tnxzelvanelive6_64.so")));
    ScopedRegistry registry(tmp / "registry.xml", installation(9, bin));
    EXPECT_EQ(getLiveSceneApi(8, 9), nullptr);
    EXPECT_EQ(liveLibraryLoader(), nullptr);
    std::vector<std::string> log = records();
    ASSERT_EQ(log.size(), 3u);
    // A library without the entry fails in the same way: the live record shows 0 and no loader
    // remains.
    EXPECT_EQ(log[2], "DEBUG4:  ZelVane live: 0");
}

TEST_F(LiveLibraryLoaderTest, ARootWithoutSceneKeepsTheLibraryLoaded)
{
    placeLibrary(bin, "tnxzelvanelive6_64.so");
    ScopedRegistry registry(tmp / "registry.xml", installation(9, bin));
    ScopedEnv noScene("FAKE_LIVE_NO_SCENE", "1");
    // The scene getter fails, but the loader and its query interface stay available.
    EXPECT_EQ(getLiveSceneApi(8, 9), nullptr);
    ASSERT_NE(liveLibraryLoader(), nullptr);
    EXPECT_NE(tnx_get_query_api(8, 9), nullptr);
}

TEST_F(LiveLibraryLoaderTest, UnloadEndsTheLoaderAndTheNextGetterLoadsAfresh)
{
    // Unloading with nothing loaded changes nothing.
    unloadLiveLibrary();  // without a loader: nothing happens
    EXPECT_EQ(liveLibraryLoader(), nullptr);

    placeLibrary(bin, "tnxzelvanelive6_64.so");
    ScopedRegistry registry(tmp / "registry.xml", installation(9, bin));
    ScopedEnv journal("FAKE_LIVE_JOURNAL", tmp / "journal");
    ASSERT_NE(getLiveSceneApi(8, 9), nullptr);
    unloadLiveLibrary();
    EXPECT_EQ(liveLibraryLoader(), nullptr);
    // Unloading deletes the root, which the scripted library records in its journal.
    EXPECT_EQ(livetest::readFile(tmp / "journal"), "destroy\n");  // the root was deleted

    ASSERT_NE(getLiveSceneApi(8, 9), nullptr);
    // The next getter loads again, writing three more records.
    EXPECT_EQ(records().size(), 6u);  // the three load records twice
}

}  // namespace
