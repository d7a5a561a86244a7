// What the simulated host hands out for the plug-in to give back: host
// arrays (ProArrayFree), wide strings (ProWstringFree) and string arrays
// (ProStringarrayFree). Each is tracked, so a wrong or second release is
// caught and what was never released can be counted.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

class HostAllocations {
public:
    // A zeroed array of `count` elements; null for a negative count or a
    // non-positive element size.
    void* newArray(int count, int elementSize);
    template <typename T>
    T* newArray(const std::vector<T>& values) {
        T* data = static_cast<T*>(newArray(static_cast<int>(values.size()), static_cast<int>(sizeof(T))));
        for (std::size_t i = 0; i < values.size(); ++i) data[i] = values[i];
        return data;
    }
    bool isArray(const void* array) const { return arrays_.count(const_cast<void*>(array)) != 0; }
    int arraySize(const void* array) const;
    bool freeArray(void* array);

    wchar_t* newWideString(const std::wstring& text);
    bool freeWideString(wchar_t* text);

    char** newStringArray(const std::vector<std::string>& texts);
    bool freeStringArray(char** array, int count);

    std::size_t live() const { return arrays_.size() + wideStrings_.size() + stringArrays_.size(); }

private:
    struct ArrayBlock {
        std::unique_ptr<std::max_align_t[]> storage;
        int count;
        int elementSize;
    };
    struct StringArrayBlock {
        std::vector<std::unique_ptr<char[]>> texts;
        std::unique_ptr<char*[]> pointers;
        int count;
    };
    std::map<void*, ArrayBlock> arrays_;
    std::map<wchar_t*, std::unique_ptr<wchar_t[]>> wideStrings_;
    std::map<char**, StringArrayBlock> stringArrays_;
};

}  // namespace sim
