#pragma once

#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/RecordingSink.h"

namespace ravol::test {

/// Records what the window's kernel logs while it lives.
class KernelLog {
public:
    KernelLog() { _sink.attach(*KernelAccess::tracer()); }
    ~KernelLog() { KernelAccess::tracer()->setMessageCallback(nullptr); }
    KernelLog(const KernelLog&) = delete;
    KernelLog& operator=(const KernelLog&) = delete;

    /// The errors logged, without their prefix and line end, in order.
    std::vector<std::string> errors() const { return _sink.logged(ERROR); }
    /// The warnings logged, the same way.
    std::vector<std::string> warnings() const { return _sink.logged(WARNING); }
    /// Every message as it was emitted.
    const std::vector<RecordingSink::Message>& emitted() const { return _sink.messages(); }
    void clear() { _sink.clear(); }

private:
    RecordingSink _sink;
};

}  // namespace ravol::test
