#pragma once

#include <wx/window.h>

#include <vector>

namespace ravol::test {

/// Every window of type T under `parent`, depth first in creation order.
template <class T>
std::vector<T*> findWindows(wxWindow* parent) {
    std::vector<T*> found;
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* match = dynamic_cast<T*>(child); match != nullptr) found.push_back(match);
        const std::vector<T*> below = findWindows<T>(child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

}  // namespace ravol::test
