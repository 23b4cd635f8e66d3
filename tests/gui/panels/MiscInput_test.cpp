// The Miscellaneous page on its own: what each control sends to the message log and, through its
// group, to the parameter store, the off value of each clear box, the kernel's refusals, and which
// boxes enable what.
#include "gui/panels/MiscInput.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/project/ProjectGroups.h"
#include "gui/widgets/NumericControl.h"
#include "interface/iParameters.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/KernelLog.h"

namespace ravol {
namespace {

using MiscId = MiscInput::ControlId;
using Strings = std::vector<std::string>;

// The store outlives a single test, which is why the fixture has to put the defaults back after
// each one.
iParameters& parameters() {
    return *KernelAccess::parameters();
}

Tracer& tracer() {
    return *KernelAccess::tracer();
}

/// Ticks or clears a box as the user does: the value changes, then the event is sent.
void tick(wxWindow* page, int id, bool on) {
    auto* box = dynamic_cast<wxCheckBox*>(page->FindWindow(id));
    // SetValue alone raises no event, so without the event sent below the page's handler would not
    // run and the governed controls would keep their old state.
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(on ? 1 : 0);
    box->ProcessWindowEvent(event);
}

void select(wxWindow* page, int id) {
    // Setting a radio button from code sends no event, so a test that selects a mode this way
    // checks what the push reads from the button, not what a click handler does.
    dynamic_cast<wxRadioButton*>(page->FindWindow(id))->SetValue(true);
}

void type(wxWindow* page, int id, const char* text) {
    // ChangeValue, unlike SetValue, sends no text event; the new text takes effect when the page
    // is next pushed.
    dynamic_cast<NumericControl*>(page->FindWindow(id))->ChangeValue(text);
}

/// What a collection of the window does with the page: its trace and statistics options into the
/// message log, its group into the store.
void pushPage(MiscInput& page) {
    // The trace and statistics options go straight to the log, whereas the others are first
    // collected into a temporary ProjectGroups and then applied to the store. Messages from the
    // log's options therefore precede those from the store's.
    page.pushToKernel(tracer());
    ProjectGroups groups;
    page.collect(groups);
    groups.misc.applyToKernel(false);
}

class MiscInputTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "miscellaneous");
        _page = new MiscInput(_frame);
    }
    void TearDown() override {
        // Back to the kernel's defaults for the next test: a fresh page holds them.
        {
            // This page lives on the stack although the frame is its parent. The inner block
            // destroys it first, which removes it from the frame's children; if it were still
            // alive when the frame is deleted, it would be destroyed twice.
            MiscInput fresh(_frame);
            pushPage(fresh);
        }
        _frame->Destroy();
        test::pumpEvents();
    }
    void push() { pushPage(*_page); }
    // IsEnabled also takes the parents into account, so a control inside a disabled container
    // counts as disabled here.
    bool enabled(int id) const { return _page->FindWindow(id)->IsEnabled(); }

    wxFrame* _frame = nullptr;
    MiscInput* _page = nullptr;
    // The log gathers messages over the whole test, so tests that must see the messages of one
    // push alone clear it just before pushing.
    test::KernelLog _log;
};

