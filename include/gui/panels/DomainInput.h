#pragma once

#include <functional>

#include "gui/panels/BasePanel.h"
#include "gui/project/DomainParams.h"

class wxCommandEvent;
class wxRadioButton;
class wxStaticText;

namespace ravol {

class NumericControl;
class PageLayout;

/// The "Domain" box of the Initialization tab: lags, size (as length and width [m] or as node
/// counts), location, rotation and elevation of the simulation grid, and the flattening surface
/// imported into the project. Node counts and sizes stay consistent as the user types: the mode
/// chosen gives the pair that is computed from the other and the lags.
class DomainInput : public BasePanel {
public:
    /// Control ids of the box, a range of its own clear of the main window's and the non-expert
    /// box's ids.
    enum ControlId : int {
        ID_FIRST = 1100,
        ID_LAG_X = ID_FIRST,
        ID_LAG_Y,
        ID_SIZE_MODE,
        ID_LENGTH,
        ID_WIDTH,
        ID_NODE_MODE,
        ID_NX,
        ID_NY,
        ID_ORIGIN_X,
        ID_ORIGIN_Y,
        ID_GRID_DIRECTION,
        ID_Z_REFERENCE,
        ID_FLATTENING_FILE,
        ID_FLATTENING_RESET,
        ID_FLATTENING_LABEL,
    };

    /// Hears whether a flattening surface is in use.
    using FlatteningHook = std::function<void(bool)>;

    /// `flatteningUsed` is told of every choice or removal of the flattening surface; none on its own.
    explicit DomainInput(wxWindow* parent, FlatteningHook flatteningUsed = {});

    /// The fields as reals (an empty field reads 1e30) and the flattening label, "None" included;
    /// the system type stays as the record had it.
    void getParams(DomainParams& params) const;
    /// Shows the record, then tells the main window whether a flattening surface is in use.
    void setParams(const DomainParams& params);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const override;
    /// Length and width are typed in size mode, NX and NY otherwise.
    void enableBySizeMode(bool sizeMode);

    /// Length and width or the node counts come into force, each holding a number.
    void onSizeMode(wxCommandEvent& event);
    /// Recomputes the node count or the size that follows from the field just changed.
    void onGridText(wxCommandEvent& event);
    /// Imports a surface chosen by the user into the project's flattening folder.
    void onFlatteningFile(wxCommandEvent& event);
    void onFlatteningReset(wxCommandEvent& event);

    void load(const ProjectGroups& groups) override;
    void collect(ProjectGroups& groups) override;
    /// Enabled only while no simulation runs and none has started: the grid is fixed from then on.
    void enablePage(bool running, bool started) override;

private:
    /// The lags, size, node count, location, rotation and elevation rows.
    void buildGridRows(const PageLayout& layout);
    void buildFlatteningRow(const PageLayout& layout);
    /// Shows the node count or size that follows from a change of the field of this id.
    void follow(int changed);
    /// Length and width (size mode) or the node counts come into force, each holding a number.
    void bringPairIntoForce(bool sizeMode);
    /// A field that comes into force holds a number: the project's value when it holds none, and
    /// the field that now follows it is worked out from that.
    void bringIntoForce(NumericControl* field, double projectValue);
    /// Shows the count of nodes along a size, or what it cannot be worked out from.
    void showNodeCount(NumericControl* count, const NumericControl* size, const NumericControl* lag);
    /// Shows the size a count of nodes spans, or what it cannot be worked out from.
    void showSize(NumericControl* size, const NumericControl* count, const NumericControl* lag);
    void tellFlatteningUsed() const;

    NumericControl* _lagX = nullptr;
    NumericControl* _lagY = nullptr;
    wxRadioButton* _sizeMode = nullptr;
    NumericControl* _length = nullptr;
    NumericControl* _width = nullptr;
    wxRadioButton* _nodeMode = nullptr;
    NumericControl* _nx = nullptr;
    NumericControl* _ny = nullptr;
    NumericControl* _originX = nullptr;
    NumericControl* _originY = nullptr;
    NumericControl* _gridDirection = nullptr;
    NumericControl* _zReference = nullptr;
    wxStaticText* _flattening = nullptr;
    FlatteningHook _flatteningUsed;
};

}  // namespace ravol
