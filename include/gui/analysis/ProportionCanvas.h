#pragma once

#include <wx/brush.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/analysis/ProportionEdit.h"
#include "gui/analysis/ProportionObserver.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/CoreSource.h"
#include "kernel/wells/Proportion.h"

class wxBitmap;
class wxCommandEvent;
class wxDC;
class wxPaintEvent;
class wxSizeEvent;

namespace ravol {

class OutDataFile;
class Project;
class ViewerHost;

/// The window of proportions computed from cores: a matrix of `_nox` by `_noy` diagrams, each the
/// class shares of one proportion by level. The subclasses say where the cores come from (the
/// project's wells or the simulated block) and what is counted (elevation levels or bed
/// thicknesses); this base keeps the level settings, the classes shown with their colours, computes
/// one proportion per core set and draws them.
class ProportionCanvas : public wxFrame {
public:
    /// Menu identifiers of the viewer.
    enum MenuId : int {
        ID_BACKGROUND = 0,
        ID_COPY = 1,
        ID_PRINT = 2,
        ID_CHANGE_COLORS = 3,
        ID_RESTORE_COLORS = 4,
        ID_UPDATE = 5,
        ID_CANCEL = 6,
        ID_CHANGE_PARAMETERS = 7,
        ID_SAVE = 8,
        ID_SHOW_REMOVED = 9,
        ID_SHOW_UNAVAILABLE = 10,
        ID_REMOVE = 11,
        ID_CONCATENATE = 12,
        ID_CLASSIFY = 13,
        ID_SLICE = 14,
        ID_SWITCH_ORIENTATION = 15,
        ID_STATISTICS = 16,
    };
    /// More levels than this are refused before any table is allocated.
    static constexpr int32_t MAX_LEVELS = 1000000;

    /// `host` is the window that opens the viewer (not owned); without one the viewer has no
    /// parent, and an update or the statistics raise an invariant failure.
    ProportionCanvas(Project* project, int32_t levels, const FaciesColorMap& faciesMap,
                     const FaciesColorMap& attributeMap, bool matrix, ViewerHost* host);
    ~ProportionCanvas() override;

    /// The lower and upper limit of the data of the core sets.
    virtual void getDataRange(double& low, double& high) const = 0;
    /// Rebuilds the core sets from the data source; false, with no core set, on failure.
    virtual bool extractData() = 0;
    /// An empty proportion of the viewer's kind.
    virtual std::unique_ptr<Proportion> newProportion() const = 0;

    void createMenus();
    void setDataSource(int32_t source);
    /// A new mode, or `reset`, starts the classes again from those of the mode.
    void setDisplayMode(int32_t mode, bool reset);
    /// Extracts the data and takes the unfixed limits from it; computes nothing.
    bool initData();
    /// Extracts the data again and computes every proportion; false, the previous drawing kept,
    /// when the data or the settings give nothing to draw.
    bool update();
    /// Runs the parameters dialog until its values are accepted; `first` for the call right after
    /// creation, whose Cancel closes the viewer.
    void changeParameters(bool first);
    /// The matrix of diagrams in a rectangle of the given size at the context's origin.
    void drawProportions(wxDC& dc, int width, int height);
    /// The cells of a matrix centred in the rectangle with gaps of 4, column by column from the
    /// left, each column from the bottom row up.
    static std::vector<wxRect> cellLayout(int width, int height, int nox, int noy);

    /// Applies every recorded class edit, in order, to each proportion.
    void replayEdits(const std::vector<std::unique_ptr<Proportion>>& props) const;
    /// The proportion of the cores (all of them when none) over one level from `low` to `high`
    /// (1e30: the viewer's limit), with the class edits replayed; none when the viewer gives none or
    /// the kernel refuses the limits.
    virtual std::unique_ptr<Proportion> globalProportion(const CoreSource* cores, double low, double high);
    /// One long label per current class: the facies name, the user-class label or the merged keys.
    std::vector<std::string> classLabels() const;
    const std::vector<std::string>& keys() const { return _keys; }
    const FaciesColorMap& colorMap() const { return _cmap; }
    const std::vector<ProportionEdit>& edits() const { return _edits; }

    bool hasData() const { return !_cores.empty(); }
    const std::vector<std::unique_ptr<Proportion>>& proportions() const { return _props; }

    void onUpdate(wxCommandEvent& event);
    void onChangeParameters(wxCommandEvent& event);
    void onSwitchOrientation(wxCommandEvent& event);
    void onShowRemoved(wxCommandEvent& event);
    void onShowUnavailable(wxCommandEvent& event);
    void onBackgroundColor(wxCommandEvent& event);
    /// The colour dialog on the current classes; Cancel gives the colours back.
    void onChangeColors(wxCommandEvent& event);
    void onSave(wxCommandEvent& event);
    void onSlice(wxCommandEvent& event);
    void onStatistics(wxCommandEvent& event);
    void onRemove(wxCommandEvent& event);
    void onConcatenate(wxCommandEvent& event);
    void onClassify(wxCommandEvent& event);
    /// Undoes the last class edit.
    void onCancel(wxCommandEvent& event);
    /// Drops every class edit.
    void onRestoreColors(wxCommandEvent& event);
    void onPaint(wxPaintEvent& event);
    /// Prints the diagrams on one page of the page's size; a cancel or a failure is reported.
    void onPrint(wxCommandEvent& event);
    /// Puts a picture of the diagrams at the client size on the clipboard, whether or not the last
    /// update succeeded.
    void onCopy(wxCommandEvent& event);

