#pragma once

#include <wx/panel.h>

#include <string>

#include "gui/panels/ParameterPage.h"

namespace ravol {

class Project;

/// A parameter page of the notebook: a borderless panel that knows the current project (not owned,
/// null while there is none). Pages build their widgets in their own constructors.
class BasePanel : public wxPanel, public ParameterPage {
public:
    explicit BasePanel(wxWindow* parent);

    wxWindow* pageWindow() override { return this; }
    void setProject(Project* project) override;
    /// The automatic value of the page's automatic field whose inner field has this id; 0 here.
    virtual double autoValue(int id);
    /// What the automatic value of that field cannot be worked out from: the field it comes from and
    /// the text there that is no number (`NumericControl::unreadSource`); empty when it can, as here.
    virtual std::string autoValueUnknown(int id) const;

protected:
    Project* _project = nullptr;
};

}  // namespace ravol
