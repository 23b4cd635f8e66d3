// Every facade operation under a message sink that raises: no exception leaves the simulator, the
// operation answers its failure value and the last message names the operation that met the failure.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interface/iParameters.h"
#include "kernel/engine/Simulator.h"
#include "kernel/engine/WellListFile.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/geometry/Centerline.h"
#include "kernel/foundation/grids/EMap.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/wells/Core.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

// The text carried by each exception the sink raises. The check compares it with the end of the
// last message, so a failure with another cause cannot pass for the injected one.
const std::string INJECTED = "injected";

// One row of the table. The operations fail in different ways (a status code, false, -1, 0.0, an
// empty result), so each row reduces its own failure value to one bool. Operations that return
// nothing answer true after the call, which leaves the last message as their real check. A row may
// leave out `setup`, whose default does nothing.
struct GuardCase {
    /// The operation whose guard meets the failure: the one called, or the guarded step it went through.
    const char* operation;
    /// Calls the operation; true when it answered its failure value.
    std::function<bool(Simulator&, const TempDir&)> failed;
    /// Setting that makes the operation log before anything else.
    std::function<void(Simulator&)> setup = [](Simulator&) {};
};

// Takes a const reference so that the core returned by an extraction can be passed directly as a
// temporary.
bool coreIsEmpty(const Core& core) {
    return core.samples().empty();
}

