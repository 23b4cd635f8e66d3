#pragma once

#include <functional>
#include <string>

namespace ravol {

/// One message box as the interface asks for it. The icon follows the title: "Error!" the error
/// icon, "Warning!" and "Alert" the warning icon, "Information!" and "Nota Bene" the information
/// icon, a question the question icon.
struct MessageBoxRequest {
    std::string text;
    std::string title;
    /// True for a question with Yes and No buttons; false for a box with OK.
    bool question = false;
    /// With `question`: OK and Cancel buttons and the warning icon instead, before a step that
    /// cannot be undone.
    bool ok_cancel = false;
};

/// Shows a box and answers true for OK or Yes.
using MessageBoxPresenter = std::function<bool(const MessageBoxRequest&)>;

/// The single place that shows the message boxes of pages, groups, journal and project. The window
/// installs the toolkit's boxes; headless tests install a recorder, so no display is needed.
class MessageBoxes {
public:
    /// Replaces the presenter; an empty one restores the unattended default, which writes the
    /// title and text to standard error and answers No to every question.
    static void install(MessageBoxPresenter presenter);

    /// A box with an OK button.
    static void show(const std::string& text, const std::string& title);
    /// A question with Yes and No buttons; true for Yes.
    static bool ask(const std::string& text, const std::string& title = "Confirm");
    /// A warning with OK and Cancel buttons; true for OK.
    static bool confirm(const std::string& text, const std::string& title);

private:
    static bool present(const MessageBoxRequest& request);
};

}  // namespace ravol
