#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/panels/PageFields.h"
#include "gui/project/AvulsionParams.h"

class wxCheckBox;
class wxStaticText;

namespace ravol {

class TimeProcessInput;

/// The "Avulsion" box of the Avulsions tab: when the channel avulses regionally and when its levees
/// breach (local avulsions), whether levees also breach during overbank flow, and how a breach grows
/// into crevasse splays. The two splay probabilities are left alone while no splay is generated.
class AvulsionInput : public BasePanel {
public:
    /// The "Don't generate splays" box; its clicks refresh the enabling.
    static constexpr int ID_NO_SPLAY = 0;

    explicit AvulsionInput(wxWindow* parent);

    /// An empty probability field gives 1e30, which the kernel's range check reports.
    void getParams(AvulsionParams& params) const;
    void setParams(const AvulsionParams& params);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const override;
    /// The probability fields are in use only while splays are generated.
    void updateEnabling();

    void load(const ProjectGroups& groups) override;
    void collect(ProjectGroups& groups) override;
    void enableWidgets(bool started) override;

private:
    TimeProcessInput* _regionalProcess = nullptr;
    TimeProcessInput* _localProcess = nullptr;
    wxCheckBox* _leveeBreachBox = nullptr;
    wxCheckBox* _noSplayBox = nullptr;
    /// The two splay probabilities, as their rows describe them.
    PageFields<AvulsionParams> _probabilities{AvulsionParams::keywordFields()};
};

}  // namespace ravol
