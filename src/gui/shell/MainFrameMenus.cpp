// The menu bar of the main window, item by item, and the windows built with it.
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textentry.h>

#include <memory>

#include "gui/console/KernelAccess.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/MessageWindow.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

// The entries take consecutive ids from wxID_FILE1 on. wxWidgets defines nine such ids, so this
// number can grow to 9 before other ids are needed.
constexpr int RECENT_PROJECTS = 5;

// A row of a menu. A tab in the label separates the visible text from the shortcut, which
// wxWidgets parses and shortcutCommand later reads back. The label is not copied here, so it must
// outlive the row; string literals do.
struct Item {
    int id;
    const char* label;
};

/// Appends the items in order; an id of -1 stands for a separator.
void appendItems(wxMenu* menu, std::initializer_list<Item> items) {
    for (const Item& item : items) {
        // Any negative id makes a separator, so a real command id must be zero or more.
        if (item.id < 0) {
            menu->AppendSeparator();
        } else {
            menu->Append(item.id, item.label, "");
        }
    }
}

constexpr Item SEPARATOR{-1, ""};

/// The command of the menu's item, or of an item of its submenus, whose shortcut the key is;
/// wxID_NONE when there is none.
int shortcutCommand(const wxMenu& menu, const wxKeyEvent& key) {
    // Searches depth first and returns the first match, so of two items with the same shortcut the
    // earlier one wins. An item that opens a submenu is searched through but never returned
    // itself.
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (const wxMenu* sub = item->GetSubMenu(); sub != nullptr) {
            if (const int id = shortcutCommand(*sub, key); id != wxID_NONE) return id;
            continue;
        }
        // GetAccel returns a new object that the caller owns, or null for an item without a
        // shortcut.
        const std::unique_ptr<wxAcceleratorEntry> shortcut(item->GetAccel());
        // The modifiers must match exactly, which works because the wxACCEL and wxMOD flags share
        // their values. Ctrl-s is 'S' with flag 2; Ctrl-Shift-s has flags 6 and does not match.
        if (shortcut && shortcut->GetKeyCode() == key.GetKeyCode() &&
            shortcut->GetFlags() == key.GetModifiers())
            return item->GetId();
    }
    return wxID_NONE;
}

/// The editing keys a focused text field keeps whatever the menus say: select all, copy, cut, paste
/// and undo, held with Ctrl.
bool textFieldKey(const wxKeyEvent& key) {
    // Ctrl must be the sole modifier. The cast to wxTextEntry also accepts editable controls other
    // than a plain text control, and gives null when no window has the focus.
    if (key.GetModifiers() != wxMOD_CONTROL || dynamic_cast<wxTextEntry*>(wxWindow::FindFocus()) == nullptr)
        return false;
    const int code = key.GetKeyCode();
    // Of these, the menus built below use Ctrl-a, for Save Project As: in a text field it selects
    // the text, elsewhere it saves.
    return code == 'A' || code == 'C' || code == 'X' || code == 'V' || code == 'Z';
}

}  // namespace

