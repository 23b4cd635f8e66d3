#pragma once

#include <string>
#include <vector>

#include "interface/iTracer.h"

namespace ravol {

class Tracer;

/// Gathers the error lines a message log emits while it lives, so that a box can give the reason of
/// a failure; every message still reaches the sink installed before, which comes back when it goes.
class LoggedErrors {
public:
    explicit LoggedErrors(Tracer& tracer);
    ~LoggedErrors();
    LoggedErrors(const LoggedErrors&) = delete;
    LoggedErrors& operator=(const LoggedErrors&) = delete;

    /// The errors without their prefix, each on a line of its own after a line feed; empty for none.
    std::string lines() const;

private:
    Tracer& _tracer;
    MessageCallback _former;
    std::vector<std::string> _errors;
};

}  // namespace ravol
