#pragma once

#include <stdexcept>
#include <string>

namespace ravol {

/// The one exception type of the kernel: an invariant failure or a fatal error.
/// Its text is shown to the user as it stands.
class KernelException : public std::runtime_error {
public:
    explicit KernelException(const std::string& text) : std::runtime_error(text) {}

    /// Builds "<expression> failed at [<file>, line: <line>]".
    static KernelException invariant(const char* expression, const char* file, int line);
    /// Throws `invariant(expression, file, line)`. Kept out of line and cold, so that a check costs
    /// its caller one test and a call, and small accessors stay small enough to inline.
    [[noreturn]] [[gnu::cold]] [[gnu::noinline]] static void failInvariant(const char* expression,
                                                                           const char* file, int line);
};

}  // namespace ravol

/// Throws a KernelException naming the expression and its source place when the expression is false.
#define RAVOL_CHECK(expr)                                                       \
    do {                                                                        \
        if (!(expr)) [[unlikely]]                                               \
            ::ravol::KernelException::failInvariant(#expr, __FILE__, __LINE__); \
    } while (false)
