#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kernel/batch/BatchSequence.h"

namespace ravol {

/// The settings of a batch file's global section with their defaults, and its sequences in file
/// order: message level, system type, conditioning wells (file, trajectory and name matched by
/// position), user classes, basement and flattening surfaces, and the outputs written at the end
/// (elevations and cell heights [m], periods [iterations]; -1 leaves a block bound to the domain).
struct BatchSettings {
    std::string _batch_file;
    int32_t _trace_level = 4;
    int32_t _use_turbidite = 0;
    bool _force_simu = false;
    std::vector<BatchSequence> _sequences;
    std::vector<std::string> _well_files;
    std::vector<std::string> _well_names;
    std::vector<std::string> _well_trajs;
    int32_t _user_class_type = 1;
    std::vector<uint8_t> _user_class_facies;
    std::vector<std::string> _user_class_atts;
    std::vector<double> _user_class_mins;
    std::vector<double> _user_class_maxs;
    std::string _basement_file;
    int32_t _basement_facies = 0;
    std::string _flattening_file;
    bool _stats_on = false;
    std::string _stats_file;
    int32_t _stats_it = -1;
    bool _stats_av = false;
    bool _stats_props = false;
    bool _stats_cl = false;
    std::string _stats_cl_file;
    bool _stats_cond_on = false;
    std::string _stats_cond_file;
    bool _slices_on = false;
    std::vector<std::string> _slice_files;
    std::vector<double> _slice_z;
    bool _histo_on = false;
    std::string _histo_file;
    double _histo_dz = -1.0;
    double _histo_nz = -1.0;
    std::string _histo_in_wells_file;
    std::string _histo_out_wells_file;
    bool _block_on = false;
    std::string _block_file;
    bool _block_facies = false;
    bool _block_grain = false;
    bool _block_age = false;
    double _block_dz = -1.0;
    int32_t _block_it = 0;
    double _block_zbot = -1.0;
    double _block_ztop = -1.0;
    std::string _block_order = DEFAULT_BLOCK_ORDER;
    bool _exp_wells_on = false;
    std::vector<std::pair<int32_t, int32_t>> _exp_well_indices;
    std::vector<std::pair<double, double>> _exp_well_ranges;
    std::vector<std::string> _exp_well_files;
    bool _topo_on = false;
    std::string _topo_file;

    static inline const std::string DEFAULT_BLOCK_ORDER = "+Y +X +Z";
};

}  // namespace ravol
