/*
 * Tests how a NumericControl takes keys, shows values and reads its text back, and what is logged
 * when the text gives no number. The fixture builds one field after the label "Width (m):", and
 * field() gives that same control new flags and a new text for each case, so what one case leaves
 * in it can reach the next. A refused text is logged once for as long as the field holds it. Tests
 * that read the same text twice therefore empty the field and read it in between, and clear the
 * log before the reading they check.
 */
#include "gui/widgets/NumericControl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/gui/GuiTestSupport.h"
#include "support/gui/KernelLog.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

/// Whether a typed key, held with the modifiers (wxMOD_ flags), goes on to the text control, which
/// inserts it: no handler of the field takes it, or the one that does skips it.
bool passes(NumericControl& field, int keyCode, int modifiers = wxMOD_NONE) {
    // The event is built by hand and sent through the field's handlers, so no window has to be
    // shown or focused. Ctrl, Alt and Shift are set from the modifier bits, as a handler would
    // find them in a real key event.
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = keyCode;
    event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    event.m_altDown = (modifiers & wxMOD_ALT) != 0;
    event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    // Codes from WXK_START on are keys such as the arrows, which stand for no character, so the
    // Unicode value is set only below it.
    if (keyCode < WXK_START) event.m_uniChar = static_cast<wxChar>(keyCode);
    event.SetEventObject(&field);
    // ProcessWindowEvent() returns false when no handler took the event. The skipped flag covers a
    // handler that ran but let the key go on.
    return !field.ProcessWindowEvent(event) || event.GetSkipped();
}

class NumericControlTest : public testing::Test {
protected:
    /// The field in a row after its label, as the pages lay it out.
    void SetUp() override {
        // The label is added to the sizer before the field because a field is named by what stands
        // before it in its row. That is where the "Width (m)" in the expected messages comes from.
        _frame = new wxFrame(nullptr, wxID_ANY, "fields");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(_frame, wxID_ANY, "Width (m):"));
        _field = new NumericControl(_frame, wxID_ANY, 0.0);
        row->Add(_field);
        _frame->SetSizer(row);
    }
    // Destroy() on a frame only schedules its deletion. Pumping the events lets it happen here,
    // before the next test builds its own frame.
    void TearDown() override {
        _frame->Destroy();
        test::pumpEvents();
    }
    /// A field with these flags holding this text.
    NumericControl& field(const std::string& text, bool real = true, bool positive = false) {
        // The flags and the text are replaced on each call, but a range set with setRange() stays.
        // ChangeValue() sends no text event, unlike SetValue(), so no handler bound to wxEVT_TEXT
        // runs here.
        _field->setReal(real);
        _field->setPositive(positive);
        _field->ChangeValue(wxString::FromUTF8(text));
        return *_field;
    }

    wxFrame* _frame = nullptr;
    NumericControl* _field = nullptr;
    test::KernelLog _log;
};

TEST_F(NumericControlTest, EveryKeyTypedGoesOnToTheTextInEveryKindOfField) {
    // A key dropped on its way would change the number typed: "45,5" would read 455.
    const std::vector<int> keys = {'0',       '9',      '.',     '-',    '+',      'e',        'E',
                                   ',',       'a',      ' ',     '/',    WXK_BACK, WXK_DELETE, WXK_LEFT,
                                   WXK_RIGHT, WXK_HOME, WXK_END, WXK_UP, WXK_DOWN};
    // The four calls cover every combination of real or integer with positive or not, so a key
    // held back in just one kind of field would be found.
    for (const int code : keys) {
        EXPECT_TRUE(passes(field(""), code)) << code;
        EXPECT_TRUE(passes(field("", false), code)) << code;
        EXPECT_TRUE(passes(field("", true, true), code)) << code;
        EXPECT_TRUE(passes(field("", false, true), code)) << code;
    }
}

