/*
 * Lays out trace, statistics, conditioning, migration and deposit options and moves them between
 * the controls and the rest of the program. Trace and statistics choices go to an iTracer through
 * pushToKernel; the others travel in ProjectGroups through load and collect. Controls are mostly
 * looked up by window id, so an id must have been given to a control in a build method before it
 * is used. Boxes that govern other controls are recorded in _gates, which drives the enabling.
 */
#include "gui/panels/MiscInput.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gui/console/KernelAccess.h"
#include "gui/panels/KeywordLimits.h"
#include "gui/panels/PageLayout.h"
#include "gui/project/ProjectGroups.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "interface/iTracer.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

// The controls of a section stand to the right of its heading.
constexpr int INDENT = 20;
// What the page sends for a clear box; the store takes each without a message.
constexpr double RATIO_OFF = 0.5;
// This and the three constants below double as markers: collect writes them for a clear box and
// load compares against them to clear the box again, so both must keep using the same ones.
// RATIO_OFF is no marker, since condWellsBlockAv carries that state.
constexpr int32_t FACTOR_OFF = NumericControl::UNSET_INT;
constexpr int32_t PERIOD_OFF = 0;
constexpr double NOT_USED = -1.0;
constexpr double BANK_OFF = NumericControl::UNSET_REAL;

void heading(const PageLayout& layout, const wxString& text) {
    layout.column()->Add(new wxStaticText(layout.box(), wxID_ANY, text), 0, wxTOP | wxLEFT, BORDER);
}

wxCheckBox* checkBox(wxWindow* box, int id, const wxString& label, bool ticked = false) {
    auto* check = new wxCheckBox(box, id, label);
    check->SetValue(ticked);
    return check;
}

/// The friction coefficient of the current system type's default channel.
double defaultFriction() {
    const MeanderCalculator* calculator = KernelAccess::meanderCalculator();
    // Without a calculator the friction field is given the unset marker as its starting value.
    if (calculator == nullptr) return NumericControl::UNSET_REAL;
    // The coefficient is worked out from a mean depth, so the default maximum depth is converted
    // first.
    return calculator->frictionCoefficient(calculator->meanFromMaxDepth(calculator->defaultMaxDepth()),
                                           calculator->defaultWavelength());
}

}  // namespace

MiscInput::MiscInput(wxWindow* parent) : BasePanel(parent) {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Miscellaneous");
    const PageLayout layout(column->GetStaticBox(), column);
    buildTraceRows(layout);
    buildStatisticsRows(layout);
    buildConditioningRows(layout);
    buildMigrationRows(layout);
    buildDepositRows(layout);
    // Looks the fields up by id, so it must follow the build calls.
    limitFields();
    SetSizer(column);
    // Brings the governed controls into line with the starting ticks, which raised no event when
    // they were set. This waits until all rows exist, because enableGoverned also reaches for the
    // statistics interval field.
    for (const auto& gated : _gates) {
        enableGoverned(gated.first);
        gated.first->Bind(wxEVT_CHECKBOX, &MiscInput::onGate, this);
    }
    // Command events climb from the buttons to the page, so binding here by id is enough.
    Bind(wxEVT_RADIOBUTTON, &MiscInput::onStatisticsChoice, this, ID_STATS_EVERY);
    Bind(wxEVT_RADIOBUTTON, &MiscInput::onStatisticsChoice, this, ID_STATS_BEFORE_AVULSION);
}

