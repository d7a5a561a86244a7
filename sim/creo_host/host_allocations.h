// What the simulated host hands out for the plug-in to give back: host
// arrays (ProArrayFree), wide strings (ProWstringFree), string arrays
// (ProStringarrayFree) and host records that have a free function of their
// own (version stamps, simplified-representation data, tessellations, ...).
// Each is tracked under a kind, so a wrong or second release is caught and
// what was never released can be counted, in all or kind by kind.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

// Kinds of what the host hands out; host functions name further record
// kinds ("verstamp", "simprepdata", ...) as they hand them out.
namespace allocation_kind {
constexpr const char* kArray = "array";
constexpr const char* kWideString = "wide string";
constexpr const char* kStringArray = "string array";
}  // namespace allocation_kind

class HostAllocations {
public:
    // A zeroed array of `count` elements; null for a negative count or a
    // non-positive element size. The kind says what it holds ("layer array");
    // ProArrayFree releases any kind.
    void* newArray(int count, int elementSize, const std::string& kind = allocation_kind::kArray);
    template <typename T>
    T* newArray(const std::vector<T>& values, const std::string& kind = allocation_kind::kArray)
    {
        T* data = static_cast<T*>(newArray(static_cast<int>(values.size()), static_cast<int>(sizeof(T)), kind));
        for (std::size_t i = 0; i < values.size(); ++i)
            data[i] = values[i];
        return data;
    }
    bool isArray(const void* array) const { return arrays_.count(const_cast<void*>(array)) != 0; }
    int arraySize(const void* array) const;
    bool freeArray(void* array);

    wchar_t* newWideString(const std::wstring& text);
    bool freeWideString(wchar_t* text);

    char** newStringArray(const std::vector<std::string>& texts);
    bool freeStringArray(char** array, int count);

    // A host record of a kind, holding `value`; its address is the handle
    // the plug-in receives. The record lives until freeRecord.
    template <typename T>
    T* newRecord(const std::string& kind, T value)
    {
        auto holder = std::make_shared<T>(std::move(value));
        T* data = holder.get();
        records_[data] = Record{kind, holder};
        return data;
    }
    // The live record of that kind behind a handle, or null.
    template <typename T>
    T* record(const std::string& kind, const void* handle) const
    {
        auto it = records_.find(handle);
        return it == records_.end() || it->second.kind != kind ? nullptr : static_cast<T*>(it->second.holder.get());
    }
    // False (nothing released) when the handle is no live record of that kind.
    bool freeRecord(const std::string& kind, const void* handle);

    // Everything not yet given back; of one kind; and counted by kind (kinds
    // with nothing live are left out).
    std::size_t live() const;
    std::size_t live(const std::string& kind) const;
    std::map<std::string, std::size_t> liveByKind() const;

private:
    struct ArrayBlock {
        std::unique_ptr<std::max_align_t[]> storage;
        int count;
        int elementSize;
        std::string kind;
    };
    struct StringArrayBlock {
        std::vector<std::unique_ptr<char[]>> texts;
        std::unique_ptr<char*[]> pointers;
        int count;
    };
    struct Record {
        std::string kind;
        std::shared_ptr<void> holder;
    };
    std::map<void*, ArrayBlock> arrays_;
    std::map<wchar_t*, std::unique_ptr<wchar_t[]>> wideStrings_;
    std::map<char**, StringArrayBlock> stringArrays_;
    std::map<const void*, Record> records_;
};

}  // namespace sim
