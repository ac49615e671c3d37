#pragma once
#include <cstddef>
#include <span>
#include <vector>

namespace Quornix::Engine {
class Collider;
}

namespace Quornix::Foundation {

// A fixed buffer of colliders for overlap queries, walked without allocation. A walk (Take) visits the
// first n entries; when the walk ends (its object goes out of scope) those entries are emptied, so the
// buffer holds no references between uses.
class ColliderCollection {
public:
    explicit ColliderCollection(std::size_t capacity) : _colliders(capacity, nullptr) {}

    class Walk {
    public:
        Walk(std::vector<Engine::Collider*>& colliders, std::size_t size)
            : Colliders(&colliders), Size(size < colliders.size() ? size : colliders.size()) {}
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk() { Dispose(); }

        Engine::Collider* const* begin() const { return Colliders ? Colliders->data() : nullptr; }
        Engine::Collider* const* end() const { return Colliders ? Colliders->data() + Size : nullptr; }
        std::size_t Count() const { return Size; }
        void Dispose() {
            if (Colliders)
                for (std::size_t i = 0; i < Size; ++i) (*Colliders)[i] = nullptr;
            Colliders = nullptr;
            Size = 0;
        }

    private:
        std::vector<Engine::Collider*>* Colliders;
        std::size_t Size;
    };

    // A walk over the first n entries.
    Walk Take(std::size_t n) { return Walk(_colliders, n); }
    std::size_t Capacity() const { return _colliders.size(); }
    // The buffer itself, for queries that fill it.
    operator std::span<Engine::Collider*>() { return _colliders; }
    std::span<Engine::Collider*> Buffer() { return _colliders; }

private:
    std::vector<Engine::Collider*> _colliders;
};

}  // namespace Quornix::Foundation