/// What a field reads of a text: the value and the errors logged.
struct Reading {
    double real;
    int32_t integer;
    std::vector<std::string> errors;
    // Compares the errors along with the values, so two readings are equal only if they also
    // logged the same messages in the same order.
    bool operator==(const Reading&) const = default;
};

TEST_F(NumericControlTest, ATextTypedAtTheKeyboardIsKeptWholeAndReadAsThePastedText) {
    // Texts a user types: a decimal comma, trailing letters, a real beyond the doubles, exponents of
    // every form, a sign, blanks.
    const std::vector<std::string> texts = {"45,5",   "0,001", "0.5abc", "1e400", "1e-3", "2.5E2", "2.5E+2",
                                            "-1.5e3", "+7",    "22.5",   "12",    " 7",   "-"};
    test::showOnScreen(_frame);
    for (const bool real : {true, false}) {
        for (const bool positive : {false, true}) {
            for (const std::string& text : texts) {
                SCOPED_TRACE(text + (real ? " real" : " integer") + (positive ? " positive" : ""));
                field("", real, positive);
                ASSERT_EQ(test::typeInto(*_field, text), text) << "every key typed is in the text";
                // Reads the real first, then the integer. Values in braces are evaluated from left
                // to right, so the errors are fetched after both reads and hold what either of
                // them logged.
                const auto read = [this] {
                    _log.clear();
                    const double value = _field->getDouble();
                    return Reading{value, _field->getInt(), _log.errors()};
                };
                const Reading typed = read();
                // Reading the empty field makes it forget the text it refused. Without this,
                // "45,5" set again would already count as refused, the second reading would log
                // nothing, and the comparison would fail although the values agree.
                field("", real, positive).getDouble();
                _field->ChangeValue(wxString::FromUTF8(text));
                EXPECT_EQ(typed, read()) << "typed as pasted";
            }
        }
    }
}

TEST_F(NumericControlTest, ATextIsReadWholeOrRefusedNamingTheFieldNeverAsAnotherNumber) {
    struct Case {
        const char* text;
        bool real;
        double read;          // the unset value when refused
        const char* refusal;  // empty when read
    };
    const std::vector<Case> cases = {
        {"45,5", true, NumericControl::UNSET_REAL, "is not a number"},
        {"0,001", true, NumericControl::UNSET_REAL, "is not a number"},
        {"0.5abc", true, NumericControl::UNSET_REAL, "is not a number"},
        {"1e400", true, NumericControl::UNSET_REAL, "is not a number"},
        {"1e-3", true, 0.001, ""},
        {"2.5E2", true, 250.0, ""},
        {"2.5E+2", true, 250.0, ""},
        {"+7", true, 7.0, ""},
        // An integer field reads a whole number however it is written, and refuses a fraction.
        {"2.5E2", false, 250.0, ""},
        {"1e-3", false, NumericControl::UNSET_REAL, "is not a whole number"},
        {"22.5", false, NumericControl::UNSET_REAL, "is not a whole number"},
        {"45,5", false, NumericControl::UNSET_REAL, "is not a number"},
    };
    test::showOnScreen(_frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.real ? " real" : " integer"));
        field("", c.real);
        test::typeInto(*_field, c.text);
        // Drops whatever was logged while the keys were typed, so that only the read below is
        // judged.
        _log.clear();
        EXPECT_EQ(_field->getDouble(), c.read);
        // For "45,5" this gives "Refused Width (m): '45,5' is not a number". For a text that is
        // read, the list is empty, so a stray message fails the test too.
        const std::vector<std::string> refused =
            *c.refusal == '\0'
                ? std::vector<std::string>{}
                : std::vector<std::string>{"Refused Width (m): '" + std::string(c.text) + "' " + c.refusal};
        EXPECT_EQ(_log.errors(), refused);
    }
}

