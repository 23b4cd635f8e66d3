#pragma once

namespace ravol {

/// The C library's allocator tuned once at the start of the process, before the first allocation
/// of a run. By default glibc hands large blocks back to the system as soon as they are freed and
/// maps every block above its threshold afresh, so that each new domain, flood map or block export
/// touches new pages: a run of the default fluvial system takes page faults for memory it has just
/// given back. These settings keep freed memory in the process instead. They change where memory
/// comes from, never what is computed.
class AllocatorSettings {
public:
    /// Blocks below this size come from the heap, whose freed memory is reused [bytes]; glibc's
    /// largest accepted value on 64-bit systems.
    static constexpr int MMAP_THRESHOLD = 32 << 20;
    /// Free memory at the top of the heap kept before any is given back to the system [bytes].
    static constexpr int TRIM_THRESHOLD = 512 << 20;
    /// Extra memory asked of the system each time the heap grows [bytes]; pages are touched only
    /// when used.
    static constexpr int TOP_PAD = 64 << 20;

    /// Applies the three settings. One the allocator refuses (a sanitizer's allocator refuses them
    /// all) leaves its default, which is slower but computes the same.
    static void apply();
};

}  // namespace ravol