    void onSize(wxSizeEvent& event);

protected:
    /// What the parameters dialog sets.
    struct Setting {
        int32_t nox = 1;
        int32_t noy = 1;
        bool useNl = true;
        int32_t nl = 0;
        bool useTh = false;
        double th = 0;
        bool fixMin = false;
        double min = 0;
        bool fixMax = false;
        double max = 0;
        double closure = 0;
        int32_t mode = 0;
    };

    /// The limits the user has not fixed follow the data.
    void takeFreeLimitsFromData();
    /// The base classes of the current display mode.
    std::vector<std::string> baseClasses() const;
    /// How the levels are set: by their number between the limits, by their thickness between the
    /// limits, or by both from the lower limit up.
    enum class Levels { COUNT, THICKNESS, COUNT_AND_THICKNESS };
    Levels levelsBy() const;
    /// True when the settings give level tables the kernel can allocate and fill.
    bool computable() const;
    /// One proportion per core set with the current settings; false when stopped or refused.
    bool computeProportions(std::vector<std::unique_ptr<Proportion>>& props);
    /// Shows the message of every check the candidate fails; true when it fails none.
    bool checked(const Setting& candidate) const;
    Setting current() const;
    void apply(const Setting& setting);
    /// After a Cancel: an update with `before`, or the viewer closes.
    void updateWithOrClose(const Setting& before);
    /// An update, or the viewer closes with a message.
    void updateOrClose();

    // Entry j of `_cmap` in the current mode: a grain-size class in mode 1, a facies otherwise.
    int entryCount() const;
    const std::string& entryKey(int j) const;
    RGBColor entryColor(int j);
    void removeEntry(int j);
    /// Appends an entry to `map` in the current mode.
    void addEntry(FaciesColorMap& map, const std::string& key, const std::string& name,
                  const RGBColor& color) const;
    /// Keeps the classes and colours before an edit.
    void remember();
    /// Applies the edit to every proportion, records it and repaints.
    void record(ProportionEdit edit);
    /// The message refusing a merged-class name, or empty when the name is accepted.
    std::string refusal(const std::vector<bool>& merged, const std::string& name) const;
    /// Merges the flagged classes into the named one, at the place and in the colour of the first.
    void merge(const std::vector<bool>& flags, const std::string& name);
    /// The table columns of the removed and of the unavailable share.
    bool removedColumn() const { return _observer._showRemoved; }
    bool unavailableColumn() const { return _observer._showUnavailable && !_observer._noUnavailableColumn; }
    /// Draws the diagrams on a white bitmap; false when the bitmap cannot be drawn on.
    bool copyPicture(wxBitmap& bitmap);
    /// Asks for a path and writes the proportion table there.
    void saveTable();
    void writeTable(OutDataFile& file);
    void writeSlice(OutDataFile& file, double low, double high);
    /// An error box naming the file the viewer could not save and why; nothing for an empty failure.
    void tellFailure(const std::string& failure) const;
    /// Runs the slice dialog until its bounds are consistent; false on Cancel.
    bool askSlice(double& low, double& high);
    /// The merged keys joined by " - " of the first merge that made `key`, or empty.
    std::string mergedLabel(const std::string& key) const;

    std::vector<std::unique_ptr<Proportion>> _props;
    FaciesColorMap _faciesMap;
    FaciesColorMap _attributeMap;
    ProportionObserver _observer;
    std::vector<std::unique_ptr<CoreSource>> _cores;
    Project* _project = nullptr;
    ViewerHost* _host = nullptr;
    int32_t _nox = 1;
    int32_t _noy = 1;
    int32_t _nl = 0;
    bool _useNl = true;
    double _th = 0;
    bool _useTh = false;
    double _min = 0;
    double _max = 0;
    double _closure = 0;
    bool _fixMin = false;
    bool _fixMax = false;
    wxBrush _background;
    bool _matrix = false;
    wxString _title;
    wxString _minLabel;
    wxString _maxLabel;
    wxString _closureLabel;
    int32_t _dataSource = 0;
    int32_t _displayMode = 0;
    std::vector<std::string> _faciesKeys;
    std::vector<std::string> _attributeKeys;
    FaciesColorMap _cmap;
    std::vector<std::string> _keys;
    bool _updated = false;
    std::vector<ProportionEdit> _edits;
    std::vector<FaciesColorMap> _history_cmap;
    std::vector<std::vector<std::string>> _history_keys;
};

}  // namespace ravol
