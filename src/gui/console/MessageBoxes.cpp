/*
 * Passes notices and questions, as one kind of request, to a single process-wide presenter, and
 * falls back to standard error with the answer false while none is installed, so a question asked
 * unattended counts as refused.
 */
#include "gui/console/MessageBoxes.h"

#include <iostream>
#include <utility>

namespace ravol {
namespace {

MessageBoxPresenter& presenter() {
    static MessageBoxPresenter installed;
    return installed;
}

bool unattended(const MessageBoxRequest& request) {
    std::cerr << request.title << " " << request.text << "\n";
    return false;
}

}  // namespace

void MessageBoxes::install(MessageBoxPresenter presenter_) {
    presenter() = std::move(presenter_);
}

void MessageBoxes::show(const std::string& text, const std::string& title) {
    present({text, title, false});
}

bool MessageBoxes::ask(const std::string& text, const std::string& title) {
    return present({text, title, true});
}

bool MessageBoxes::confirm(const std::string& text, const std::string& title) {
    return present({text, title, true, true});
}

bool MessageBoxes::present(const MessageBoxRequest& request) {
    // The presenter is looked up and tested at each call, so installing an empty one brings the
    // fallback back.
    const MessageBoxPresenter& installed = presenter();
    return installed ? installed(request) : unattended(request);
}

}  // namespace ravol