TEST_F(MiscInputTest, AFreshPageHoldsTheKernelsDefaultsSoThatItsFirstPushChangesNothing) {
    // Move every option away from its default first.
    for (auto set :
         {&Tracer::setTraceAvulsion, &Tracer::setTraceConstruction, &Tracer::setTraceAggradation,
          &Tracer::setTraceMigration, &Tracer::setTraceManagement, &Tracer::setTraceConditioning,
          &Tracer::setStatsEveryInterval, &Tracer::setStatsBeforeAvulsion, &Tracer::setStatsAllProportions,
          &Tracer::setCenterlineStatsOn, &Tracer::setGrainsizeStatsOn})
        (tracer().*set)(true);
    // Each number set here differs from the one expected after the push, for instance 7 against 50
    // and 9 against 1. A page that failed to send an option would leave the odd value in place and
    // be caught.
    tracer().setStatsInterval(7);
    parameters().setCondMigWellsFactor(3);
    parameters().setCondAvWells(false);
    parameters().setCondWellsBlockAvRatio(0.9);
    parameters().setCondWellsForceAv(false);
    parameters().setCondWellsAvMp(true);
    parameters().setCondWellsBlockAv(false);
    parameters().setNoAbandonedChannelFilling(true);
    parameters().setOldFillingAlgorithm(true);
    // Any accepted coefficient turns bank erodibility on, so the check below asks whether it is
    // active rather than comparing a number.
    parameters().setBankErodCoeff(0.2);
    parameters().setSinuosityInterval(9);
    parameters().setCurvaturePointsNb(5);
    parameters().setScourFactor(2);
    parameters().setFrictionCoeff(3);
    // Whatever the setters above may have logged is dropped, so the count that follows covers the
    // push alone.
    _log.clear();

    push();
    // The check counts all emitted messages, not just errors: a default that the kernel refused
    // and replaced would end with the right value but still leave a message here.
    EXPECT_EQ(_log.emitted().size(), 0u);
    const Tracer& log = tracer();
    // The eleven flags stand in the same order as the eleven setters in the loop above, so a
    // mismatch in the printed vectors can be matched to its setter by position.
    EXPECT_EQ(
        (std::vector<bool>{log.isTraceAvulsion(), log.isTraceConstruction(), log.isTraceAggradation(),
                           log.isTraceMigration(), log.isTraceManagement(), log.isTraceConditioning(),
                           log.isStatsEveryInterval(), log.isStatsBeforeAvulsion(),
                           log.isStatsAllProportions(), log.isCenterlineStatsOn(), log.isGrainsizeStatsOn()}),
        std::vector<bool>(11, false));
    EXPECT_EQ(log.getStatsInterval(), 50u);
    const iParameters& store = parameters();
    EXPECT_EQ(store.getCondMigWellsFactor(), 15);
    EXPECT_TRUE(store.getCondAvWells());
    EXPECT_EQ(store.getCondWellsBlockAvRatio(), 0.5);
    EXPECT_TRUE(store.getCondWellsForceAv());
    EXPECT_FALSE(store.getCondWellsAvMp());
    EXPECT_TRUE(store.getCondWellsBlockAv());
    EXPECT_FALSE(store.getNoAbandonedChannelFilling());
    EXPECT_FALSE(store.getOldFillingAlgorithm());
    EXPECT_FALSE(store.isBankErodActive());
    EXPECT_EQ(store.getSinuosityInterval(), 1u);
    EXPECT_EQ(store.getCurvaturePointsNb(), 3);
    // The scour and friction boxes start clear, and a clear box sends -1 for its coefficient
    // whatever its field shows.
    EXPECT_EQ(store.getScourFactor(), -1.0);
    EXPECT_EQ(store.getFrictionCoeff(), -1.0);
}

