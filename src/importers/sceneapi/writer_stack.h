// Growable stack used by the scene-file writer for its saved depths, blobs,
// capture switches and parameter forms.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>

template <typename T>
class WriterStack {
public:
    WriterStack() : data(new T[32]()), capacity(32), count(0) {}
    ~WriterStack() { delete[] data; }
    WriterStack(const WriterStack&) = delete;
    WriterStack& operator=(const WriterStack&) = delete;

    void push(const T& value)
    {
        if (count >= capacity - 1)
            grow();
        data[count] = value;
        ++count;
    }

    // Popping an empty stack happens only after unbalanced end operations;
    // it yields the value-initialised T (0, false, null) and leaves it empty.
    T pop()
    {
        if (count == 0)
            return T();
        --count;
        return data[count];
    }

    uint32_t size() const { return count; }

private:
    void grow()
    {
        const uint64_t wanted = 2 * uint64_t(capacity) + 32;
        if (wanted > UINT32_MAX)
            throw std::length_error("writer stack too deep");
        T* bigger = new T[wanted]();
        for (uint32_t i = 0; i < count; ++i)
            bigger[i] = data[i];
        delete[] data;
        data = bigger;
        capacity = uint32_t(wanted);
    }

    T* data;
    uint32_t capacity;
    uint32_t count;
};