void MainFrame::on_char_hook(wxKeyEvent& event) {
    // Before the focused window has the key: a number field or a text field would take a shortcut
    // as its own. A disabled command, and a text field's own editing key, leave the key to the window.
    const wxMenuBar* bar = GetMenuBar();
    int id = wxID_NONE;
    // The search ends at the first menu that yields a command. Without a menu bar the loop does
    // not run and id stays wxID_NONE, so the test after it returns before bar is used.
    for (size_t k = 0; bar != nullptr && k < bar->GetMenuCount() && id == wxID_NONE; ++k)
        id = shortcutCommand(*bar->GetMenu(k), event);
    if (id == wxID_NONE || !bar->IsEnabled(id) || textFieldKey(event)) {
        event.Skip();
        return;
    }
    // Sends the event that choosing the item would send, so the same handler runs. The key event
    // is not skipped on this path, so the key goes no further and cannot trigger the command a
    // second time or type into the focused field.
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

// The order matters. The File menu comes first because it creates the file history that
// rebuild_recent_menu needs at the end and holds the item that the message window is given.
void MainFrame::build_menus() {
    auto* bar = new wxMenuBar();
    _file_menu = build_file_menu();
    bar->Append(_file_menu, "&File");
    // Kept so that the message window can be handed its own check item.
    _messages_item = _file_menu->FindItem(ID_MESSAGES_WINDOW);
    _export_menu = build_export_menu();
    bar->Append(_export_menu, "&Export");
    _edit_menu = build_edit_menu();
    bar->Append(_edit_menu, "&Edit");
    _compute_menu = build_compute_menu();
    bar->Append(_compute_menu, "&Compute");
    bar->Append(build_help_menu(), "&Help");
    // From here the frame owns the bar, and the bar its menus; the menu members are plain pointers
    // that stay valid as long as the bar does.
    SetMenuBar(bar);
    load_custom_colours();
    _message_window = new MessageWindow(this, "Messages Window", _messages_item);
    Hide();
    _main_sizer = new wxBoxSizer(wxVERTICAL);
    rebuild_recent_menu();
}

wxMenu* MainFrame::build_file_menu() {
    auto* menu = new wxMenu();
    appendItems(menu,
                {{ID_NEW_PROJECT, "New Project...\tCtrl-n"}, {ID_OPEN_PROJECT, "Open Project...\tCtrl-o"}});
    // Appending hands the submenu to the File menu. The local pointer is kept to connect it to the
    // history further down.
    auto* recent = new wxMenu();
    menu->AppendSubMenu(recent, "Open Recent Project", "");
    appendItems(menu, {{ID_SAVE_PROJECT_AS, "Save Project As...\tCtrl-a"},
                       {ID_SAVE_PROJECT, "&Save Project\tCtrl-s"},
                       {ID_NAVIGATE_BACKWARD, "Project Navigate &Backward\tCtrl-b"},
                       {ID_NAVIGATE_FORWARD, "Project Navigate &Forward\tCtrl-f"},
                       SEPARATOR,
                       {ID_LAUNCH_JOURNAL, "Launch journal file"},
                       {ID_BATCH, "Batch"},
                       {ID_ITERATION_SEQUENCE, "Iteration Sequence"},
                       {ID_SKIP_SEQUENCE, "Skip Sequence"},
                       {ID_JOURNAL_EXIT, "Journal Exit"},
                       SEPARATOR,
                       {ID_LAUNCH_BATCH_FILE, "Launch batch file"},
                       {ID_EXPORT_BATCH_FILE, "Export batch file"},
                       SEPARATOR,
                       {ID_NEW_GRAPHIC_WINDOW, "&New graphic window\tCtrl-g"},
                       {ID_LAUNCH, "&Launch\tCtrl-l"},
                       {ID_LAUNCH_UNTIL, "&Launch Until\tCtrl-u"},
                       {ID_REFRESH_LOOP, "&Refreshment Loop\tCtrl-1"},
                       {ID_PAUSE, "&Pause\tCtrl-p"},
                       {ID_RESET, "&Reset\tCtrl-r"}});
    // Appended apart from the table because appendItems makes plain items, while this one carries
    // a check mark.
    menu->AppendCheckItem(ID_MESSAGES_WINDOW, "Messages Window", "");
    menu->AppendSeparator();
    menu->Append(wxID_EXIT, "Exit", "");
    // The portable history: the GTK one also copies every listed folder into the desktop's recent files.
    _file_history = std::make_unique<wxFileHistoryBase>(RECENT_PROJECTS, wxID_FILE1);
    // The history keeps the menu's address without owning it, and later additions to the history
    // appear in that menu. It was created on the line above and is still empty, so nothing is
    // listed yet.
    _file_history->UseMenu(recent);
    _file_history->AddFilesToMenu(recent);
    return menu;
}

wxMenu* MainFrame::build_export_menu() const {
    auto* menu = new wxMenu();
    appendItems(menu,
                {{ID_EXPORT_WELL, "Export Well"},
                 {ID_EXPORT_TOPOGRAPHY, "Export Topography"},
                 {ID_EXPORT_ERODIBILITY_MAP, "Export Erodibility Map"},
                 {ID_EXPORT_CENTERLINE, "Export Centerline"},
                 {ID_EXPORT_DISCRETE_CENTERLINE, "Export Discrete Centerline"},
                 {ID_EXPORT_BLOCK, "Export 3D Simulation Block"},
                 {ID_EXPORT_ERODIBILITY_FROM_CENTERLINE, "Export Erodibility Map built from CenterLine"},
                 {ID_EXPORT_AGE_HORIZON, "Export Age Horizon"}});
    // The level is read once, while the menu is built; enabling debug output later does not add
    // the item to a menu already made.
    if (get_tracer()->isLevelEnabled(KernelAccess::DEBUG_LEVEL)) {
        appendItems(menu, {SEPARATOR, {ID_EXPORT_EXTRAPOLATED_TOPOGRAPHY, "Export Extrapolated Topography"}});
    }
    return menu;
}

wxMenu* MainFrame::build_edit_menu() {
    auto* menu = new wxMenu();
    appendItems(menu, {{ID_CHANGE_COLORS, "Change colors"},
                       {ID_RESTORE_COLORS, "Restore colors"},
                       {ID_LOAD_FACIES_COLORS, "Load facies colors"},
                       {ID_SAVE_FACIES_COLORS, "Save facies colors"},
                       SEPARATOR,
                       {ID_REFRESH_PERIOD, "Refreshment period"}});
    return menu;
}

wxMenu* MainFrame::build_compute_menu() {
    auto* menu = new wxMenu();
    // These items have no shortcuts, so the key hook never starts a computation; they run from the
    // menu alone.
    appendItems(menu, {{ID_SIM_VPC, "Simulation Vertical Proportion Curve"},
                       {ID_SIM_PROPORTION_MATRIX, "Simulation Proportion Matrix"},
                       {ID_SIM_FACIES_HISTOGRAM, "Simulation Facies-Crossing Histogram"},
                       {ID_SIM_SAND_HISTOGRAM, "Simulation Sand-Crossing Cumulative Histogram"},
                       SEPARATOR,
                       {ID_WELLS_VPC, "Wells Vertical Proportion Curve"},
                       {ID_WELLS_FACIES_HISTOGRAM, "Wells Facies-Crossing Histogram"},
                       {ID_WELLS_SAND_HISTOGRAM, "Wells Sand-Crossing Cumulative Histogram"},
                       {ID_CONDITIONING_STATISTICS, "Conditioning Statistics"}});
    return menu;
}

wxMenu* MainFrame::build_help_menu() {
    auto* menu = new wxMenu();
    appendItems(menu, {{ID_USERS_GUIDE, "Users Guide\tCtrl-h"},
                       {ID_HOW_TO_CITE, "How to Cite?"},
                       {ID_ABOUT, "About Software"}});
    return menu;
}

}  // namespace ravol