// There is no single off value: a clear distance box sends INT_MAX, a clear sinuosity box sends 0,
// and the scour and friction boxes send -1. The empty error lists of those cases show that the
// kernel takes these values without complaint.
TEST_F(MiscInputTest, EachControlReachesItsKernelOptionAndAClearBoxSendsItsOffValue) {
    using Read = std::function<double()>;
    const Tracer& log = tracer();
    const iParameters& store = parameters();
    // Each case acts on a new page, pushes it, then reads one number back. Flags and counts are
    // converted to double so that one column can hold every expected value, and the error list
    // must match exactly, so an empty list means the push was silent.
    const struct {
        const char* name;
        std::function<void(wxWindow*)> act;
        Read read;
        double expected;
        Strings errors;
    } cases[] = {
        {"trace avulsion",
         [](wxWindow* p) { tick(p, MiscId::ID_TRACE_AVULSION, true); },
         [&] { return double(log.isTraceAvulsion()); },
         1,
         {}},
        {"trace construction",
         [](wxWindow* p) { tick(p, MiscId::ID_TRACE_CONSTRUCTION, true); },
         [&] { return double(log.isTraceConstruction()); },
         1,
         {}},
        {"trace aggradation",
         [](wxWindow* p) { tick(p, MiscId::ID_TRACE_AGGRADATION, true); },
         [&] { return double(log.isTraceAggradation()); },
         1,
         {}},
        {"trace migration",
         [](wxWindow* p) { tick(p, MiscId::ID_TRACE_MIGRATION, true); },
         [&] { return double(log.isTraceMigration()); },
         1,
         {}},
        {"trace management",
         [](wxWindow* p) { tick(p, MiscId::ID_TRACE_MANAGEMENT, true); },
         [&] { return double(log.isTraceManagement()); },
         1,
         {}},
        {"trace conditioning",
         [](wxWindow* p) { tick(p, MiscId::ID_TRACE_CONDITIONING, true); },
         [&] { return double(log.isTraceConditioning()); },
         1,
         {}},
        {"grain size statistics",
         [](wxWindow* p) { tick(p, MiscId::ID_GRAINSIZE_STATS, true); },
         [&] { return double(log.isGrainsizeStatsOn()); },
         1,
         {}},
        {"statistics every interval",
         [](wxWindow* p) {
             // The reader packs two flags into one number: 10 means every interval alone, 1 means
             // before each avulsion alone, 0 neither and 11 both. A mode that failed to exclude
             // the other would thus show up as 11.
             tick(p, MiscId::ID_STATS, true);
             select(p, MiscId::ID_STATS_EVERY);
         },
         [&] { return 10.0 * log.isStatsEveryInterval() + log.isStatsBeforeAvulsion(); },
         10,
         {}},
        {"statistics before each avulsion",
         [](wxWindow* p) {
             // With the same packing as in the case before, 1 proves both that this mode is on and
             // that the other is off.
             tick(p, MiscId::ID_STATS, true);
             select(p, MiscId::ID_STATS_BEFORE_AVULSION);
         },
         [&] { return 10.0 * log.isStatsEveryInterval() + log.isStatsBeforeAvulsion(); },
         1,
         {}},
        {"a mode selected while statistics are off",
         [](wxWindow* p) {
             tick(p, MiscId::ID_STATS, true);
             select(p, MiscId::ID_STATS_EVERY);
             // The radio button stays selected when the box is cleared, yet the push sends both
             // modes as off, so the packed result is 0.
             tick(p, MiscId::ID_STATS, false);
         },
         [&] { return 10.0 * log.isStatsEveryInterval() + log.isStatsBeforeAvulsion(); },
         0,
         {}},
        {"statistics on, no mode selected, the interval still sent",
         [](wxWindow* p) {
             // Ticking the box selects neither mode by itself, so both flags remain off although
             // statistics are on.
             tick(p, MiscId::ID_STATS, true);
             type(p, MiscId::ID_STATS_INTERVAL, "70");
         },
         [&] {
             // The flags weigh 10000 and 1000, above the typed interval, so a result of exactly 70
             // means both are off and the interval arrived. If every interval were on, the result
             // would be 10070.
             return 10000.0 * log.isStatsEveryInterval() + 1000.0 * log.isStatsBeforeAvulsion() +
                    log.getStatsInterval();
         },
         70,
         {}},
        {"interval sent while statistics are off",
         [](wxWindow* p) { type(p, MiscId::ID_STATS_INTERVAL, "20"); },
         [&] { return double(log.getStatsInterval()); },
         20,
         {}},
        {"interval of 1000",
         [](wxWindow* p) { type(p, MiscId::ID_STATS_INTERVAL, "1000"); },
         [&] { return double(log.getStatsInterval()); },
         1000,
         {}},
        {"interval of 1001",
         [](wxWindow* p) { type(p, MiscId::ID_STATS_INTERVAL, "1001"); },
         [&] { return double(log.getStatsInterval()); },
         50,
         {"Stats interval > 1000 -> Use default"}},
        {"empty interval out of force, not read",
         [](wxWindow* p) { type(p, MiscId::ID_STATS_INTERVAL, ""); },
         [&] { return double(log.getStatsInterval()); },
         50,
         {}},
        {"all proportions, kept while statistics are off",
         [](wxWindow* p) {
             // The box has to be ticked first because it enables this option. Clearing it again
             // does not withdraw the option, unlike the two modes above, which are sent as off.
             tick(p, MiscId::ID_STATS, true);
             tick(p, MiscId::ID_STATS_ALL_PROPORTIONS, true);
             tick(p, MiscId::ID_STATS, false);
         },
         [&] { return double(log.isStatsAllProportions()); },
         1,
         {}},
        {"centerline properties, kept while statistics are off",
         [](wxWindow* p) {
             // This option follows the same rule as all proportions: the governing box enables the
             // control but does not decide what is sent.
             tick(p, MiscId::ID_STATS, true);
             tick(p, MiscId::ID_CENTERLINE_STATS, true);
             tick(p, MiscId::ID_STATS, false);
         },
         [&] { return double(log.isCenterlineStatsOn()); },
         1,
         {}},
        {"no avulsion conditioning",
         [](wxWindow* p) { tick(p, MiscId::ID_COND_AVULSION, false); },
         [&] { return double(store.getCondAvWells()); },
         0,
         {}},
        {"expel the channel",
         [](wxWindow* p) { tick(p, MiscId::ID_COND_EXPEL, true); },
         [&] { return double(store.getCondWellsAvMp()); },
         1,
         {}},
        {"no forced avulsion",
         [](wxWindow* p) { tick(p, MiscId::ID_COND_FORCE_AVULSION, false); },
         [&] { return double(store.getCondWellsForceAv()); },
         0,
         {}},
        {"block ratio",
         [](wxWindow* p) { type(p, MiscId::ID_COND_BLOCK_RATIO, "0.75"); },
         [&] { return store.getCondWellsBlockAvRatio(); },
         0.75,
         {}},
        {"block ratio above 1",
         [](wxWindow* p) { type(p, MiscId::ID_COND_BLOCK_RATIO, "2"); },
         [&] { return store.getCondWellsBlockAvRatio(); },
         0.5,
         {"Ratio of sand to be protected for conditioning is < 0 or > 1 -> Use default: 0.5"}},
        {"block box cleared: blocking off, the ratio 0.5 silently",
         [](wxWindow* p) {
             // The field is emptied before its box is cleared, so a push that still read the text
             // would send no valid ratio. The reader adds the blocking flag to the ratio: 0 + 0.5
             // gives 0.5, while blocking left on would give 1.5.
             type(p, MiscId::ID_COND_BLOCK_RATIO, "");
             tick(p, MiscId::ID_COND_BLOCK, false);
         },
         [&] { return store.getCondWellsBlockAv() + store.getCondWellsBlockAvRatio(); },
         0.5,
         {}},
        {"distance factor",
         [](wxWindow* p) { type(p, MiscId::ID_COND_MIGRATION_FACTOR, "4"); },
         [&] { return double(store.getCondMigWellsFactor()); },
         4,
         {}},
        {"distance box cleared",
         [](wxWindow* p) { tick(p, MiscId::ID_COND_MIGRATION, false); },
         [&] { return double(store.getCondMigWellsFactor()); },
         INT_MAX,
         {}},
        {"empty distance factor switches the conditioning off silently",
         [](wxWindow* p) { type(p, MiscId::ID_COND_MIGRATION_FACTOR, ""); },
         [&] { return double(store.isCondMigWellsActive()); },
         0,
         {}},
        {"curvature points",
         [](wxWindow* p) { type(p, MiscId::ID_CURVATURE_POINTS, "20"); },
         [&] { return double(store.getCurvaturePointsNb()); },
         20,
         {}},
        {"empty curvature points",
         [](wxWindow* p) { type(p, MiscId::ID_CURVATURE_POINTS, ""); },
         [&] { return double(store.getCurvaturePointsNb()); },
         3,
         {"Point number for curvature < 1 or > 20 -> Use default: 3"}},
        {"sinuosity period",
         [](wxWindow* p) { type(p, MiscId::ID_SINUOSITY_PERIOD, "1000"); },
         [&] { return double(store.getSinuosityInterval()); },
         1000,
         {}},
        {"empty sinuosity period",
         [](wxWindow* p) { type(p, MiscId::ID_SINUOSITY_PERIOD, ""); },
         [&] { return double(store.getSinuosityInterval()); },
         0,
         {"Sinuo interval > 1000 -> Deactivated"}},
        {"sinuosity box cleared",
         [](wxWindow* p) { tick(p, MiscId::ID_SINUOSITY, false); },
         [&] { return double(store.getSinuosityInterval()); },
         0,
         {}},
        {"scour factor",
         [](wxWindow* p) { tick(p, MiscId::ID_SCOUR, true); },
         [&] { return store.getScourFactor(); },
         7,
         {}},
        {"empty scour factor is not used",
         [](wxWindow* p) {
             // Ticking alone would send the 7 the field starts with, as the case before shows.
             // With the field emptied the push falls back to -1, the same as a clear box, and the
             // kernel reports nothing.
             tick(p, MiscId::ID_SCOUR, true);
             type(p, MiscId::ID_SCOUR_FACTOR, "");
         },
         [&] { return store.getScourFactor(); },
         -1,
         {}},
        {"friction coefficient",
         [](wxWindow* p) {
             // Both steps are needed: the later case that types the same 0.02 without ticking the
             // box gets -1.
             tick(p, MiscId::ID_FRICTION, true);
             type(p, MiscId::ID_FRICTION_COEFFICIENT, "0.02");
         },
         [&] { return store.getFrictionCoeff(); },
         0.02,
         {}},
        {"empty friction coefficient is not used",
         [](wxWindow* p) {
             // The field starts with a computed coefficient, so it must be emptied explicitly to
             // reach the case where a ticked box has nothing to send.
             tick(p, MiscId::ID_FRICTION, true);
             type(p, MiscId::ID_FRICTION_COEFFICIENT, "");
         },
         [&] { return store.getFrictionCoeff(); },
         -1,
         {}},
        {"friction box cleared over a value",
         [](wxWindow* p) { type(p, MiscId::ID_FRICTION_COEFFICIENT, "0.02"); },
         [&] { return store.getFrictionCoeff(); },
         -1,
         {}},
        {"bank erodibility",
         [](wxWindow* p) { tick(p, MiscId::ID_BANK_ERODIBILITY, true); },
         [&] { return store.getBankErodCoeff(); },
         0.5,
         {}},
        {"bank erodibility above 1",
         [](wxWindow* p) {
             // The field's own 0.5 would be accepted, as the case before shows. The 1.5 is outside
             // 0 to 1, so the kernel reports it and switches the option off instead of
             // substituting a default.
             tick(p, MiscId::ID_BANK_ERODIBILITY, true);
             type(p, MiscId::ID_BANK_ERODIBILITY_COEFFICIENT, "1.5");
         },
         [&] { return double(store.isBankErodActive()); },
         0,
         {"Bank erodibility coefficient is < 0 or > 1 -> Deactivated"}},
        {"no more filling",
         [](wxWindow* p) { tick(p, MiscId::ID_NO_FILLING, true); },
         [&] { return double(store.getNoAbandonedChannelFilling()); },
         1,
         {}},
        {"old filling",
         [](wxWindow* p) { tick(p, MiscId::ID_OLD_FILLING, true); },
         [&] { return double(store.getOldFillingAlgorithm()); },
         1,
         {}},
    };
    // A push writes the whole page, not just the control under test, so each case also resets what
    // the case before it changed. This is what keeps the cases independent of their order.
    for (const auto& c : cases) {
        auto* page = new MiscInput(_frame);
        c.act(page);
        // Clearing comes after the action and before the push, so the errors compared are those of
        // this push and not of an earlier case.
        _log.clear();
        pushPage(*page);
        EXPECT_DOUBLE_EQ(c.read(), c.expected) << c.name;
        EXPECT_EQ(_log.errors(), c.errors) << c.name;
        // A child window is deleted at once, so pages do not pile up on the frame while the table
        // runs.
        page->Destroy();
    }
}

