#pragma once

#include <string>
#include <vector>

namespace ravol {

/// One class edit of a proportion viewer, replayed on every proportion it computes.
struct ProportionEdit {
    /// 'R' removal, 'C' merge, 'O' new order.
    char _kind = 'R';
    /// 'R': the removed keys; 'O': every key in the new order; 'C': the merged keys, then the new name.
    std::vector<std::string> _keys;
};

}  // namespace ravol
