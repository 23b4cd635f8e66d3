// The main of every test program of the window: the tests run in a session of their own, and a
// toolkit assertion fails the test that raised it.
#include <gtest/gtest.h>
#include <wx/debug.h>

#include <iostream>

#include "support/gui/GuiSession.h"

namespace {

void failOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << func << ": " << cond << " " << msg;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(failOnToolkitAssert);
    const ravol::test::GuiSession session(argc, argv);
    if (!session.failure().empty()) {
        std::cerr << session.failure() << "\n";
        return 1;
    }
    return RUN_ALL_TESTS();
}