TEST_F(MiscInputTest, PushesTheMessageLogFirstThenTheStoreInItsOrder) {
    // One refused value per option that can be refused: the messages come in the order of the calls.
    type(_page, MiscId::ID_STATS_INTERVAL, "1001");
    // Zero is refused with a message, unlike an empty field, which switches the distance
    // conditioning off silently. An empty text here would leave a gap in the expected list.
    type(_page, MiscId::ID_COND_MIGRATION_FACTOR, "0");
    type(_page, MiscId::ID_COND_BLOCK_RATIO, "2");
    // Bank erodibility starts off and would not send its field, so this box must be ticked. The
    // distance, block and sinuosity boxes start ticked, and the statistics interval is sent even
    // while statistics are off.
    tick(_page, MiscId::ID_BANK_ERODIBILITY, true);
    type(_page, MiscId::ID_BANK_ERODIBILITY_COEFFICIENT, "2");
    // The value is one past the accepted limit: 1000 passes in the table of the previous test.
    type(_page, MiscId::ID_SINUOSITY_PERIOD, "1001");
    // The limit here is 20, which the previous test shows to be accepted, so 21 is the first
    // refused number.
    type(_page, MiscId::ID_CURVATURE_POINTS, "21");
    push();
    // The whole list is compared, so a missing, repeated or reordered message fails. The first
    // entry comes from the push to the message log and the other five from applying the group to
    // the store.
    EXPECT_EQ(_log.errors(),
              (Strings{"Stats interval > 1000 -> Use default",
                       "Mig factor for conditioning is negative -> Deactivated",
                       "Ratio of sand to be protected for conditioning is < 0 or > 1 -> Use default: 0.5",
                       "Bank erodibility coefficient is < 0 or > 1 -> Deactivated",
                       "Sinuo interval > 1000 -> Deactivated",
                       "Point number for curvature < 1 or > 20 -> Use default: 3"}));
}

