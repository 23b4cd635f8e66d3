#pragma once

#include <string>

#include "interface/iTracer.h"

namespace ravol {

class Tracer;

/// The kernel's range report in the window's words: a value that a page's empty field left unset
/// (the unset real 1e30 or the unset integer 2147483647) is said to come from an empty field. While
/// it lives, every message of the log reaches the sink installed before in those words, which comes
/// back when it goes.
class EmptyFieldsSaid {
public:
    explicit EmptyFieldsSaid(Tracer& tracer);
    ~EmptyFieldsSaid();
    EmptyFieldsSaid(const EmptyFieldsSaid&) = delete;
    EmptyFieldsSaid& operator=(const EmptyFieldsSaid&) = delete;

    /// The text with each line "<prefix>  - KEY = <unset> out of [a, b]" said
    /// "<prefix>  - KEY: its field is empty (a value in [a, b] is needed)"; other lines unchanged.
    static std::string said(const std::string& report);

private:
    Tracer& _tracer;
    MessageCallback _former;
};

}  // namespace ravol
