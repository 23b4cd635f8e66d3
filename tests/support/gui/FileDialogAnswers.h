#pragma once

#include <utility>
#include <vector>

#include "gui/widgets/FileDialogs.h"

namespace ravol::test {

/// Chooses the paths of the file and folder dialogs opened while it lives, in turn (an empty
/// choice, and every dialog once they run out, stands for Cancel), and records what each dialog
/// asked; the toolkit's dialogs come back when it goes.
class FileDialogAnswers {
public:
    explicit FileDialogAnswers(std::vector<std::vector<wxString>> choices) : _choices(std::move(choices)) {
        FileDialogs::install([this](const FileDialogRequest& request) {
            _requests.push_back(request);
            wxArrayString paths;
            if (_next < _choices.size()) {
                for (const wxString& path : _choices[_next]) paths.Add(path);
            }
            ++_next;
            return paths;
        });
    }
    ~FileDialogAnswers() { FileDialogs::install(nullptr); }
    FileDialogAnswers(const FileDialogAnswers&) = delete;
    FileDialogAnswers& operator=(const FileDialogAnswers&) = delete;

    const std::vector<FileDialogRequest>& requests() const { return _requests; }

private:
    std::vector<std::vector<wxString>> _choices;
    size_t _next = 0;
    std::vector<FileDialogRequest> _requests;
};

}  // namespace ravol::test
