#include "kernel/batch/BatchRunner.h"

#include "interface/iSimulator.h"
#include "kernel/batch/BatchFile.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/FileHelpers.h"
#include "kernel/foundation/BaseDataFile.h"
#include "kernel/foundation/CellOrder.h"
#include "kernel/foundation/NumberText.h"
#include "kernel/foundation/Tracer.h"

namespace ravol {

namespace {

using Entry = BatchRunner::Entry;

struct Keyword {
    const char* key;
    void (*apply)(BatchRunner&, const Entry&);
};

// WELL_FILE, WELL_TRAJ and EXP_WELL are read by their own functions.
const Keyword TEXT_KEYWORDS[] = {
    {"WELL_NAME", [](BatchRunner& r, const Entry& e) { r._well_names.push_back(e.value); }},
    {"BASEMENT_TOPO", [](BatchRunner& r, const Entry& e) { r._basement_file = e.value; }},
    {"USER_CLASS_ATT", [](BatchRunner& r, const Entry& e) { r._user_class_atts.push_back(e.value); }},
    {"FLATTENING_FILE", [](BatchRunner& r, const Entry& e) { r._flattening_file = e.value; }},
    {"KVX_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._block_file = e.value;
         r._block_on = true;
     }},
    {"KVX_ORDER",
     [](BatchRunner& r, const Entry& e) {
         r._block_order = e.value;
         r._block_on = true;
     }},
    {"STATS_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._stats_file = e.value;
         r._stats_on = true;
     }},
    {"STATS_CL_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._stats_cl_file = e.value;
         r._stats_cl = true;
         r._stats_on = true;
     }},
    {"STATS_COND_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._stats_cond_file = e.value;
         r._stats_cond_on = true;
     }},
    {"SLICE_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._slice_files.push_back(e.value);
         r._slices_on = true;
     }},
    {"TOPO_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._topo_file = e.value;
         r._topo_on = true;
     }},
    {"HISTO_FILE",
     [](BatchRunner& r, const Entry& e) {
         r._histo_file = e.value;
         r._histo_on = true;
     }},
};

int32_t integerOf(const Entry& e) { return e.input.integer(e.key, e.number); }
bool flagOf(const Entry& e) { return e.number != 0.0; }

const Keyword NUMBER_KEYWORDS[] = {
    {"VERBOSE", [](BatchRunner& r, const Entry& e) { r._trace_level = flagOf(e) ? 4 : 3; }},
    {"TRACE_LEVEL", [](BatchRunner& r, const Entry& e) { r._trace_level = integerOf(e); }},
    {"USE_TURBIDITE", [](BatchRunner& r, const Entry& e) { r._use_turbidite = integerOf(e); }},
    {"FORCE_SIMU", [](BatchRunner& r, const Entry& e) { r._force_simu = flagOf(e); }},
    {"USER_CLASS_TYPE", [](BatchRunner& r, const Entry& e) { r._user_class_type = integerOf(e); }},
    {"USER_CLASS_FAC_ID",
     [](BatchRunner& r, const Entry& e) { r._user_class_facies.push_back(e.input.byte(e.key, e.number)); }},
    {"USER_CLASS_MIN_ITV", [](BatchRunner& r, const Entry& e) { r._user_class_mins.push_back(e.number); }},
    {"USER_CLASS_MAX_ITV", [](BatchRunner& r, const Entry& e) { r._user_class_maxs.push_back(e.number); }},
    {"BASEMENT_FACIES", [](BatchRunner& r, const Entry& e) { r._basement_facies = integerOf(e); }},
    {"KVX_IT",
     [](BatchRunner& r, const Entry& e) {
         r._block_it = integerOf(e);
         r._block_on = true;
     }},
    {"KVX_ZBOT",
     [](BatchRunner& r, const Entry& e) {
         r._block_zbot = e.number;
         r._block_on = true;
     }},
    {"KVX_ZTOP",
     [](BatchRunner& r, const Entry& e) {
         r._block_ztop = e.number;
         r._block_on = true;
     }},
    {"KVX_DZ",
     [](BatchRunner& r, const Entry& e) {
         r._block_dz = e.number;
         r._block_on = true;
     }},
    {"KVX_FACIES",
     [](BatchRunner& r, const Entry& e) {
         r._block_facies = flagOf(e);
         r._block_on = true;
     }},
    {"KVX_GRAIN",
     [](BatchRunner& r, const Entry& e) {
         r._block_grain = flagOf(e);
         r._block_on = true;
     }},
    {"KVX_AGE",
     [](BatchRunner& r, const Entry& e) {
         r._block_age = flagOf(e);
         r._block_on = true;
     }},
    {"STATS_IT",
     [](BatchRunner& r, const Entry& e) {
         r._stats_it = integerOf(e);
         if (r._stats_it > 0) r._stats_on = true;
     }},
    {"STATS_AV",
     [](BatchRunner& r, const Entry& e) {
         r._stats_av = flagOf(e);
         if (r._stats_av) r._stats_on = true;
     }},
    {"STATS_PROPS",
     [](BatchRunner& r, const Entry& e) {
         r._stats_props = flagOf(e);
         if (r._stats_props) r._stats_on = true;
     }},
    {"STATS_CL",
     [](BatchRunner& r, const Entry& e) {
         r._stats_cl = flagOf(e);
         if (r._stats_cl) r._stats_on = true;
     }},
    {"SLICE_Z",
     [](BatchRunner& r, const Entry& e) {
         r._slice_z.push_back(e.number);
         r._slices_on = true;
     }},
    {"HISTO_DZ",
     [](BatchRunner& r, const Entry& e) {
         r._histo_dz = e.number;
         r._histo_on = true;
     }},
    {"HISTO_NZ",
     [](BatchRunner& r, const Entry& e) {
         r._histo_nz = e.number;
         r._histo_on = true;
     }},
};

const std::string GLOBAL_SECTION = "[GLOBAL]";
const std::string SEQUENCE_SECTION = "[NEW_SEQ]";
constexpr int32_t LAST_FACIES = 13;

}  // namespace

BatchRunner::BatchRunner(iSimulator& simulator) : _simulator(simulator) { reset(); }

void BatchRunner::reset() {
    BatchRunner defaults(_simulator, 0);
    _batch_file.clear();
    _trace_level = 4;
    _use_turbidite = 0;
    _force_simu = false;
    _sequences.clear();
    _well_files.clear();
    _well_names.clear();
    _well_trajs.clear();
    _user_class_type = 1;
    _user_class_facies.clear();
    _user_class_atts.clear();
    _user_class_mins.clear();
    _user_class_maxs.clear();
    _basement_file.clear();
    _basement_facies = 0;
    _flattening_file.clear();
}

}  // namespace ravol
