/*
 * Shows the simulation seed on a page, as a thin layer over one SeedInput. load() and collect()
 * carry the seed between the project's simu group and the field, while refreshSeed() takes it from
 * the kernel parameters. The range check is left to SeedInput.
 */
#include "gui/panels/SimuParamInput.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "gui/console/KernelAccess.h"
#include "gui/panels/PageLayout.h"
#include "gui/panels/SeedInput.h"
#include "gui/project/ProjectGroups.h"
#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

// Wide enough for the ten digits of the largest seed.
constexpr int SEED_WIDTH = 120;
// Shown until load() or refreshSeed() sets another seed, and also what SeedInput falls back on
// when the kernel has no parameters.
constexpr int32_t INITIAL_SEED = 165426111;

}  // namespace

SimuParamInput::SimuParamInput(wxWindow* parent) : BasePanel(parent) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Simulation");
    const PageLayout layout(box->GetStaticBox(), box, PageLayout::Rows::STRETCHED);
    wxStaticText* label = layout.label("Seed:");
    _seedInput = new SeedInput(INITIAL_SEED, layout.box(), wxID_ANY, wxDefaultPosition,
                               wxSize(SEED_WIDTH, -1), wxTAB_TRAVERSAL, "Seed Input Panel");
    layout.row({label, _seedInput});
    SetSizer(box);
}

bool SimuParamInput::getParams(SimuParams& params) {
    return _seedInput->getSeed(params.seed);
}

void SimuParamInput::setParams(const SimuParams& params) {
    _seedInput->setSeed(params.seed);
}

void SimuParamInput::refreshSeed() {
    // Without kernel parameters the field keeps the seed it shows.
    if (const iParameters* parameters = KernelAccess::parameters())
        _seedInput->setSeed(parameters->getInt(kw::SIM_SEED));
}

void SimuParamInput::load(const ProjectGroups& groups) {
    setParams(groups.simu);
}

void SimuParamInput::collect(ProjectGroups& groups) {
    getParams(groups.simu);
}

}  // namespace ravol
