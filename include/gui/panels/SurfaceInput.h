#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/panels/BasePanel.h"
#include "gui/project/SurfaceParams.h"

class wxButton;
class wxChoice;
class wxCommandEvent;
class wxRadioButton;
class wxWindow;
class wxStaticText;

namespace ravol {

class NumericControl;
class PageLayout;

/// The "Surface" box of the Topography tab: an imported surface (none, a constant elevation or a
/// grid file brought into the project) and what a sequence does with it (replace the topography,
/// aggrade up to it, erode down or up to it, or stop once the deposits exceed it), the facies that
/// fills up to it, and an erosive surface and a tectonic map. Chosen files are copied into the
/// project at once; the labels show their names there, or "None".
class SurfaceInput : public BasePanel {
public:
    /// Control ids, in the box's order, a range of its own clear of the other pages' ids.
    enum ControlId : int {
        ID_FIRST = 1300,
        ID_TYPE = ID_FIRST,
        ID_SURFACE_FILE,
        ID_EROSIVE_FILE,
        ID_EROSIVE_RESET,
        ID_TECTONIC_FILE,
        ID_TECTONIC_RESET,
        ID_REPLACE,
        ID_AGGRADE,
        ID_ERODE_DOWN,
        ID_ERODE_UP,
        ID_EXCEED,
        ID_FILLING_FACIES,
        ID_ELEVATION,
        ID_SURFACE_LABEL,
        ID_EROSIVE_LABEL,
        ID_TECTONIC_LABEL,
    };

    explicit SurfaceInput(wxWindow* parent);

    /// The constant reads 1e30 when empty; the surface file is "None" unless the type is a file.
    void getParams(SurfaceParams& params) const;
    void setParams(const SurfaceParams& params);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const override;
    /// The constant for a constant surface, the file button for a file, the operations for any
    /// surface and the facies for the two filling operations.
    void updateEnabling();
    /// The type entries and the filling facies the system type offers (more with debug messages).
    /// A code the list lacks shows "Undefined" and is kept.
    void fillChoices();

    void load(const ProjectGroups& groups) override;
    void collect(ProjectGroups& groups) override;
    void enableWidgets(bool started) override;

private:
    /// One of the project's grid imports: the picked file in, the name in the project out.
    using Import = std::function<bool(const std::string& source, std::string& name)>;

    void buildRows();
    void bindHandlers();
    void fileRow(const PageLayout& layout, const wxString& title, int fileId, int resetId, int labelId,
                 wxStaticText*& label);
    void onChoice(wxCommandEvent& event);
    void onOperation(wxCommandEvent& event);
    void onLoadSurfaceFile(wxCommandEvent& event);
    void onLoadErosiveFile(wxCommandEvent& event);
    void onLoadTectonicFile(wxCommandEvent& event);
    /// Copies the picked file into the project and names it; a refusal is shown and changes nothing.
    void loadFile(const wxString& title, wxStaticText* label, const Import& import);
    int32_t checkedOperation() const;
    wxString operationText() const;

    wxChoice* _typeChoice = nullptr;
    wxChoice* _faciesChoice = nullptr;
    NumericControl* _elevation = nullptr;
    wxButton* _surfaceButton = nullptr;
    wxStaticText* _surfaceLabel = nullptr;
    wxStaticText* _erosiveLabel = nullptr;
    wxStaticText* _tectonicLabel = nullptr;
    /// The operation buttons in id order: replace, aggrade, erode down, erode up, exceed.
    std::array<wxRadioButton*, 5> _operations{};
    /// 0 none, 1 constant, 2 file
    int32_t _type = 0;
    int32_t _fillingFacies = 0;
    /// The facies code of each entry of the filling-facies choice.
    std::vector<int32_t> _faciesCodes;
};

}  // namespace ravol
