// A fresh temporary directory for one test, removed with its contents after.
#pragma once

#include "platform/temporary_folder.h"

#include <gtest/gtest.h>

#include <string>

class TempDir {
public:
    TempDir() : path_(platform::makeTemporaryFolder("zv_platform_"))
    {
        EXPECT_FALSE(path_.empty()) << "no temporary folder";
    }
    ~TempDir() { platform::removeFolderTree(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