// Covers the two methods that describe the text without logging. refusal() gives the reason a
// launch would need, taking in the flags and the range, while summaryText() shows the number with
// its unit even when it is out of range.
TEST_F(NumericControlTest, ATextThatGivesNoValueOfTheFieldIsRefusedNamingFieldAndTextAndSummarisedAsTyped) {
    const struct {
        const char* text;
        bool real;
        bool positive;
        double low;
        double high;
        const char* refusal;  // after "Refused Width (m): "; empty when the text is a value
        const char* summary;
    } cases[] = {
        {"45,5", true, false, -HUGE_VAL, HUGE_VAL, "'45,5' is not a number", "'45,5' (cannot be read)"},
        {"1 000", false, true, -HUGE_VAL, HUGE_VAL, "'1 000' is not a number", "'1 000' (cannot be read)"},
        {"1.5.2", true, true, -HUGE_VAL, HUGE_VAL, "'1.5.2' is not a number", "'1.5.2' (cannot be read)"},
        {"", true, false, -HUGE_VAL, HUGE_VAL, "the field is empty", "not set"},
        {"2.5", false, false, -HUGE_VAL, HUGE_VAL, "'2.5' is not a whole number", "'2.5' (cannot be read)"},
        {"-0", true, true, -HUGE_VAL, HUGE_VAL, "'-0' is negative", "-0m"},
        {"-0", false, false, 1, 20, "'-0' is negative", "-0m"},
        {"-0", true, false, -HUGE_VAL, HUGE_VAL, "", "-0m"},
        {"21", false, true, 1, 20, "'21' is out of [1, 20]", "21m"},
        {"-5", false, true, 1, 20, "'-5' is out of [1, 20]", "-5m"},
        {"-0.5", true, false, 0, 1, "'-0.5' is out of [0, 1]", "-0.5m"},
        {" 20 ", false, true, 1, 20, "", "20m"},
        {"1.01", true, true, 0, 1, "'1.01' is out of [0, 1]", "1.01m"},
        {"2147483647", false, false, -HUGE_VAL, HUGE_VAL, "'2147483647' is out of [-2147483646, 2147483646]",
         "2.14748e+09m"},
        {"1e-3", true, true, 0, 1, "", "0.001m"},
    };
    for (const auto& c : cases) {
        NumericControl& typed = field(c.text, c.real, c.positive);
        // Set in every pass, also when unbounded, since the field is shared and would otherwise
        // keep the range of the case before.
        typed.setRange(c.low, c.high);
        const std::string refusal = *c.refusal == '\0' ? "" : std::string("Refused Width (m): ") + c.refusal;
        EXPECT_EQ(typed.refusal(), refusal) << c.text;
        EXPECT_EQ(typed.summaryText("m"), c.summary) << c.text;
    }
    EXPECT_EQ(_log.errors(), std::vector<std::string>{}) << "neither logs";
}

TEST_F(NumericControlTest, KeysHeldWithCtrlOrAltGoOnAsCommandsInEveryKindOfField) {
    // Ctrl+C, Ctrl+V, Ctrl+U and Ctrl+G come as their control characters, Alt+X as its letter.
    const std::vector<std::pair<int, int>> commands = {
        {3, wxMOD_CONTROL}, {22, wxMOD_CONTROL}, {21, wxMOD_CONTROL},
        {7, wxMOD_CONTROL}, {'x', wxMOD_ALT},    {'U', wxMOD_CONTROL | wxMOD_SHIFT}};
    for (const auto& [code, modifiers] : commands) {
        EXPECT_TRUE(passes(field(""), code, modifiers)) << code;
        EXPECT_TRUE(passes(field("", false, true), code, modifiers)) << code;
    }
    // Shift alone types: the letter goes to the text, which the reading judges.
    EXPECT_TRUE(passes(field(""), 'X', wxMOD_SHIFT));
}

