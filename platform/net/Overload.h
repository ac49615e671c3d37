#pragma once

namespace Quornix::Net {

// Visitor built from lambdas, for std::visit over message and value variants.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace Quornix::Net
