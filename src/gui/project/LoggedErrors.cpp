/*
 * Takes over the tracer's message callback for the life of the object, stores the text of error
 * messages without prefix or line end, and still passes each message to the former callback.
 */
#include "gui/project/LoggedErrors.h"

#include "kernel/foundation/base/Tracer.h"

namespace ravol {

namespace {

constexpr int32_t ERROR_LEVEL = 2;

}  // namespace

LoggedErrors::LoggedErrors(Tracer& tracer) : _tracer(tracer), _former(tracer.getMessageCallback()) {
    _tracer.setMessageCallback([this](const std::string& text, int32_t level) {
        if (level == ERROR_LEVEL) {
            const std::string& prefix = Tracer::levelPrefix(ERROR_LEVEL);
            const size_t start = text.find(prefix);
            std::string error = start == std::string::npos ? text : text.substr(start + prefix.size());
            while (!error.empty() && (error.back() == '\n' || error.back() == '\r')) error.pop_back();
            _errors.push_back(error);
        }
        if (_former) _former(text, level);
    });
}

LoggedErrors::~LoggedErrors() {
    // Puts back the callback found at construction, so nested objects must end in reverse order of
    // creation.
    _tracer.setMessageCallback(_former);
}

std::string LoggedErrors::lines() const {
    std::string joined;
    for (const std::string& error : _errors) joined += "\n" + error;
    return joined;
}

}  // namespace ravol