// The field is built on a text that is not a number. The constructor shows it as it is, and a
// second '.' or a letter may still be typed, since a text is judged when it is read and not when
// it is entered.
TEST_F(NumericControlTest, AFieldBuiltOnATextShowsItUnchangedAndTakesEveryKey) {
    auto* typed = new NumericControl(_frame, wxID_ANY, wxString("1.2.3"));
    EXPECT_EQ(typed->GetValue(), "1.2.3");
    EXPECT_EQ(typed->GetName(), "NC");
    EXPECT_TRUE(passes(*typed, '.'));
    EXPECT_TRUE(passes(*typed, 'a'));
}

// Covers setValue(). A real keeps all its digits, while an integer field cuts the fraction towards
// zero, so -2.7 shows as -2 and not -3. Values beyond 2147483647 in size, on either side, and NaN
// show as 2147483647. The lower limit is -2147483647, so -2147483648 already counts as too large.
// None of this is logged.
TEST_F(NumericControlTest, RealsShowTheirShortestExactFormAndIntegersTheirTruncationOrTheUnsetInteger) {
    struct Case {
        double value;
        bool real;
        const char* shown;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {0.5, true, "0.5"},
        {3.14159265, true, "3.14159265"},
        {1234567, true, "1234567"},
        {4000123.51, true, "4000123.51"},
        {1e30, true, "1e+30"},
        {-2.5e-7, true, "-2.5e-07"},
        {1234567, false, "1234567"},
        {2.7, false, "2"},
        {-2.7, false, "-2"},
        {2147483647, false, "2147483647"},
        {-2147483647, false, "-2147483647"},
        {2147483648.0, false, "2147483647"},
        {-2147483648.0, false, "2147483647"},
        {1e30, false, "2147483647"},
        {-3e9, false, "2147483647"},
        {nan, false, "2147483647"},
    };
    for (const Case& c : cases) {
        NumericControl& shown = field("", c.real);
        shown.setValue(c.value);
        EXPECT_EQ(shown.GetValue().utf8_string(), c.shown) << c.value;
    }
    EXPECT_TRUE(_log.errors().empty());
}

// Compared with exact equality, not a tolerance. 0.1 + 0.2 needs 17 digits, 0.30000000000000004,
// to come back as the same double; a form cut to six digits would turn 500123.37 into 500123.
TEST_F(NumericControlTest, ARealShownAndReadBackIsTheSameDouble) {
    for (const double value : {500123.37, 4000123.51, 3.14159265, 1e30, -0.000123456789, 0.1 + 0.2, 17.3}) {
        _field->setValue(value);
        EXPECT_EQ(_field->getDouble(), value) << _field->GetValue().utf8_string();
    }
}

// One text with what isValid(), getDouble() and getInt() must give for it. The two error texts are
// for numbers the field can read but not accept; a text that is no number has valid false and
// empty errors here, and the test supplies its refusal.
struct ReadCase {
    const char* text;
    bool positive;
    bool valid;
    double real;
    const char* realError;  // empty: none
    int32_t integer;
    const char* intError;
};

// Kept above READS, which copies these values while it is built: the globals of one file are
// initialised in the order they stand.
const double UNSET = NumericControl::UNSET_REAL;
const int32_t UNSET_INT = NumericControl::UNSET_INT;

/// What a field refuses: a text that is not one number.
std::string refused(const char* text) {
    return std::string("Refused Width (m): '") + text + "' is not a number";
}

