#pragma once

#include <string>

namespace ravol {

/// What the window does with an exception that reaches an event handler's boundary: it logs it
/// as an error and shows it in an "Error!" box, and the window goes on.
class ExceptionReport {
public:
    /// Reports the exception being handled; call it only inside a catch block.
    static void reportCurrent();
    /// The text reported for the exception being handled.
    static std::string describeCurrent();
};

}  // namespace ravol
