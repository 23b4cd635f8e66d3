#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace ravol {

/// The standard allocator, except that an element made without a value is left unset (default-
/// initialised) instead of zeroed. A large vector of reals resized before every element is stored
/// keeps its pages untouched until those stores, which can then run on the thread pool.
template <typename T>
class DefaultInitAllocator : public std::allocator<T> {
public:
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };

    DefaultInitAllocator() noexcept = default;
    template <typename U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

}  // namespace ravol
