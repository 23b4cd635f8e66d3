// The class edits of a proportion viewer: removal, merge and new order, their history and undo.
#include <algorithm>

#include "gui/analysis/ClassifyStringDialog.h"
#include "gui/analysis/ProportionCanvas.h"
#include "gui/analysis/ProportionConcatenateFaciesDialog.h"
#include "gui/analysis/ProportionRemoveDialog.h"
#include "gui/console/MessageBoxes.h"
#include "gui/project/Project.h"
#include "gui/project/WellsParams.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/facies/FaciesRegistry.h"

namespace ravol {
namespace {

// Applies one recorded edit to one proportion. For 'C' the last key is the name of the merged
// class and those before it are its members: {"A", "B", "AB"} merges A and B into AB. The test for
// an empty list guards end() - 1 and back().
void applyEdit(const ProportionEdit& edit, Proportion& proportion) {
    switch (edit._kind) {
        case 'C':
            if (!edit._keys.empty())
                proportion.mergeAttributes({edit._keys.begin(), edit._keys.end() - 1}, edit._keys.back());
            break;
        case 'O':
            proportion.reorderAttributes(edit._keys);
            break;
        case 'R':
            proportion.removeAttributes(edit._keys);
            break;
        default:
            break;
    }
}

}  // namespace

// Expects freshly computed proportions with unedited classes. The edits run in the order they were
// made, because a later one may name a class that an earlier merge created.
void ProportionCanvas::replayEdits(const std::vector<std::unique_ptr<Proportion>>& props) const {
    for (const ProportionEdit& edit : _edits)
        for (const auto& proportion : props) applyEdit(edit, *proportion);
}

// Gives one label per entry of _keys, in the same order, as the edit dialogs expect. A key without
// a label of its own may be the product of a merge, so it falls back to the names of its members;
// if that finds nothing too, the label stays empty.
std::vector<std::string> ProportionCanvas::classLabels() const {
    const FaciesRegistry& registry = FaciesRegistry::instance();
    WellsParams wells;
    if (_displayMode == 2 && _project != nullptr) _project->getWellsParams(wells);
    std::vector<std::string> labels;
    for (const std::string& key : _keys) {
        std::string label;
        uint8_t code = 0;
        if (_displayMode == 2)
            label = wells.user_classes.classLabel(key);
        else if (registry.findCode(key, code))
            label = registry.get(code)._name;
        else if (key == "UDF")
            label = "Undefined";
        labels.push_back(label.empty() ? mergedLabel(key) : label);
    }
    return labels;
}

// Looks up the first merge that produced this key. An edit {"A", "B", "AB"} gives "A - B" for AB;
// the last key is left out, as it is the new name itself.
std::string ProportionCanvas::mergedLabel(const std::string& key) const {
    const auto made = std::find_if(_edits.begin(), _edits.end(), [&key](const ProportionEdit& edit) {
        return edit._kind == 'C' && !edit._keys.empty() && edit._keys.back() == key;
    });
    if (made == _edits.end()) return "";
    std::string label;
    for (auto merged = made->_keys.begin(); merged + 1 < made->_keys.end(); ++merged)
        label += (label.empty() ? "" : " - ") + *merged;
    return label;
}

// This and the next four methods hide which half of the colour map is in use: grain classes in
// display mode 1, facies entries otherwise.
int ProportionCanvas::entryCount() const {
    return static_cast<int>(_displayMode == 1 ? _cmap._grmap.size() : _cmap._map.size());
}

const std::string& ProportionCanvas::entryKey(int j) const {
    return _displayMode == 1 ? _cmap.grainLabel(j) : _cmap.faciesAbbreviation(j);
}

RGBColor ProportionCanvas::entryColor(int j) {
    return _displayMode == 1 ? _cmap.grainColor(static_cast<uint8_t>(j)) : _cmap.faciesColor(j);
}

void ProportionCanvas::removeEntry(int j) {
    if (_displayMode == 1)
        _cmap.removeGrainClass(j);
    else
        _cmap.removeFacies(j);
}

void ProportionCanvas::addEntry(FaciesColorMap& map, const std::string& key, const std::string& name,
                                const RGBColor& color) const {
    if (_displayMode == 1)
        map.addGrainClass(key, color);
    else
        map.addFacies(key, name, color);
}

// Call this before changing _cmap or _keys, and once per edit, so that onCancel() can take one
// entry off each list.
void ProportionCanvas::remember() {
    _history_cmap.push_back(_cmap);
    _history_keys.push_back(_keys);
}

// Changes the proportions on screen at once and keeps the edit, so that update() can repeat it on
// new ones.
void ProportionCanvas::record(ProportionEdit edit) {
    for (const auto& proportion : _props) applyEdit(edit, *proportion);
    _edits.push_back(std::move(edit));
    Refresh();
}

void ProportionCanvas::onRemove(wxCommandEvent&) {
    ProportionRemoveDialog dialog(_keys, classLabels(), this);
    if (dialog.ShowModal() != wxID_OK) return;
    remember();
    std::vector<bool> flags;
    dialog.getChecked(flags);
    std::vector<std::string> removed;
    int j = 0;
    for (const bool remove : flags) {
        // The index moves on only past a class that stays, because a removal slides the next one
        // into its place. With A, B, C and the last two ticked, j stays at 1 and takes B, then C.
        if (!remove) {
            ++j;
            continue;
        }
        if (j >= entryCount() || j >= static_cast<int>(_keys.size())) break;
        removed.push_back(entryKey(j));
        removeEntry(j);
        _keys.erase(_keys.begin() + j);
    }
    // With nothing ticked an edit without keys is still recorded, which keeps the edits in step
    // with the history saved above.
    record({'R', removed});
}

void ProportionCanvas::onConcatenate(wxCommandEvent&) {
    ProportionConcatenateFaciesDialog dialog(_keys, classLabels(), this);
    // A refused choice brings the dialog back; Cancel or an accepted choice ends the loop.
    while (dialog.ShowModal() == wxID_OK) {
        std::vector<bool> flags;
        std::string name;
        dialog.getSelection(flags, name);
        const std::string message = refusal(flags, name);
        if (message.empty()) {
            // With no class ticked the kernel would merge nothing: no edit is recorded.
            if (std::find(flags.begin(), flags.end(), true) != flags.end()) merge(flags, name);
            return;
        }
        MessageBoxes::show(message, "Watch out!");
    }
}

// An empty result means the merge may go ahead. With A, B and C shown, merging A and B under the
// name A is accepted, since the old A disappears, but C is refused.
std::string ProportionCanvas::refusal(const std::vector<bool>& merged, const std::string& name) const {
    if (name.empty()) return "You must give a name to your new facies!";
    // Two classes of one name would leave the colour map one entry short of the proportions.
    for (size_t i = 0; i < _keys.size(); ++i)
        if (_keys[i] == name && !(i < merged.size() && merged[i]))
            return "A facies named " + name + " is already shown\nand not concatenated!";
    return "";
}

// Takes the chosen classes out of the colour map, then rebuilds map and keys with the new class
// where the first chosen one stood. Merging B and D of A, B, C, D into M records {"B", "D", "M"}
// and leaves A, M, C. The new class takes the colour of B.
void ProportionCanvas::merge(const std::vector<bool>& flags, const std::string& name) {
    remember();
    std::vector<std::string> merged;
    RGBColor color{};
    int g = -1;
    int j = 0;
    for (const bool chosen : flags) {
        if (!chosen) {
            ++j;
            continue;
        }
        if (j >= entryCount()) break;
        merged.push_back(entryKey(j));
        // Nothing before the first chosen class is removed, so its index still marks the right
        // place in the shortened map.
        if (g < 0) {
            color = entryColor(j);
            g = j;
        }
        removeEntry(j);
    }
    merged.push_back(name);
    record({'C', merged});
    FaciesColorMap map(true);
    std::vector<std::string> keys;
    const auto add = [&](const std::string& key, const std::string& longName, const RGBColor& entry) {
        addEntry(map, key, longName, entry);
        keys.push_back(key);
    };
    // Runs one step past the last entry so that the merged class can also go at the end. Merging B
    // and C of A, B, C leaves one entry and g = 1, which is reached only on that extra step.
    for (int i = 0; i <= entryCount(); ++i) {
        if (i == g) add(name, name, color);
        if (i == entryCount()) break;
        const bool grain = _displayMode == 1;
        // Grain classes carry no long name, so _names is read for the other modes only.
        add(entryKey(i), grain ? "" : _cmap._names[static_cast<size_t>(i)], entryColor(i));
    }
    _cmap = map;
    _keys = keys;
    Refresh();
}

void ProportionCanvas::onClassify(wxCommandEvent&) {
    ClassifyStringDialog dialog(_keys, classLabels(), this);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::vector<std::string> order = dialog.getKeys();
    // The old map is saved first, and it also supplies the colours below, so each class keeps its
    // colour wherever it moves.
    remember();
    FaciesColorMap map(true);
    for (const std::string& key : order)
        addEntry(map, key, key,
                 _displayMode == 1 ? _cmap.grainColorByLabel(key) : _cmap.faciesColorByName(key));
    _cmap = map;
    _keys = order;
    record({'O', order});
}

// Undoes the latest edit. Removed or merged classes cannot be recovered from the edited
// proportions, so the saved map and keys are put back and everything is computed again with the
// remaining edits replayed.
void ProportionCanvas::onCancel(wxCommandEvent&) {
    if (_edits.empty()) return;
    RAVOL_CHECK(!_history_cmap.empty());
    RAVOL_CHECK(!_history_keys.empty());
    RAVOL_CHECK(_history_cmap.size() == _history_keys.size());
    _edits.pop_back();
    _cmap = _history_cmap.back();
    _history_cmap.pop_back();
    _keys = _history_keys.back();
    _history_keys.pop_back();
    updateOrClose();
}

void ProportionCanvas::onRestoreColors(wxCommandEvent&) {
    // The forced reset drops every edit and its history along with the colours, so merged and
    // removed classes come back and this step cannot be undone. The proportions must then be
    // recomputed to match.
    setDisplayMode(_displayMode, true);
    update();
}

}  // namespace ravol