// An empty text is unset without an error. Being valid means only being a number: "-5" in a
// positive field is valid, getDouble() logs an error but still returns -5, and getInt() returns
// the unset integer. The integer limit is checked before the fraction is cut, so "2147483647.5" is
// an error and not 2147483647.
const std::vector<ReadCase> READS = {
    {"", false, false, UNSET, "", UNSET_INT, ""},
    {"", true, false, UNSET, "", UNSET_INT, ""},
    {"3.14159", false, true, 3.14159, "", 3, ""},
    {"2.7", false, true, 2.7, "", 2, ""},
    {"-2.7", false, true, -2.7, "", -2, ""},
    {"-0", true, true, 0.0, "", 0, ""},
    // Blanks around the number are no part of it.
    {" 7", false, true, 7.0, "", 7, ""},
    {"7 ", false, true, 7.0, "", 7, ""},
    {" 12 ", false, true, 12.0, "", 12, ""},
    {"4000123.51", false, true, 4000123.51, "", 4000123, ""},
    // A text that only begins with a number is no number: never read as its first characters.
    {"45,5", false, false, UNSET, "", UNSET_INT, ""},
    {"0.5abc", false, false, UNSET, "", UNSET_INT, ""},
    {"12abc", false, false, UNSET, "", UNSET_INT, ""},
    {"1.5e", false, false, UNSET, "", UNSET_INT, ""},
    {"12-3", false, false, UNSET, "", UNSET_INT, ""},
    {"1.2.3", false, false, UNSET, "", UNSET_INT, ""},
    {"5 6", false, false, UNSET, "", UNSET_INT, ""},
    {"0x10", false, false, UNSET, "", UNSET_INT, ""},
    {"-", false, false, UNSET, "", UNSET_INT, ""},
    {".", false, false, UNSET, "", UNSET_INT, ""},
    {"e", false, false, UNSET, "", UNSET_INT, ""},
    {" ", false, false, UNSET, "", UNSET_INT, ""},
    // Non-finite texts are no numbers: the callers get the unset value, never an infinity.
    {"1e400", false, false, UNSET, "", UNSET_INT, ""},
    {"inf", false, false, UNSET, "", UNSET_INT, ""},
    {"nan", false, false, UNSET, "", UNSET_INT, ""},
    {"1e30", false, true, 1e30, "", UNSET_INT, "Integer number not valid: '1e30'"},
    {"2147483647", false, true, 2147483647.0, "", 2147483647, ""},
    {"-2147483647", false, true, -2147483647.0, "", -2147483647, ""},
    {"2147483648", false, true, 2147483648.0, "", UNSET_INT, "Integer number not valid: '2147483648'"},
    {"-2147483648", false, true, -2147483648.0, "", UNSET_INT, "Integer number not valid: '-2147483648'"},
    {"2147483647.5", false, true, 2147483647.5, "", UNSET_INT, "Integer number not valid: '2147483647.5'"},
    {"-5", true, true, -5.0, "Number must be positive: '-5'", UNSET_INT,
     "Integer number must be positive: '-5'"},
    {"-0.5", true, true, -0.5, "Number must be positive: '-0.5'", UNSET_INT,
     "Integer number must be positive: '-0.5'"},
};

// Turns the empty string of the table into a list without messages, the form in which the log is
// compared.
std::vector<std::string> expected(const char* error) {
    return *error == '\0' ? std::vector<std::string>{} : std::vector<std::string>{error};
}

TEST_F(NumericControlTest, ReadingGivesTheValueOrTheUnsetValueAndLogsWhatItCouldNotRead) {
    for (const ReadCase& c : READS) {
        // A text that is no number is refused by the first read, whichever it is.
        const bool refusal = !c.valid && *c.text != '\0';
        // The field is a real one, so getInt() cuts "2.7" to 2. An integer field would refuse the
        // same text as not a whole number.
        NumericControl& read = field(c.text, true, c.positive);
        _log.clear();
        EXPECT_EQ(read.getDouble(), c.real) << c.text;
        EXPECT_EQ(_log.errors(), refusal ? std::vector<std::string>{refused(c.text)} : expected(c.realError))
            << c.text;
        _log.clear();
        // Emptying the field and reading it clears the refusal left by getDouble(). getInt() then
        // has to log its own message for the same text, which shows that either read refuses it.
        read.ChangeValue("");
        read.getInt();
        read.ChangeValue(c.text);
        EXPECT_EQ(read.getInt(), c.integer) << c.text;
        EXPECT_EQ(_log.errors(), refusal ? std::vector<std::string>{refused(c.text)} : expected(c.intError))
            << c.text;
        _log.clear();
        // The log was cleared just before, so this also checks that isValid() judges the text
        // without logging.
        EXPECT_EQ(read.isValid(), c.valid) << c.text;
        EXPECT_TRUE(_log.errors().empty()) << c.text;
    }
}

