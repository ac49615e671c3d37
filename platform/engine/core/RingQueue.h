#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace Quornix::Engine {

// A first-in first-out queue on a ring of kept slots: it grows only when it holds more than ever before,
// so a queue that is filled and drained over and over allocates nothing. Taken items are reset to T{}.
template <class T>
class RingQueue {
public:
    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
    T& front() { return slots[head]; }
    const T& front() const { return slots[head]; }

    void push_back(T item) {
        if (count == slots.size()) Grow(count == 0 ? 4 : count * 2);
        slots[(head + count) % slots.size()] = std::move(item);
        ++count;
    }
    void pop_front() {
        slots[head] = T{};
        head = (head + 1) % slots.size();
        --count;
    }
    // Room for `room` items without growing.
    void reserve(std::size_t room) {
        if (room > slots.size()) Grow(room);
    }

private:
    void Grow(std::size_t room) {
        std::vector<T> grown(room);
        for (std::size_t i = 0; i < count; ++i) grown[i] = std::move(slots[(head + i) % slots.size()]);
        slots = std::move(grown);
        head = 0;
    }

    std::vector<T> slots;
    std::size_t head = 0;
    std::size_t count = 0;
};

}  // namespace Quornix::Engine