/// Most operations warn first that the simulator is not ready; the sink raises at that warning.
const std::vector<GuardCase>& guardCases() {
    // Built at the first call and then shared by both tests. The rows can be reused because they
    // hold no simulator: each call gets its simulator and directory as arguments.
    static const std::vector<GuardCase> cases = {
        {"isReady", [](Simulator& s, const TempDir&) { return !s.isReady(true); }},
        {"init", [](Simulator& s, const TempDir&) { return s.init(true) == 2; },
         [](Simulator& s) { s.getParameters()->setInt(kw::DOMAIN_NX, 10); }},
        {"checkParameters", [](Simulator& s, const TempDir&) { return s.checkParameters() == 6; },
         [](Simulator& s) { s.getParameters()->setDouble(kw::CHNL_WIDTH, 1.0); }},
        {"newSequence", [](Simulator& s, const TempDir&) { return s.newSequence() == 1; }},
        {"run", [](Simulator& s, const TempDir&) { return s.run(1) == 1; }},
        {"newSequence", [](Simulator& s, const TempDir&) { return s.launch(1) == 1; }},
        {"endRun", [](Simulator& s, const TempDir&) { return s.endRun() == 1; }},
        {"runBatch", [](Simulator& s, const TempDir& d) { return s.runBatch(d.file("b.txt")) == 1; }},
        {"setIteration", [](Simulator& s, const TempDir&) { return s.setIteration(3), true; }},
        {"printBanner", [](Simulator& s, const TempDir&) { return s.printBanner(), true; }},
        {"printParameters", [](Simulator& s, const TempDir&) { return s.printParameters("", false), true; }},
        {"getSandBodyExtensionIndex",
         [](Simulator& s, const TempDir&) { return s.getSandBodyExtensionIndex() == -1; }},
        {"getMeanSandBodyExtensionIndex",
         [](Simulator& s, const TempDir&) { return s.getMeanSandBodyExtensionIndex() == -1; }},
        {"getPointBarProportion",
         [](Simulator& s, const TempDir&) { return s.getPointBarProportion() == 0.0; }},
        {"getNetToGross", [](Simulator& s, const TempDir&) { return s.getNetToGross() == 0.0; }},
        {"getAggradationRate", [](Simulator& s, const TempDir&) { return s.getAggradationRate() == 0.0; }},
        {"getMigrationRate", [](Simulator& s, const TempDir&) { return s.getMigrationRate() == 0.0; }},
        {"getChannelVelocityPerturbation",
         [](Simulator& s, const TempDir&) { return s.getChannelVelocityPerturbation() == 0.0; }},
        {"replaceCenterlineFromFile",
         [](Simulator& s, const TempDir& d) {
             // The row does not create c.txt first. The expected message still has to be the
             // injected one, so the operation must meet the sink before any complaint about the
             // file.
             return !s.replaceCenterlineFromFile(d.file("c.txt"), true, true);
         }},
        {"replaceCenterline",
         [](Simulator& s, const TempDir&) { return !s.replaceCenterline(Centerline(), true, true); }},
        {"replaceCenterlineFromPoint",
         [](Simulator& s, const TempDir&) { return !s.replaceCenterlineFromPoint(Point2D(1, 1), true); }},
        {"saveCenterline", [](Simulator& s, const TempDir& d) { return !s.saveCenterline(d.file("c.txt")); }},
        {"saveCenterlineDisc",
         [](Simulator& s, const TempDir& d) { return !s.saveCenterlineDisc(d.file("c.txt"), 1.0); }},
        {"getCenterline",
         [](Simulator& s, const TempDir&) {
             // An out-parameter needs an object to fill. Only the returned bool is judged here,
             // and what the object holds after the failure is left open. The other rows with a
             // local topography, map or limit work the same way.
             Centerline centerline;
             return !s.getCenterline(centerline);
         }},
        {"abandonChannel", [](Simulator& s, const TempDir&) { return !s.abandonChannel(); }},
        {"replaceTopoFromFile",
         [](Simulator& s, const TempDir& d) {
             // As with the centerline, the row writes no t.kvx, so an error about the file in the
             // last message would make the row fail.
             return !s.replaceTopoFromFile(d.file("t.kvx"), 0, 0, true, false);
         }},
        {"replaceTopo",
         [](Simulator& s, const TempDir&) { return !s.replaceTopo(GridReal(), 0, 0, true, false); }},
        {"replaceTopoFromCst",
         [](Simulator& s, const TempDir&) { return !s.replaceTopoFromCst(1.0, 0, 0, true); }},
        {"replaceFacies", [](Simulator& s, const TempDir&) { return !s.replaceFacies(1, true); }},
        {"eraseFacies", [](Simulator& s, const TempDir&) { return !s.eraseFacies(1.0, true); }},
        {"eraseFaciesFake", [](Simulator& s, const TempDir&) { return !s.eraseFaciesFake(1.0); }},
        {"saveTopo",
         [](Simulator& s, const TempDir& d) {
             return !s.saveTopo(d.file("t.kvx"), GRID_FORMAT_KVX, "", false, 0);
         }},
        {"getTopo",
         [](Simulator& s, const TempDir&) {
             Topo topo;
             return !s.getTopo(topo, false, 0);
         }},
        {"saveExtrapolatedTopo",
         [](Simulator& s, const TempDir& d) { return !s.saveExtrapolatedTopo(d.file("t.kvx"), 1, true); }},
        {"loadEMapFromFile",
         [](Simulator& s, const TempDir& d) { return !s.loadEMapFromFile(d.file("e.kvx"), true); }},
        {"loadEMap", [](Simulator& s, const TempDir&) { return !s.loadEMap(GridReal(), true); }},
        {"loadEMapFromCst", [](Simulator& s, const TempDir&) { return !s.loadEMapFromCst(1.0); }},
        {"saveEMap",
         [](Simulator& s, const TempDir& d) { return !s.saveEMap(d.file("e.kvx"), GRID_FORMAT_KVX, ""); }},
        {"getEMap",
         [](Simulator& s, const TempDir&) {
             EMap map;
             return !s.getEMap(map);
         }},
        {"saveEMapFromCenterline",
         [](Simulator& s, const TempDir& d) {
             return !s.saveEMapFromCenterline(d.file("e.kvx"), 1.0, 1.0, 1.0, GRID_FORMAT_KVX, "");
         }},
        {"getEMapFromCenterline",
         [](Simulator& s, const TempDir&) {
             EMap map;
             return !s.getEMapFromCenterline(map, 1.0, 1.0, 1.0);
         }},
        {"loadUpperLimitFromFile",
         [](Simulator& s, const TempDir& d) { return !s.loadUpperLimitFromFile(d.file("u.kvx"), 1); }},
        {"loadUpperLimit", [](Simulator& s, const TempDir&) { return !s.loadUpperLimit(GridReal(), 1); }},
        {"loadUpperLimitFromCst",
         [](Simulator& s, const TempDir&) { return !s.loadUpperLimitFromCst(1.0, 1); }},
        {"getUpperLimit",
         [](Simulator& s, const TempDir&) {
             Topo limit;
             return !s.getUpperLimit(limit);
         }},
        {"unsetUpperLimit", [](Simulator& s, const TempDir&) { return !s.unsetUpperLimit(); }},
        {"loadErosiveSurfaceFromFile",
         [](Simulator& s, const TempDir& d) { return !s.loadErosiveSurfaceFromFile(d.file("s.kvx")); }},
        {"loadErosiveSurface",
         [](Simulator& s, const TempDir&) { return !s.loadErosiveSurface(GridReal()); }},
        {"resetErosiveSurface", [](Simulator& s, const TempDir&) { return !s.resetErosiveSurface(); }},
        {"loadTectoMapFromFile",
         [](Simulator& s, const TempDir& d) { return !s.loadTectoMapFromFile(d.file("m.kvx")); }},
        {"loadTectoMap", [](Simulator& s, const TempDir&) { return !s.loadTectoMap(GridReal()); }},
        {"resetTectoMap", [](Simulator& s, const TempDir&) { return !s.resetTectoMap(); }},
        {"loadFlatteningFromFile",
         [](Simulator& s, const TempDir& d) { return !s.loadFlatteningFromFile(d.file("f.kvx")); }},
        {"loadFlattening", [](Simulator& s, const TempDir&) { return !s.loadFlattening(GridReal()); }},
        {"getFlatteningRange",
         [](Simulator& s, const TempDir&) {
             // Both ends of the range are out-parameters. They are initialised but not read
             // afterwards, so the row makes no promise about their values after a failure.
             double minimum = 0.0, maximum = 0.0;
             return !s.getFlatteningRange(minimum, maximum);
         }},
        {"resetFlattening", [](Simulator& s, const TempDir&) { return !s.resetFlattening(); }},
        {"addWellFromFile",
         [](Simulator& s, const TempDir& d) { return !s.addWellFromFile("w", d.file("w.txt"), ""); }},
        {"addWell", [](Simulator& s, const TempDir&) { return !s.addWell("w", Core("w", nullptr)); }},
        {"deleteWell", [](Simulator& s, const TempDir&) { return !s.deleteWell("w"); }},
        {"extractCoreAtIndices",
         [](Simulator& s, const TempDir&) { return coreIsEmpty(s.extractCoreAtIndices(1, 1, 0.0, 1.0)); }},
        {"extractCoreAtLocation",
         [](Simulator& s, const TempDir&) {
             return coreIsEmpty(s.extractCoreAtLocation(1.0, 1.0, 0.0, 1.0));
         }},
        {"extractCores",
         [](Simulator& s, const TempDir&) {
             std::vector<Core> cores;
             // Stricter than the getWellCores row: the operation must answer false and also leave
             // the list, which starts empty, without a single core.
             return !s.extractCores(cores, 1, 1, 2, 2, 0.0, 1.0) && cores.empty();
         }},
        {"getWellCores",
         [](Simulator& s, const TempDir&) {
             std::vector<Core> cores;
             // Judges the answer alone. A core left in the list would not fail this row, unlike
             // the one for extractCores.
             return !s.getWellCores(cores);
         }},
        {"getWellReportAtIndices",
         [](Simulator& s, const TempDir&) { return s.getWellReportAtIndices(1, 1).empty(); }},
        {"getWellReportAtLocation",
         [](Simulator& s, const TempDir&) { return s.getWellReportAtLocation(1.0, 1.0).empty(); }},
        {"loadWell", [](Simulator& s, const TempDir& d) { return !s.loadWell(d.file("w.txt")); }},
        {"saveWell", [](Simulator& s, const TempDir& d) { return !s.saveWell("w", d.file("w.txt")); }},
        {"loadDomain", [](Simulator& s, const TempDir& d) { return !s.loadDomain(d.file("block.bin")); }},
        {"saveDomain", [](Simulator& s, const TempDir& d) { return !s.saveDomain(d.file("block.bin")); }},
        {"loadWells",
         [](Simulator& s, const TempDir& d) {
             // The list has to be written before the call, because here it is the refusal of the
             // negative count that sends the message at which the sink raises.
             d.write(WellListFile::FILE_NAME, "NB_WELLS = -1\n");  // refused with an error
             // Takes the folder that holds the list, not the list itself, so the path of the
             // temporary directory is passed.
             return !s.loadWells(d.path().string());
         }},
        {"saveWells", [](Simulator& s, const TempDir& d) { return !s.saveWells(d.file("wells")); }},
        {"saveParameters", [](Simulator& s, const TempDir& d) { return !s.saveParameters(d.file("p.txt")); }},
        {"loadDynamicParameters",
         [](Simulator& s, const TempDir& d) { return !s.loadDynamicParameters(d.file("dyn.txt")); }},
        {"saveDynamicParameters",
         [](Simulator& s, const TempDir& d) { return !s.saveDynamicParameters(d.file("dyn.txt")); }},
        // The state folder asks the facade whether it is ready, and that guard meets the failure.
        {"isReady", [](Simulator& s, const TempDir& d) { return !s.save(d.file("state")); }},
        {"computeHistogram",
         [](Simulator& s, const TempDir& d) { return !s.computeHistogram(d.file("h.csv"), 1.0, 10); }},
        {"saveAgeHorizon",
         [](Simulator& s, const TempDir& d) { return !s.saveAgeHorizon(d.file("a.kvx"), 1); }},
    };
    // The reference stays valid for the rest of the program because the table is static.
    return cases;
}

