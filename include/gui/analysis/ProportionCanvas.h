#pragma once

#include <wx/brush.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/analysis/ProportionObserver.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/CoreSource.h"
#include "kernel/wells/Proportion.h"

class wxCommandEvent;
class wxDC;
class wxPaintEvent;
class wxSizeEvent;

namespace ravol {

class Project;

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

    ProportionCanvas(Project* project, int32_t levels, const FaciesColorMap& faciesMap,
                     const FaciesColorMap& attributeMap, bool matrix, wxWindow* parent);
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

    bool hasData() const { return !_cores.empty(); }
    const std::vector<std::unique_ptr<Proportion>>& proportions() const { return _props; }

    void onUpdate(wxCommandEvent& event);
    void onChangeParameters(wxCommandEvent& event);
    void onSwitchOrientation(wxCommandEvent& event);
    void onShowRemoved(wxCommandEvent& event);
    void onShowUnavailable(wxCommandEvent& event);
    void onBackgroundColor(wxCommandEvent& event);
    void onPaint(wxPaintEvent& event);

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

    std::vector<std::unique_ptr<Proportion>> _props;
    FaciesColorMap _faciesMap;
    FaciesColorMap _attributeMap;
    ProportionObserver _observer;
    std::vector<std::unique_ptr<CoreSource>> _cores;
    Project* _project = nullptr;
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
};

}  // namespace ravol
