#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/batch/BatchSequence.h"
#include "kernel/batch/SectionLines.h"

namespace ravol {

/// The settings of a batch file's global section with their defaults, and its sequences in file
/// order: message level, system type, conditioning wells (file, trajectory and name matched by
/// position), user classes, basement and flattening surfaces, and the outputs written at the end,
/// each present once one of its keywords asked for it (elevations and cell heights [m], periods
/// [iterations]; -1 leaves a block bound to the domain).
struct BatchSettings {
    static inline const std::string DEFAULT_BLOCK_ORDER = "+Y +X +Z";

    /// The statistics tables: a line every `interval` iterations, or before each avulsion, with
    /// every facies proportion when asked, and the centerline's table.
    struct Statistics {
        std::string file;
        int32_t interval = -1;
        bool beforeAvulsion = false;
        bool allProportions = false;
        bool centerline = false;
        std::string centerlineFile;
    };
    /// Horizontal facies slices: one file per elevation, matched by position.
    struct Slices {
        std::vector<std::string> files;
        std::vector<double> elevations;
    };
    /// The histogram of the block's beds, by class thickness or class count, and those of the input
    /// and extracted wells.
    struct Histogram {
        std::string file;
        double classSize = -1.0;
        double classCount = -1.0;
        std::string inWellsFile;
        std::string outWellsFile;
    };
    /// The 3-D block of the deposits, at the end or every `period` iterations.
    struct Block {
        std::string file;
        bool facies = false;
        bool grain = false;
        bool age = false;
        double dz = -1.0;
        int32_t period = 0;
        double zbot = -1.0;
        double ztop = -1.0;
        std::string order = DEFAULT_BLOCK_ORDER;
    };
    /// Wells extracted from the block: column and row, elevation range and file, matched by position.
    struct ExtractedWells {
        std::vector<std::pair<int32_t, int32_t>> indices;
        std::vector<std::pair<double, double>> ranges;
        std::vector<std::string> files;
    };

    std::string _batch_file;
    /// The global section's lines, by keyword, for the checks made once the file is read.
    SectionLines _lines;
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
    std::optional<Statistics> _statistics;
    std::optional<std::string> _conditioning_stats_file;
    std::optional<Slices> _slices;
    std::optional<Histogram> _histogram;
    std::optional<Block> _block;
    std::optional<ExtractedWells> _extracted_wells;
    std::optional<std::string> _topo_file;
};

}  // namespace ravol
