#pragma once

#include <map>
#include <string>

#include "kernel/wells/UserClassList.h"

namespace ravol {

/// What a project hands over to write a batch file that reproduces its simulation: its conditioning
/// wells (well name -> well file, in name order), its user classes, and the files of its flattening,
/// upper-limit, erosive, tectonic and erodibility surfaces (empty or "None": no file), with whether the
/// erodibility map was converted.
struct BatchSources {
    std::map<std::string, std::string> _wells;
    UserClassList _user_classes;
    std::string _flattening_file;
    std::string _zul_file;
    std::string _erosive_file;
    std::string _tecto_file;
    std::string _emap_file;
    bool _emap_convert = false;
};

}  // namespace ravol
