#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ravol {

class BatchRunner;
class BatchSequence;
class GridReal;
class iParameters;
class iSimulator;
class Tracer;

/// Runs one parameter sequence of a batch file on the simulator: loads the snapshot, infers the
/// non-expert parameters, sets the user parameters, the sediment template and the expert settings,
/// applies the global section when the simulator is not ready, loads the surfaces and the centerline,
/// checks the parameters, then runs the iterations in chunks that end on each multiple of the block
/// export period, ends the sequence, reports it, erases facies and saves the snapshot when asked. The
/// runner's sequence hooks hear when the kernel sequence has begun and when it has ended.
/// Reads the sequence record (it only switches off the grid adaptation of a later sequence's
/// inference) and drives the simulator; the runner serves the global section and the block export.
class BatchSequenceRun {
public:
    BatchSequenceRun(BatchSequence& sequence, BatchRunner& runner);

    /// The sequence's run status code (see BatchSequence::run).
    int run();

private:
    Tracer& tracer() const;
    iParameters& parameters() const;
    bool isVerbose() const;
    /// The code of the simulator's `call`, with the problem reported under `action` when the batch
    /// cannot go on after it.
    int reported(const char* action, const std::function<int()>& call);
    void announce() const;
    bool infer(bool neqsus);
    bool setUserParameters();
    bool setSedimentLoads();
    void setExpertSettings();
    /// The surfaces, the topography and the centerline of the sequence; false at the first failure.
    bool loadSurfaces();
    /// A surface file without geometry (GSLIB, plain ASCII) takes the domain's when its count of values
    /// matches; otherwise logs `failure`, the file and both counts.
    bool takeDomainGeometry(const std::string& file, GridReal& grid, const std::string& failure);
    /// Reads a surface file, taking the domain's geometry when the file gives none.
    bool readGrid(const std::string& file, GridReal& grid, const std::string& failure);
    bool loadErodibility();
    bool loadErosive();
    bool loadTectonics();
    bool replaceTopography();
    bool replaceCenterline();
    bool loadUpperLimit();
    void reportForecasts() const;
    /// 0 to go on, or the code that stops the sequence.
    int checkParameters();
    /// Runs the iterations in chunks; the last code of the simulator, 1 when a block export failed, or
    /// the failure code of a run (`failed` set: the sequence must end at once).
    int iterate(bool& failed);
    void reportEnd() const;
    /// Erasing and the snapshot after a sequence that ended with `result`.
    int finish(int result);

    BatchSequence& _sequence;
    BatchRunner& _runner;
    iSimulator& _simulator;
};

}  // namespace ravol
