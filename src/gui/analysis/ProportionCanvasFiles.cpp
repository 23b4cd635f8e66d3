// The numbers of a proportion viewer: its global proportion, the proportion table and slice files
// and the statistics dialog.
#include "gui/analysis/CoreChain.h"
#include "gui/analysis/ProportionCanvas.h"
#include "gui/analysis/ProportionGridDialog.h"
#include "gui/analysis/ProportionSliceDialog.h"
#include "gui/analysis/ViewerHost.h"
#include "gui/console/MessageBoxes.h"
#include "gui/widgets/FileDialogs.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/wells/Core.h"

namespace ravol {
namespace {

// Stands for a bound or a coordinate that is not given. globalProportion compares it with ==, so
// callers must pass this very constant and not a computed value.
constexpr double UNSET = 1e30;
const char* const SAND_TEXT =
    "Sand proportion is composed from Channel Lag, Point Bar / LAPs, Sand Plug and Crevasse Splay 1";

}  // namespace

// Computes a proportion of one single level over the given cores, or over all sets of _cores when
// the pointer is null. An UNSET bound falls back on the viewer's own _min or _max. The result is
// null when the kernel throws a KernelException, so callers must test it before use.
std::unique_ptr<Proportion> ProportionCanvas::globalProportion(const CoreSource* cores, double low,
                                                               double high) {
    std::vector<const CoreSource*> sources;
    for (const auto& set : _cores) sources.push_back(set.get());
    const CoreChain all(sources);
    std::vector<std::unique_ptr<Proportion>> global;
    // The single proportion sits in a vector because replayEdits is handed a vector.
    global.push_back(newProportion());
    global.front()->_progress = nullptr;
    try {
        global.front()->computeByNbLevels(baseClasses(), cores != nullptr ? *cores : all, 1,
                                          low == UNSET ? _min : low, high == UNSET ? _max : high);
    } catch (const KernelException&) {
        return nullptr;
    }
    // The edits apply to computed shares, so they come after computeByNbLevels and before the
    // result is moved out.
    replayEdits(global);
    return std::move(global.front());
}

void ProportionCanvas::onSave(wxCommandEvent&) {
    saveTable();
}

// Serves both the save command and the Save button of the statistics dialog. The test for an empty
// _props also protects writeTable, which reads _props.front().
void ProportionCanvas::saveTable() {
    if (_props.empty()) return;
    const wxString path = FileDialogs::saveFile(this, "Save " + _title);
    // No path means that the user gave up, and nothing is written or reported.
    if (!path.empty())
        tellFailure(
            OutDataFile::replace(path.utf8_string(), [this](OutDataFile& file) { writeTable(file); }));
}

// An empty text stands for success, so the result of OutDataFile::replace can be passed in
// untested.
void ProportionCanvas::tellFailure(const std::string& failure) const {
    if (!failure.empty())
        MessageBoxes::show("Error: Cannot save " + _title.utf8_string() + ".\n" + failure, "Error!");
}

// Writes the comments, the column titles, then the values of each proportion followed by an empty
// line, and last the global proportion if there is one. _props must not be empty.
void ProportionCanvas::writeTable(OutDataFile& file) {
    const std::string title = _title.utf8_string();
    file.writeComment(title);
    file.writeComment("");
    if (_matrix) {
        file.writeComment("Number of " + title + " along Ox: " + std::to_string(_nox));
        file.writeComment("Number of " + title + " along Oy: " + std::to_string(_noy));
        file.writeComment("The following array represents the NX*NY of the " + title);
        file.writeComment("Order of storage is increasing X then increasing Y");
    }
    file.writeComment("Each line contains information for one level of one " + title);
    file.writeComment(SAND_TEXT);
    file.writeComment("Each column represents successively:");
    // Computed before the column titles are written, because its presence decides on the total
    // column. Titles, headers and values all receive the same three flags, which keeps their
    // columns aligned.
    const std::unique_ptr<Proportion> global = globalProportion(nullptr, UNSET, UNSET);
    const bool removed = removedColumn();
    const bool unavailable = unavailableColumn();
    const bool total = global != nullptr;
    _props.front()->rowTitle(file, removed, unavailable, total, false);
    _props.front()->writeHeader(file, removed, unavailable, total, false);
    for (const auto& proportion : _props) {
        // The last two arguments are the place of a well in writeSlice; a table row has none,
        // hence UNSET.
        proportion->writeValues(file, removed, unavailable, total, UNSET, UNSET);
        file.writeLine("");
    }
    if (!global) return;
    file.writeComment("Total in one level");
    global->writeHeader(file, removed, unavailable, total, false);
    global->writeValues(file, removed, unavailable, total, UNSET, UNSET);
}

// Asks for the bounds first and the file second; cancelling either one leaves without writing.
void ProportionCanvas::onSlice(wxCommandEvent&) {
    if (_props.empty()) return;
    double low = 0;
    double high = 0;
    if (!askSlice(low, high)) return;
    const wxString path = FileDialogs::saveFile(this, "Save Proportion Slice");
    if (!path.empty())
        tellFailure(OutDataFile::replace(path.utf8_string(),
                                         [&](OutDataFile& file) { writeSlice(file, low, high); }));
}

// Asks again until the bounds are accepted or the dialog is left. With limits 0 and 10, the pair 4
// and 4 fails the first test, 2 and 12 fails the second, and 2 and 10 is accepted. Rejected values
// stay in low and high, so they count only when the result is true.
bool ProportionCanvas::askSlice(double& low, double& high) {
    ProportionSliceDialog dialog(_minLabel, _maxLabel, this);
    while (dialog.ShowModal() == wxID_OK) {
        low = dialog.getMin();
        high = dialog.getMax();
        // The negated form also rejects a bound that is not a number, since each comparison with
        // NaN is false.
        if (!(low < high))
            MessageBoxes::show("Boundaries are not consistent.", "Nota Bene!");
        else if (low < _min || high > _max)
            MessageBoxes::show("Boundaries are not consistent\nwith current " + _title.utf8_string(),
                               "Nota Bene!");
        else
            return true;
    }
    return false;
}

// Writes one line of values for each core whose proportion between low and high can be computed.
// The first proportion of the viewer supplies only titles and headers, so _props must not be
// empty.
void ProportionCanvas::writeSlice(OutDataFile& file, double low, double high) {
    file.writeComment(_title.utf8_string() + " Proportion Slice");
    file.writeComment("");
    file.writeComment("For each well position, information are given on one line");
    file.writeComment(SAND_TEXT);
    file.writeComment("Each column represents successively:");
    const bool removed = removedColumn();
    const bool unavailable = unavailableColumn();
    // The proportion of the first set is computed only to see whether there is one, then dropped.
    // The answer holds for the titles and for the rows of all sets.
    const bool total = _cores.empty() ? false : globalProportion(_cores.front().get(), low, high) != nullptr;
    const Proportion& first = *_props.front();
    first.rowTitle(file, removed, unavailable, total, true);
    for (const auto& set : _cores) {
        first.writeHeader(file, removed, unavailable, total, true);
        // A chain of one core makes globalProportion work on that well alone. A null result skips
        // the line of that well, and the others still follow.
        set->forEach([&](const Core& core) {
            const CoreChain one(core);
            if (const auto slice = globalProportion(&one, low, high)) {
                const Point2D at = core.getLocation();
                slice->writeValues(file, removed, unavailable, total, at.get_abscissa(), at.get_ordinate());
            }
            return true;
        });
        file.writeLine("");
    }
}

void ProportionCanvas::onStatistics(wxCommandEvent&) {
    if (_props.empty()) return;
    RAVOL_CHECK(_host != NULL);
    _host->set_progress_text(_title, "");
    // Computing and filling the grids both run under the progress text, which is ended before the
    // modal dialog waits for the user.
    const std::unique_ptr<Proportion> global = globalProportion(nullptr, UNSET, UNSET);
    const bool removed = removedColumn();
    const bool unavailable = unavailableColumn();
    // With a global proportion the grids gain a Total row and a total column; without one, the
    // other constructor leaves both out.
    std::unique_ptr<ProportionGridDialog> dial =
        global ? std::make_unique<ProportionGridDialog>(_props, *global, removed, unavailable, this)
               : std::make_unique<ProportionGridDialog>(_props, removed, unavailable, this);
    _host->end_progress();
    RAVOL_CHECK(dial != NULL);
    // The Save button carries wxID_OK. saveTable computes the global proportion anew through
    // writeTable and does not take it from the dialog.
    if (dial->ShowModal() == wxID_OK) saveTable();
}

}  // namespace ravol
