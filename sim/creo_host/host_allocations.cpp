/*
 * Keeps each block the host hands out in a map keyed by the address the plug-in receives. Each
 * free call looks that address up, checks its kind or count, and erases the entry, which releases
 * the storage the entry owns. Arrays get zeroed max_align_t units, wide strings and string arrays
 * get copies of their texts, and records are held through shared_ptr<void> by the header's
 * template. The live counts walk the same maps, so whatever was never freed shows up under its
 * kind.
 */
#include "host_allocations.h"

#include <cstring>

namespace sim {

// A count of zero still gets one unit. Storage comes in whole max_align_t units, so it is aligned
// for any element type. Where sizeof(std::max_align_t) is 16, 10 elements of 4 bytes need 40 bytes
// and get 40/16+1 = 3 units (48 bytes), all zeroed.
void* HostAllocations::newArray(int count, int elementSize, const std::string& kind)
{
    if (count < 0 || elementSize <= 0)
        return nullptr;
    std::size_t bytes = static_cast<std::size_t>(count) * static_cast<std::size_t>(elementSize);
    // At least one unit, so every array has an address of its own.
    std::size_t units = bytes / sizeof(std::max_align_t) + 1;
    ArrayBlock block{std::unique_ptr<std::max_align_t[]>(new std::max_align_t[units]), count, elementSize, kind};
    std::memset(block.storage.get(), 0, units * sizeof(std::max_align_t));
    void* data = block.storage.get();
    // The block is keyed by the returned address, which freeArray and arraySize look up.
    arrays_.emplace(data, std::move(block));
    return data;
}

int HostAllocations::arraySize(const void* array) const
{
    // -1 for an address that is not a live array, including one already freed.
    auto it = arrays_.find(const_cast<void*>(array));
    return it == arrays_.end() ? -1 : it->second.count;
}

bool HostAllocations::freeArray(void* array) { return arrays_.erase(array) != 0; }

// Copies the text with its terminating null. The copy's address is the key freeWideString needs.
wchar_t* HostAllocations::newWideString(const std::wstring& text)
{
    std::unique_ptr<wchar_t[]> copy(new wchar_t[text.size() + 1]);
    std::wmemcpy(copy.get(), text.c_str(), text.size() + 1);
    wchar_t* data = copy.get();
    wideStrings_.emplace(data, std::move(copy));
    return data;
}

bool HostAllocations::freeWideString(wchar_t* text) { return wideStrings_.erase(text) != 0; }

// Each text is copied, and a null entry follows the count pointers. Moving the block into the map
// moves only the owning pointers, so the addresses already stored stay valid.
char** HostAllocations::newStringArray(const std::vector<std::string>& texts)
{
    StringArrayBlock block;
    block.count = static_cast<int>(texts.size());
    block.pointers.reset(new char*[texts.size() + 1]);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::unique_ptr<char[]> copy(new char[texts[i].size() + 1]);
        std::memcpy(copy.get(), texts[i].c_str(), texts[i].size() + 1);
        block.pointers[i] = copy.get();
        block.texts.push_back(std::move(copy));
    }
    block.pointers[texts.size()] = nullptr;
    char** data = block.pointers.get();
    stringArrays_.emplace(data, std::move(block));
    return data;
}

// The count must match the number of texts handed out. On a mismatch nothing is released and false
// is returned.
bool HostAllocations::freeStringArray(char** array, int count)
{
    auto it = stringArrays_.find(array);
    if (it == stringArrays_.end() || it->second.count != count)
        return false;
    stringArrays_.erase(it);
    return true;
}

// A handle of another kind is left alone and reported false, so a record cannot be released
// through the wrong free function.
bool HostAllocations::freeRecord(const std::string& kind, const void* handle)
{
    auto it = records_.find(handle);
    if (it == records_.end() || it->second.kind != kind)
        return false;
    records_.erase(it);
    return true;
}

std::size_t HostAllocations::live() const
{
    return arrays_.size() + wideStrings_.size() + stringArrays_.size() + records_.size();
}

// Builds the whole per-kind map on each call, so its cost grows with everything live.
std::size_t HostAllocations::live(const std::string& kind) const
{
    auto counts = liveByKind();
    auto it = counts.find(kind);
    return it == counts.end() ? 0 : it->second;
}

// Arrays and records count under their own kinds, while wide strings and string arrays count under
// their fixed kinds. The emptiness checks keep those two kinds out when nothing of them is live.
std::map<std::string, std::size_t> HostAllocations::liveByKind() const
{
    std::map<std::string, std::size_t> counts;
    for (const auto& a : arrays_)
        counts[a.second.kind] += 1;
    if (!wideStrings_.empty())
        counts[allocation_kind::kWideString] = wideStrings_.size();
    if (!stringArrays_.empty())
        counts[allocation_kind::kStringArray] = stringArrays_.size();
    for (const auto& r : records_)
        counts[r.second.kind] += 1;
    return counts;
}

}  // namespace sim
