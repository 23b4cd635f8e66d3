// The main of every test program of the window: the tests run in a session of their own, and a
// toolkit assertion, error or warning fails the test that raised it and goes to its output instead
// of a message box. Listing the tests starts no session.
#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/log.h>

#include <iostream>

#include "support/gui/GuiSession.h"

namespace {

void failOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << func << ": " << cond << " " << msg;
}

/// The toolkit's log: errors and warnings fail the running test, everything goes to its output.
class FailingLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override {
        const char* file = info.filename != nullptr ? info.filename : "toolkit";
        if (level <= wxLOG_Warning) {
            ADD_FAILURE_AT(file, info.line)
                << "toolkit " << (level == wxLOG_Warning ? "warning" : "error") << ": " << text.utf8_string();
        } else {
            std::cerr << "toolkit log: " << text.utf8_string() << "\n";
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    wxSetAssertHandler(failOnToolkitAssert);
    delete wxLog::SetActiveTarget(new FailingLog());
    const ravol::test::GuiSession session(argc, argv);
    if (!session.failure().empty()) {
        std::cerr << session.failure() << "\n";
        return 1;
    }
    return RUN_ALL_TESTS();
}