/// Raises a kernel text at the first message it sees, or at every message when `always`.
void raiseKernelText(Simulator& simulator, bool always) {
    // The flag must outlive this function, since the callback runs later. It is shared because a
    // std::function may be copied: with a flag held by value, each copy would count its own first
    // message and could raise again.
    auto raised = std::make_shared<bool>(false);
    // Captures by value, because both arguments are gone by the time a message arrives.
    simulator.getTracer()->setMessageCallback([raised, always](const std::string&, int32_t) {
        // With `always` false, the first message finds the flag unset and raises, and the second
        // finds it set and passes quietly. With `always` true the flag has no effect and each
        // message raises, including one logged while a failure is being handled.
        if (always || !*raised) {
            *raised = true;
            // The type matters: a KernelException has its text joined to the operation's name,
            // whereas newSequence, for example, replaces the text of a std::runtime_error with a
            // generic message.
            throw KernelException(INJECTED);
        }
    });
}

// Gives each row a fresh simulator and directory, so neither a failure nor a file can carry over
// to the next one. The checks are EXPECT and not ASSERT, so one failing operation does not hide
// those after it, and each check prints the operation's name.
void checkEveryOperation(bool always) {
    for (const GuardCase& c : guardCases()) {
        // Declared before the simulator and therefore destroyed after it, so the directory object
        // lasts as long as the simulator that was given paths in it.
        TempDir dir;
        Simulator simulator;
        // Comes before the sink is installed. A message caused by the setting itself would
        // otherwise raise outside the guarded call and, with `always` false, use up the single
        // failure. Only the init and checkParameters rows change a setting.
        c.setup(simulator);
        raiseKernelText(simulator, always);
        // Starts as false so that an exception that escapes, and so skips the assignment, also
        // fails the next check.
        bool failed = false;
        // The assignment sits inside the macro so that one call yields both facts: that nothing
        // was thrown and what was answered.
        EXPECT_NO_THROW(failed = c.failed(simulator, dir)) << c.operation;
        EXPECT_TRUE(failed) << c.operation;
        // The name is that of the guard that caught the failure, which need not be the operation
        // called. The row that calls launch(1) expects "Simulator::newSequence : injected", and
        // the row that calls save expects "Simulator::isReady : injected".
        EXPECT_EQ(simulator.getLastMessage(), std::string("Simulator::") + c.operation + " : " + INJECTED)
            << c.operation;
    }
}

// The sink goes quiet after its first exception, so whatever an operation logs while it handles
// the failure gets through.
TEST(SimulatorGuard, FirstMessageRaisesInEveryOperation) {
    checkEveryOperation(false);
}

// Here the sink also raises at messages sent during the handling of the first failure. The answers
// and last messages must be the same as in the test above, so they may not depend on the log line
// being delivered.
TEST(SimulatorGuard, SinkThatKeepsRaisingLosesOnlyTheLogLine) {
    checkEveryOperation(true);
}

}  // namespace
}  // namespace ravol::test
