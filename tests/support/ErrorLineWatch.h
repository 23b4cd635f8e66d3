#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "interface/RunStatus.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol::test {

/// Watches the lines a tracer shows while a batch loads or runs: keeps each ERROR or FATAL line and
/// hands every message on to the sink installed before, which it puts back when it ends. An ERROR
/// line means that the run or one of the user's instructions failed, so a batch that answers success
/// after one fails the test, naming the line.
class ErrorLineWatch {
public:
    explicit ErrorLineWatch(Tracer& tracer) : _tracer(tracer), _sink(tracer.getMessageCallback()) {
        _tracer.setMessageCallback([this](const std::string& text, int32_t level) {
            if (level == 1 || level == 2) _lines.push_back(text.substr(0, text.find_last_not_of('\n') + 1));
            // Without a sink of its own the tracer writes to standard output.
            if (_sink) {
                _sink(text, level);
            } else {
                std::cout << text << std::flush;
            }
        });
    }
    ~ErrorLineWatch() { _tracer.setMessageCallback(_sink); }
    ErrorLineWatch(const ErrorLineWatch&) = delete;
    ErrorLineWatch& operator=(const ErrorLineWatch&) = delete;

    /// The ERROR and FATAL lines shown since the watch began.
    const std::vector<std::string>& lines() const { return _lines; }

    /// Fails the test when a batch that showed `lines` answers success.
    static void judge(RunStatus code, const std::vector<std::string>& lines) {
        if (code != RunStatusCode::SUCCESS || lines.empty()) return;
        ADD_FAILURE() << "a batch answered success after an ERROR line (" << lines.size()
                      << " in all), the first: " << lines.front();
    }

private:
    Tracer& _tracer;
    MessageCallback _sink;
    std::vector<std::string> _lines;
};

/// `run`'s code, judged on the ERROR lines the tracer showed while it ran.
inline RunStatus checkedRun(Tracer& tracer, const std::function<RunStatus()>& run) {
    ErrorLineWatch watch(tracer);
    const RunStatus code = run();
    ErrorLineWatch::judge(code, watch.lines());
    return code;
}

}  // namespace ravol::test