TEST_F(NumericControlTest, ATextIsRefusedOnceUntilTheFieldHoldsAnother) {
    // The reads of a launch: the run's, the summary's and those of the values computed from it.
    NumericControl& width = field("45,5");
    // Six reads through both methods give one message, so the memory of a refused text is shared
    // by getDouble() and getInt().
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(width.getDouble(), UNSET) << read;
        EXPECT_EQ(width.getInt(), UNSET_INT) << read;
    }
    width.ChangeValue("0.5abc");
    width.getDouble();
    width.ChangeValue("12");
    EXPECT_EQ(width.getDouble(), 12.0);
    width.ChangeValue("0.5abc");
    width.getInt();
    width.ChangeValue("");
    width.getDouble();
    width.ChangeValue("0.5abc");
    width.getDouble();
    // The first message is for "45,5". "0.5abc" is refused three times because the field was read
    // with another content in between: first "12", then the empty text.
    EXPECT_EQ(_log.errors(), (std::vector<std::string>{refused("45,5"), refused("0.5abc"), refused("0.5abc"),
                                                       refused("0.5abc")}));
}

TEST_F(NumericControlTest, APageFollowingTheTextAsItChangesRefusesNothingTheNextReadRefusesItOnce) {
    std::vector<double> followed;
    _frame->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { followed.push_back(_field->getDouble()); });
    // SetValue() is needed here because it sends wxEVT_TEXT, which travels up to the frame, where
    // the handler reads the field in the middle of the change. Of the six texts only "1" and
    // "1e-3" are numbers; the others give the unset value.
    for (const char* text : {"1", "1e", "1e-", "1e-3", "45,", "45,5"}) _field->SetValue(text);
    EXPECT_EQ(followed, (std::vector<double>{1, UNSET, UNSET, 0.001, UNSET, UNSET}));
    EXPECT_TRUE(_log.errors().empty()) << "no text on the way is refused";
    // This read comes after the event, so it logs the refusal the handler's reads held back. The
    // second read adds nothing.
    EXPECT_EQ(_field->getDouble(), UNSET);
    EXPECT_EQ(_field->getDouble(), UNSET);
    EXPECT_EQ(_log.errors(), std::vector<std::string>{refused("45,5")});
}

TEST_F(NumericControlTest, AnErrorIsEmittedAtLevelTwoWithTheErrorPrefixOnlyWhenErrorsAreEnabled) {
    Tracer& tracer = *KernelAccess::tracer();
    // The tracer is shared with the other tests, so its verbosity is put back at the end. The loop
    // uses EXPECT and not ASSERT, which would return before that.
    const int32_t verbosity = tracer.getVerbosity();
    for (int32_t level : {1, 2, 4}) {
        tracer.setVerbosity(level);
        // Makes the field forget "12abc" from the pass before; otherwise it would be refused at
        // the first level only.
        field("").getInt();
        _log.clear();
        field("12abc").getInt();
        std::vector<std::pair<std::string, int32_t>> emitted;
        for (const auto& message : _log.emitted()) emitted.emplace_back(message.text, message.level);
        using Emitted = std::vector<std::pair<std::string, int32_t>>;
        // The message has level 2, so a verbosity of 1 emits nothing, while 2 and 4 emit the same
        // single line.
        const Emitted expected =
            level < 2 ? Emitted() : Emitted{{"##  ERROR  ## : " + refused("12abc") + "\n", 2}};
        EXPECT_EQ(emitted, expected) << level;
    }
    tracer.setVerbosity(verbosity);
}

}  // namespace
}  // namespace ravol