void MiscInput::limitFields() {
    // The hard limits of the option's keyword, within the values the message log and the store take
    // (they replace any other with a default or switch the option off); a clear box, not a negative
    // number, switches off the scour factor and the friction coefficient.
    const struct {
        int id;
        const char* keyword;
        double low;
        double high;
    } ranges[] = {
        {ID_STATS_INTERVAL, "", 1, 1000},
        {ID_COND_BLOCK_RATIO, kw::COND_WELLS_BLOCK_AV_RATIO, 0, 1},
        {ID_COND_MIGRATION_FACTOR, kw::COND_MIG_WELLS_FACTOR, 1, HUGE_VAL},
        {ID_CURVATURE_POINTS, kw::CURVATURE_PTS_NB, 1, 20},
        {ID_SINUOSITY_PERIOD, kw::SINUOSITY_INTERVAL, 1, 1000},
        {ID_SCOUR_FACTOR, kw::SCOUR_FACTOR, 0, HUGE_VAL},
        {ID_FRICTION_COEFFICIENT, kw::FRICTION_COEFF, 0, HUGE_VAL},
        {ID_BANK_ERODIBILITY_COEFFICIENT, kw::BANK_EROD_COEFF, 0, 1},
    };
    for (const auto& range : ranges) {
        auto* field = dynamic_cast<NumericControl*>(FindWindow(range.id));
        // A high of HUGE_VAL means that the table itself sets no upper bound, leaving one to the
        // keyword's hard limits.
        KeywordLimits::limit(field, range.keyword, range.low, range.high);
    }
}

// These boxes start clear and govern nothing. pushToKernel reads them, while load and collect
// leave them alone.
void MiscInput::buildTraceRows(const PageLayout& layout) {
    wxWindow* box = layout.box();
    heading(layout, "Trace Options:");
    layout.row(
        {checkBox(box, ID_TRACE_AVULSION, "Avulsion"), checkBox(box, ID_TRACE_CONSTRUCTION, "Construction"),
         checkBox(box, ID_TRACE_AGGRADATION, "Aggradation"), checkBox(box, ID_TRACE_MIGRATION, "Migration"),
         checkBox(box, ID_TRACE_MANAGEMENT, "Management"),
         checkBox(box, ID_TRACE_CONDITIONING, "Conditioning")},
        INDENT);
}

