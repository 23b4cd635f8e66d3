#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kernel/foundation/base/Tracer.h"

namespace ravol::test {

/// Message levels of the Tracer.
inline constexpr int32_t FATAL = 1;
inline constexpr int32_t ERROR = 2;
inline constexpr int32_t WARNING = 3;
inline constexpr int32_t INFO = 4;
inline constexpr int32_t DEBUG = 5;

/// A message as the kernel logged it: its level and its text, without the level's prefix and the final
/// line feed, so that tests do not depend on how the prefix is laid out.
struct Logged {
    int32_t level = 0;
    std::string text;

    bool operator==(const Logged&) const = default;
    friend void PrintTo(const Logged& logged, std::ostream* out) {
        *out << "{" << logged.level << ", \"" << logged.text << "\"}";
    }
};

/// Raised by the recording sink for a fatal message, as the interface's sink does.
class FatalMessage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A message sink that records every (text, level) a Tracer emits.
/// With raise-on-fatal, a level-1 message is recorded and then throws FatalMessage.
/// The sink must outlive the Tracer's use of it.
class RecordingSink {
public:
    struct Message {
        std::string text;
        int32_t level = 0;
    };

    void attach(Tracer& tracer) {
        tracer.setMessageCallback([this](const std::string& text, int32_t level) { record(text, level); });
    }

    void record(const std::string& text, int32_t level) {
        _messages.push_back({text, level});
        if (_raiseOnFatal && level == 1) throw FatalMessage(text);
    }

    void setRaiseOnFatal(bool raise) { _raiseOnFatal = raise; }
    void clear() { _messages.clear(); }

    const std::vector<Message>& messages() const { return _messages; }

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const auto& message : _messages) result.push_back(message.text);
        return result;
    }

    bool contains(const std::string& part) const {
        for (const auto& message : _messages) {
            if (message.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    /// Every message as logged, in order.
    std::vector<Logged> logged() const {
        std::vector<Logged> result;
        for (const auto& message : _messages) result.push_back(loggedOf(message));
        return result;
    }

    /// The messages of one level as logged, in order.
    std::vector<std::string> logged(int32_t level) const {
        std::vector<std::string> result;
        for (const auto& message : _messages) {
            if (message.level == level) result.push_back(loggedOf(message).text);
        }
        return result;
    }

    /// True when a message of this level logged exactly this text.
    bool logged(int32_t level, const std::string& text) const { return countLogged(level, text) > 0; }

    /// Number of messages of this level that logged exactly this text.
    int32_t countLogged(int32_t level, const std::string& text) const {
        int32_t count = 0;
        for (const auto& message : _messages)
            count += message.level == level && loggedOf(message).text == text;
        return count;
    }

    /// True when a message of this level logged a text that begins with `start`.
    bool loggedStartingWith(int32_t level, const std::string& start) const {
        for (const auto& message : _messages) {
            if (message.level == level && loggedOf(message).text.rfind(start, 0) == 0) return true;
        }
        return false;
    }

    /// The message without the prefix of its level and its final line feed.
    static Logged loggedOf(const Message& message) {
        std::string text = message.text;
        const std::string& prefix = Tracer::levelPrefix(message.level);
        if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return {message.level, text};
    }

private:
    std::vector<Message> _messages;
    bool _raiseOnFatal = false;
};

/// A progress callback that answers like the interface's progress dialog: a negative step opens a new
/// operation of that many steps (answer true); a positive step adds to the count and, below the total,
/// answers false once the user has pressed Cancel (closing the operation); reaching the total answers true;
/// a positive step with no operation open answers false. Cancel is pressed when the count reaches `cancelAt`.
class ProgressDouble {
public:
    void attach(Tracer& tracer) {
        tracer.setProgressCallback([this](int32_t step) { return report(step); });
    }

    bool report(int32_t step) {
        _steps.push_back(step);
        if (step < 0) {
            _open = true;
            _total = -static_cast<int64_t>(step);
            _count = 0;
            return true;
        }
        if (!_open) return false;
        _count += step;
        if (_count >= _total) {
            _open = false;
            return true;
        }
        if (_cancelAt > 0 && _count >= _cancelAt) {
            _open = false;
            return false;
        }
        return true;
    }

    /// Presses Cancel when the count reaches `count` (0: never).
    void setCancelAt(int64_t count) { _cancelAt = count; }
    const std::vector<int32_t>& steps() const { return _steps; }
    int64_t count() const { return _count; }
    int64_t total() const { return _total; }
    bool isOpen() const { return _open; }

private:
    std::vector<int32_t> _steps;
    int64_t _total = 0;
    int64_t _count = 0;
    int64_t _cancelAt = 0;
    bool _open = false;
};

}  // namespace ravol::test