TEST_F(MiscInputTest, EachGoverningBoxEnablesItsControlsWithoutChangingThem) {
    const struct {
        // A gate names the governing box, its state on a fresh page and the controls that must
        // follow it.
        int box;
        bool initially;
        std::vector<int> governed;
    } gates[] = {
        {MiscId::ID_STATS,
         false,
         {MiscId::ID_STATS_EVERY, MiscId::ID_STATS_BEFORE_AVULSION, MiscId::ID_STATS_ALL_PROPORTIONS,
          MiscId::ID_CENTERLINE_STATS}},
        {MiscId::ID_COND_BLOCK, true, {MiscId::ID_COND_BLOCK_RATIO}},
        {MiscId::ID_COND_MIGRATION, true, {MiscId::ID_COND_MIGRATION_FACTOR}},
        {MiscId::ID_SINUOSITY, true, {MiscId::ID_SINUOSITY_PERIOD}},
        {MiscId::ID_SCOUR, false, {MiscId::ID_SCOUR_FACTOR}},
        {MiscId::ID_FRICTION, false, {MiscId::ID_FRICTION_COEFFICIENT}},
        {MiscId::ID_BANK_ERODIBILITY, false, {MiscId::ID_BANK_ERODIBILITY_COEFFICIENT}},
    };
    for (const auto& gate : gates) {
        // The fresh state is checked before any tick, since the page has to set it up without the
        // help of an event.
        for (int id : gate.governed) EXPECT_EQ(enabled(id), gate.initially) << gate.box << " governs " << id;
        // The box goes to the opposite state first and then back. For the scour box, which starts
        // clear, that is on and then off, so the page ends as it began and the field values can be
        // compared below.
        for (const bool on : {!gate.initially, gate.initially}) {
            tick(_page, gate.box, on);
            for (int id : gate.governed) EXPECT_EQ(enabled(id), on) << gate.box << " governs " << id;
        }
    }
    // The interval is in force only once "Every" is chosen, which no box does.
    EXPECT_FALSE(enabled(MiscId::ID_STATS_INTERVAL));
    // Switching the statistics box on and off must not choose a mode on the user's behalf, so both
    // radio buttons are still unselected.
    EXPECT_FALSE(dynamic_cast<wxRadioButton*>(_page->FindWindow(MiscId::ID_STATS_EVERY))->GetValue());
    EXPECT_FALSE(
        dynamic_cast<wxRadioButton*>(_page->FindWindow(MiscId::ID_STATS_BEFORE_AVULSION))->GetValue());
    // The texts are in the order of the ids in the loop below: 50 for the statistics interval, 0.5
    // for the block ratio, 15 for the distance factor, and so on. The friction field is left out
    // because its start value is computed; the next test covers it.
    const Strings shown = {"50", "0.5", "15", "3", "1", "7", "0.5"};
    Strings fields;
    for (int id : {MiscId::ID_STATS_INTERVAL, MiscId::ID_COND_BLOCK_RATIO, MiscId::ID_COND_MIGRATION_FACTOR,
                   MiscId::ID_CURVATURE_POINTS, MiscId::ID_SINUOSITY_PERIOD, MiscId::ID_SCOUR_FACTOR,
                   MiscId::ID_BANK_ERODIBILITY_COEFFICIENT})
        fields.push_back(dynamic_cast<NumericControl*>(_page->FindWindow(id))->GetValue().utf8_string());
    EXPECT_EQ(fields, shown);
}

TEST_F(MiscInputTest, TheFrictionFieldStartsAtTheDefaultChannelsCoefficient) {
    const MeanderCalculator& calculator = *KernelAccess::meanderCalculator();
    // The expected number is derived from the kernel's own defaults: the default maximum depth is
    // turned into a mean depth, which is combined with the default wavelength. No constant has to
    // be kept in step with the kernel.
    const double expected = calculator.frictionCoefficient(
        calculator.meanFromMaxDepth(calculator.defaultMaxDepth()), calculator.defaultWavelength());
    // The tolerance used below is a fraction of this number, so a zero would make it vanish and a
    // negative one would make it meaningless; the test stops here in either case.
    ASSERT_GT(expected, 0.0);
    // The field already holds its start value, but a clear box would send -1 in its place.
    tick(_page, MiscId::ID_FRICTION, true);
    push();
    // The coefficient passes through the field's text on its way to the store and loses digits
    // there, so the comparison allows a relative difference instead of asking for equality.
    EXPECT_NEAR(parameters().getFrictionCoeff(), expected, 1e-6 * expected) << "shown with six digits";
}

}  // namespace
}  // namespace ravol
