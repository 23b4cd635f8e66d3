#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "kernel/batch/BatchEntry.h"
#include "kernel/batch/BatchFile.h"
#include "kernel/batch/SectionLines.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/inference/NexusParameters.h"

namespace ravol {

class BatchRunner;
class iSimulator;
class Tracer;

/// One parameter sequence of a batch file: the number of iterations to run, the surfaces, centerline
/// and snapshot to apply before it, the simulator parameters to change (keyword -> value), the
/// non-expert targets, and what to save or erase after it. Filled from a "[NEW_SEQ]" section by parse,
/// then checked by prepare without touching the simulator; run applies it to the simulator.
/// Elevations and depths in [m], counts in iterations; 1e30 and 2147483647 mean not given.
class BatchSequence {
public:
    /// The keywords a sequence section reads itself, in the order it looks them up; the numeric
    /// keywords of the parameter store act in it too.
    static std::vector<std::string> sectionKeywords();
    /// A sequence section as the batch file's reader takes it.
    static BatchFile::Section section();

    explicit BatchSequence(iSimulator& simulator);
    BatchSequence(const BatchSequence&) = default;
    ~BatchSequence() = default;

    /// Reads the keyword lines of one sequence section; prepare checks them. On return the file's line
    /// buffer holds the "[NEW_SEQ]" header that ended the section (empty at the end of the file).
    bool parse(BatchFile& file, int32_t number, bool forceSimu);
    /// Checks that the sequence ends, that its settings agree and that the files it names are readable.
    bool prepare();
    /// True when the sequence loads an upper limit (ZUL_TOPO, ZUL_FILE), or gives the one in force a
    /// type other than 0 (ZUL_TYPE alone): the limit can stop it.
    bool asksUpperLimit() const;
    /// True when the parameters hold COND_WELL_STOP_HONORED with a value other than 0.
    bool hasWellStopHonored() const;
    /// Turns on the export of the 3-D block every `period` iterations.
    void setPeriodicBlock(int32_t period);
    /// Applies the sequence to the simulator and runs it; the runner serves the global section and the
    /// block export. A run status code: 0, 7, 8 or 9 let the batch go on.
    int run(BatchRunner& runner);
    /// Writes a sequence section from the simulator's current state into `out`, copying the named
    /// input files under `folder`; true when written completely.
    static bool write(std::ostream& out, iSimulator& simulator, const std::string& folder,
                      const std::string& zulFile, const std::string& erosiveFile,
                      const std::string& tectoFile, const std::string& emapFile, bool converted);

    int32_t _number = UNDEFINED_INT;
    bool _force_simu = false;
    bool _nexus_on = false;
    NexusParameters _nexus;
    bool _neqsus_on = false;
    NexusParameters _neqsus;
    std::map<std::string, double> _parameters;
    std::vector<int32_t> _sed_load_vol;
    iSimulator& _simulator;
    int32_t _launch_it = UNDEFINED_INT;
    uint32_t _sinuosity_interval = 1;
    int32_t _curvature_pts_nb = 3;
    double _scour_factor = -1.0;
    double _friction_coeff = -1.0;
    double _bank_erod_coeff = UNDEFINED_REAL;
    int32_t _cond_mig_wells_factor = -1;
    bool _cond_av_wells = true;
    bool _cond_wells_force_av = true;
    bool _cond_wells_av_mp = false;
    bool _cond_wells_block_av = true;
    double _cond_wells_block_av_ratio = 0.5;
    bool _no_abandoned_channel_filling = false;
    bool _old_filling_algorithm = false;
    bool _block_periodic = false;
    int32_t _block_it = -1;
    bool _zul_on = false;
    double _zul_topo = UNDEFINED_REAL;
    std::string _zul_file;
    bool _emap_on = false;
    std::string _emap_file;
    bool _emap_convert = false;
    bool _new_cl_on = false;
    std::string _new_cl_file;
    Point2D _new_cl_point{UNDEFINED_REAL, UNDEFINED_REAL};
    bool _new_topo_on = false;
    double _new_topo_value = UNDEFINED_REAL;
    std::string _new_topo_file;
    int32_t _new_topo_mode = 1;
    int32_t _new_topo_facies = 0;
    bool _erosive_on = false;
    std::string _erosive_file;
    bool _tecto_on = false;
    std::string _tecto_file;
    bool _snap_load_on = false;
    std::string _snap_load_dir;
    bool _snap_save_on = false;
    std::string _snap_save_dir;
    bool _erase_facies_on = false;
    double _erase_facies = 0.0;
    bool _erase_facies_fk_on = false;
    double _erase_facies_fk = 0.0;

    /// The section's lines, by keyword, for the checks made once it is read.
    SectionLines _lines;

    using Entry = BatchEntry;

private:
    Tracer& tracer() const;
    /// Applies a text keyword; false, with the refusal logged, when its value is refused.
    bool applyText(const Entry& entry);
    /// Applies a numeric keyword, or stores the number as a parameter.
    void applyNumber(const Entry& entry);
    /// False, with the line and the refusal logged, when the entry's keyword has hard limits that
    /// its number breaks.
    bool isWithinHardLimits(const Entry& entry) const;
    /// True for an empty `reason`; otherwise false with the entry's refusal for it logged.
    bool refuse(const Entry& entry, const std::string& reason) const;
    /// NEW_CL_POINT "x;y" (or one number for both): each a finite real, or the line is refused.
    bool readCenterlinePoint(const Entry& entry);
    /// SED_LOAD_VOL: one whole number per grain-size class (`BatchInput::wholeNumberRefusal`), separated
    /// by ";" (the last one repeated when fewer are given), or the line is refused.
    bool readSedimentLoads(const Entry& entry);
    /// After the section: the stratigraphic upper limit drops the erodibility map; ZUL_TYPE defaults to 1
    /// with a limit the section loads.
    void settleUpperLimit();
    bool checkIterations() const;
    bool checkSnapshot() const;
    bool checkTopography() const;
    bool checkCenterline() const;
    bool checkUpperLimit() const;
    bool checkSurfaces() const;
    /// Logs the refusal for `reason` at the line of `key` (at the section's header when no line gives
    /// it) and answers false.
    bool fail(const std::string& key, const std::string& reason) const;
    /// Refused at the line of `key`: `undefined` when `file` is empty, `prefix + file + " is not
    /// readable"` when it cannot be read.
    bool checkFile(const std::string& key, const std::string& file, const std::string& undefined,
                   const std::string& prefix) const;
};

}  // namespace ravol
