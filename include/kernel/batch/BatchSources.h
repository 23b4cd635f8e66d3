#pragma once

#include <map>
#include <string>
#include <vector>

#include "kernel/batch/BatchSection.h"
#include "kernel/wells/UserClassList.h"

namespace ravol {

/// What a project hands over to write a batch file that reproduces its simulation: its conditioning
/// wells (well name -> well file, in name order), its user classes, its flattening surface and its
/// sequences, one section each; without sections, one sequence of the simulator's current state with
/// the files of its upper-limit, erosive, tectonic and erodibility surfaces (empty or "None": no
/// file), and whether the erodibility map was converted.
struct BatchSources {
    std::map<std::string, std::string> _wells;
    UserClassList _user_classes;
    std::string _flattening_file;
    std::string _zul_file;
    std::string _erosive_file;
    std::string _tecto_file;
    std::string _emap_file;
    bool _emap_convert = false;
    std::vector<BatchSection> _sequences;
};

}  // namespace ravol
