#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gui/console/MessageBoxes.h"

namespace ravol::test {

/// Records every message box while it lives and answers questions with the given answers in turn
/// (No once they run out); restores the unattended default when it goes.
class RecordingBoxes {
public:
    explicit RecordingBoxes(std::vector<bool> answers = {}) : _answers(std::move(answers)) {
        MessageBoxes::install([this](const MessageBoxRequest& request) {
            _boxes.push_back(request);
            if (!request.question) return true;
            if (_next >= _answers.size()) return false;
            return static_cast<bool>(_answers[_next++]);
        });
    }
    ~RecordingBoxes() { MessageBoxes::install(nullptr); }
    RecordingBoxes(const RecordingBoxes&) = delete;
    RecordingBoxes& operator=(const RecordingBoxes&) = delete;

    const std::vector<MessageBoxRequest>& boxes() const { return _boxes; }
    /// True when a box with this title and text was shown.
    bool shown(const std::string& title, const std::string& text) const {
        for (const MessageBoxRequest& box : _boxes) {
            if (box.title == title && box.text == text) return true;
        }
        return false;
    }

private:
    std::vector<bool> _answers;
    size_t _next = 0;
    std::vector<MessageBoxRequest> _boxes;
};

}  // namespace ravol::test