void MiscInput::buildStatisticsRows(const PageLayout& layout) {
    wxWindow* box = layout.box();
    heading(layout, "Debug and Statistics Options:");
    layout.row({checkBox(box, ID_GRAINSIZE_STATS, "Generate Grain Size Statistics")}, INDENT);
    // GTK always selects one button of a group: a hidden first button lets the page select neither.
    auto* neither = new wxRadioButton(box, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    neither->Hide();
    auto* every = new wxRadioButton(box, ID_STATS_EVERY, "Every");
    auto* interval = layout.field(POSITIVE_INT, 50, ID_STATS_INTERVAL);
    auto* before = new wxRadioButton(box, ID_STATS_BEFORE_AVULSION, "Before each Avulsion");
    auto* proportions = checkBox(box, ID_STATS_ALL_PROPORTIONS, "Generate All Facies Proportion Statistics");
    auto* centerline = checkBox(box, ID_CENTERLINE_STATS, "Generate Centerline Properties");
    // The interval field is missing from the governed list because it depends on two controls,
    // this box and the "Every" button; enableInterval looks after it.
    layout.row({gate(box, ID_STATS, "Generate Statistics:", false, {every, before, proportions, centerline})},
               INDENT);
    layout.row({every, interval, new wxStaticText(box, wxID_ANY, "Iterations or "), before}, 2 * INDENT);
    layout.row({proportions}, 2 * INDENT);
    layout.row({centerline}, 2 * INDENT);
}

void MiscInput::buildConditioningRows(const PageLayout& layout) {
    wxWindow* box = layout.box();
    heading(layout, "Conditioning Options:");
    // The two fields are made before their rows because each is needed twice: in the list its gate
    // governs, and in the row that places it.
    auto* ratio = layout.field(POSITIVE_REAL, RATIO_OFF, ID_COND_BLOCK_RATIO);
    ratio->SetToolTip("Proportion of Sand to be protected");
    auto* factor = layout.field(POSITIVE_INT, 15, ID_COND_MIGRATION_FACTOR);
    factor->SetToolTip("Factor of Channel Width");
    layout.row({checkBox(box, ID_COND_AVULSION, "Avulsion Conditioning by Wells", true)}, INDENT);
    layout.row({checkBox(box, ID_COND_EXPEL, "Expel Channel to Honor MP/HP")}, INDENT);
    layout.row({gate(box, ID_COND_BLOCK,
                     "Block Avulsion to Prevent Depositing MP/HP in Sand Wells with Ratio:", true, {ratio}),
                ratio},
               INDENT);
    layout.row(
        {gate(box, ID_COND_MIGRATION, "Migration Conditioning by Wells at Maximum Distance:", true, {factor}),
         factor},
        INDENT);
    layout.row(
        {checkBox(box, ID_COND_FORCE_AVULSION, "Force Avulsion to Attract Channel in Sand Wells", true)},
        INDENT);
}

void MiscInput::buildMigrationRows(const PageLayout& layout) {
    wxWindow* box = layout.box();
    heading(layout, "Migration Options:");
    layout.row({new wxStaticText(box, wxID_ANY, "Curvature Points Lag:"),
                layout.field(POSITIVE_INT, 3, ID_CURVATURE_POINTS)},
               INDENT);
    // One entry for each option made of a box and the single field it governs, with their starting
    // states. The last member picks a real or an integer field. Only the sinuosity option starts
    // ticked, so its period is the one field of the four that is open at first.
    const struct {
        int boxId;
        const char* label;
        bool ticked;
        int fieldId;
        double value;
        bool real;
    } gated[] = {
        {ID_SINUOSITY, "Mean Local Slope Migration. Sinuosity Updating Period:", true, ID_SINUOSITY_PERIOD, 1,
         false},
        {ID_SCOUR, "Scour Factor:", false, ID_SCOUR_FACTOR, 7, true},
        {ID_FRICTION, "Friction Coefficient:", false, ID_FRICTION_COEFFICIENT, defaultFriction(), true},
        {ID_BANK_ERODIBILITY, "Bank Erodibility Coefficient:", false, ID_BANK_ERODIBILITY_COEFFICIENT, 0.5,
         true},
    };
    for (const auto& option : gated) {
        NumericControl* value =
            layout.field(option.real ? POSITIVE_REAL : POSITIVE_INT, option.value, option.fieldId);
        layout.row({gate(box, option.boxId, option.label, option.ticked, {value}), value}, INDENT);
    }
}

void MiscInput::buildDepositRows(const PageLayout& layout) {
    wxWindow* box = layout.box();
    heading(layout, "Deposit Options:");
    layout.row({checkBox(box, ID_NO_FILLING, "No More Filling of Abandoned Channels")}, INDENT);
    // The last row is added through line rather than row so that it can be given a bottom border.
    layout.column()->Add(
        layout.line({checkBox(box, ID_OLD_FILLING, "Old Filling of Abandoned Channels")}, INDENT), 0,
        wxBOTTOM, BORDER);
}

// Creates the box and records what it governs, but does not enable or disable anything yet; the
// constructor does that once the page is complete. The governed controls must already exist.
wxCheckBox* MiscInput::gate(wxWindow* box, int id, const wxString& label, bool ticked,
                            std::vector<wxWindow*> governed) {
    wxCheckBox* check = checkBox(box, id, label, ticked);
    _gates.emplace_back(check, std::move(governed));
    return check;
}

void MiscInput::onGate(wxCommandEvent& event) {
    enableGoverned(dynamic_cast<const wxCheckBox*>(FindWindow(event.GetId())));
}

void MiscInput::onStatisticsChoice(wxCommandEvent&) {
    enableInterval();
}

// Takes any check box of the page: one without an entry in _gates changes no governed control,
// which lets tick call this for plain boxes as well.
void MiscInput::enableGoverned(const wxCheckBox* check) {
    const auto gated =
        std::find_if(_gates.begin(), _gates.end(), [&](const auto& entry) { return entry.first == check; });
    if (gated != _gates.end()) {
        for (wxWindow* control : gated->second) control->Enable(check->GetValue());
    }
    // Done whichever box changed, since the statistics box may be the one, and its governed list
    // does not include the interval.
    enableInterval();
}

void MiscInput::enableInterval() {
    // The interval counts only while statistics are taken every so many iterations.
    FindWindow(ID_STATS_INTERVAL)->Enable(ticked(ID_STATS) && ticked(ID_STATS_EVERY));
}

// Serves check boxes and radio buttons alike, and an id that belongs to neither reads as false. It
// reports the mark even on a disabled control, so callers that care about a governing box must ask
// for it too, as enableInterval does.
bool MiscInput::ticked(int id) const {
    if (const auto* check = dynamic_cast<const wxCheckBox*>(FindWindow(id))) return check->GetValue();
    const auto* radio = dynamic_cast<const wxRadioButton*>(FindWindow(id));
    return radio != nullptr && radio->GetValue();
}

// The id must belong to a NumericControl on this page, because the result of the cast is used
// directly. The same holds for real and show.
int32_t MiscInput::integer(int id) const {
    return dynamic_cast<const NumericControl*>(FindWindow(id))->getInt();
}

double MiscInput::real(int id) const {
    return dynamic_cast<const NumericControl*>(FindWindow(id))->getDouble();
}

// There are two ways to be off: a clear box, and a ticked box over a field that reads as unset.
// Without the second test the unset marker would be stored as if it were a factor. A ticked box
// over 7 gives 7, and the other cases give -1.
double MiscInput::factorOrOff(int boxId, int fieldId) const {
    if (!ticked(boxId)) return NOT_USED;
    const double value = real(fieldId);
    return value == NumericControl::UNSET_REAL ? NOT_USED : value;
}

void MiscInput::pushToKernel(iTracer& tracer) const {
    tracer.setTraceAvulsion(ticked(ID_TRACE_AVULSION));
    tracer.setTraceConstruction(ticked(ID_TRACE_CONSTRUCTION));
    tracer.setTraceAggradation(ticked(ID_TRACE_AGGRADATION));
    tracer.setTraceMigration(ticked(ID_TRACE_MIGRATION));
    tracer.setTraceManagement(ticked(ID_TRACE_MANAGEMENT));
    tracer.setTraceConditioning(ticked(ID_TRACE_CONDITIONING));
    // The radio buttons keep their marks while the statistics box is clear, so the box is combined
    // with both timing flags: with "Every" marked and the box clear, both are sent as false.
    const bool stats = ticked(ID_STATS);
    tracer.setStatsEveryInterval(stats && ticked(ID_STATS_EVERY));
    tracer.setStatsBeforeAvulsion(stats && ticked(ID_STATS_BEFORE_AVULSION));
    tracer.setStatsAllProportions(ticked(ID_STATS_ALL_PROPORTIONS));
    tracer.setCenterlineStatsOn(ticked(ID_CENTERLINE_STATS));
    tracer.setGrainsizeStatsOn(ticked(ID_GRAINSIZE_STATS));
    // An empty field in force reads 2147483647, which the log refuses with its message; out of force,
    // a text nobody reads leaves the log's interval as it is.
    const auto* interval = dynamic_cast<const NumericControl*>(FindWindow(ID_STATS_INTERVAL));
    // IsThisEnabled looks at the field's own state and ignores its parents, so a disabled page
    // does not make an interval in force look out of force. An enabled field is sent whatever it
    // holds, a disabled one only when its text is valid.
    if (interval->IsThisEnabled() || interval->isValid())
        tracer.setStatsInterval(static_cast<uint32_t>(interval->getInt()));
}

// Goes by the ticks, not by which controls are enabled. A clear box sends its fixed value instead
// of the number still showing in the field, so that number is not carried into the project.
void MiscInput::collect(ProjectGroups& groups) {
    MiscParams& misc = groups.misc;
    misc.condMigWellsFactor = ticked(ID_COND_MIGRATION) ? integer(ID_COND_MIGRATION_FACTOR) : FACTOR_OFF;
    misc.condAvWells = ticked(ID_COND_AVULSION);
    // condWellsBlockAv below says whether the ratio applies, so the value for a clear box is only
    // a filler that load does not test.
    misc.condWellsBlockAvRatio = ticked(ID_COND_BLOCK) ? real(ID_COND_BLOCK_RATIO) : RATIO_OFF;
    misc.condWellsForceAv = ticked(ID_COND_FORCE_AVULSION);
    misc.condWellsAvMp = ticked(ID_COND_EXPEL);
    misc.condWellsBlockAv = ticked(ID_COND_BLOCK);
    misc.noAbandonedChannelFilling = ticked(ID_NO_FILLING);
    misc.oldFillingAlgorithm = ticked(ID_OLD_FILLING);
    misc.bankErodCoeff = ticked(ID_BANK_ERODIBILITY) ? real(ID_BANK_ERODIBILITY_COEFFICIENT) : BANK_OFF;
    misc.sinuosityInterval = ticked(ID_SINUOSITY) ? integer(ID_SINUOSITY_PERIOD) : PERIOD_OFF;
    // Has no box of its own, so the field is read in every case.
    misc.curvaturePoints = integer(ID_CURVATURE_POINTS);
    misc.scourFactor = factorOrOff(ID_SCOUR, ID_SCOUR_FACTOR);
    misc.frictionCoeff = factorOrOff(ID_FRICTION, ID_FRICTION_COEFFICIENT);
}

// Reverses collect by turning the markers back into clear boxes. A sinuosityInterval of 0 clears
// its box and leaves the period field alone, while 10 ticks the box and shows 10. The trace and
// statistics controls are not touched, as they are not part of MiscParams here.
void MiscInput::load(const ProjectGroups& groups) {
    const MiscParams& misc = groups.misc;
    tick(ID_COND_AVULSION, misc.condAvWells);
    tick(ID_COND_EXPEL, misc.condWellsAvMp);
    showGated(ID_COND_BLOCK, misc.condWellsBlockAv, ID_COND_BLOCK_RATIO, misc.condWellsBlockAvRatio);
    // This option has no flag of its own: the factor alone tells whether the box is ticked. The
    // sinuosity, scour, friction and bank erodibility options below work the same way.
    showGated(ID_COND_MIGRATION, misc.condMigWellsFactor != FACTOR_OFF, ID_COND_MIGRATION_FACTOR,
              misc.condMigWellsFactor);
    tick(ID_COND_FORCE_AVULSION, misc.condWellsForceAv);
    show(ID_CURVATURE_POINTS, misc.curvaturePoints);
    showGated(ID_SINUOSITY, misc.sinuosityInterval != PERIOD_OFF, ID_SINUOSITY_PERIOD,
              misc.sinuosityInterval);
    showGated(ID_SCOUR, misc.scourFactor != NOT_USED, ID_SCOUR_FACTOR, misc.scourFactor);
    showGated(ID_FRICTION, misc.frictionCoeff != NOT_USED, ID_FRICTION_COEFFICIENT, misc.frictionCoeff);
    showGated(ID_BANK_ERODIBILITY, misc.bankErodCoeff != BANK_OFF, ID_BANK_ERODIBILITY_COEFFICIENT,
              misc.bankErodCoeff);
    tick(ID_NO_FILLING, misc.noAbandonedChannelFilling);
    tick(ID_OLD_FILLING, misc.oldFillingAlgorithm);
}

void MiscInput::tick(int id, bool on) {
    auto* check = dynamic_cast<wxCheckBox*>(FindWindow(id));
    check->SetValue(on);
    // Setting the box from code raises no event, so onGate does not run and the governed controls
    // are refreshed here.
    enableGoverned(check);
}

void MiscInput::show(int id, double value) {
    dynamic_cast<NumericControl*>(FindWindow(id))->setValue(value);
}

// Integer settings such as the migration factor pass through the double parameter without loss,
// since a double holds any 32-bit integer exactly.
void MiscInput::showGated(int boxId, bool on, int fieldId, double value) {
    tick(boxId, on);
    // A clear box keeps the value its field shows.
    if (on) show(fieldId, value);
}

}  // namespace ravol
