#pragma once

#include <cstdint>
#include <functional>

namespace ravol {

/// An edit of the simulated block that counts as one iteration: while it runs, the iteration counter
/// stands one higher and the time processes are marked for a rebuild. Unless the edit is settled as a
/// success, both go back as they were when the guard is left (a failure or an exception).
class CountedIteration {
public:
    /// Adds `delta` to the iteration counter.
    using Shift = std::function<void(int32_t delta)>;

    /// Does nothing when `counts` is false.
    CountedIteration(bool counts, Shift shift, bool& rebuildProcesses);
    CountedIteration(const CountedIteration&) = delete;
    CountedIteration& operator=(const CountedIteration&) = delete;
    ~CountedIteration();

    /// Keeps the advance when `ok`; answers `ok`.
    bool settle(bool ok);

    /// `iteration + delta` held within the counter's range [0, 2147483647]: an edit at the last
    /// iteration leaves the counter there.
    static int32_t shifted(int32_t iteration, int32_t delta);

private:
    Shift _shift;
    bool* _rebuild = nullptr;
    bool _earlierRebuild = false;
    bool _pending = false;
};

}  // namespace ravol
