/*
 * Turns a text such as "+Y -X +Z" into the order in which the cells of a grid are listed: split
 * cuts it into three tokens, and setTokens turns these into axes with a direction. parse chains
 * the two, and is_valid_cell_order runs it on a temporary.
 */
#include "kernel/foundation/grids/CellOrder.h"

#include <cctype>

#include "kernel/foundation/base/BaseDataFile.h"

namespace ravol {

namespace {

// Cuts `text` at its first blank; false when there is none.
bool cutAtBlank(const std::string& text, std::string& head, std::string& rest) {
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) return false;
    head = text.substr(0, blank);
    rest = text.substr(blank + 1);
    return true;
}

}  // namespace

// Cuts at single blanks only. A doubled blank after the first token makes the second one empty,
// which setTokens then refuses by its length.
bool CellOrder::split(const std::string& text, std::array<std::string, 3>& tokens) {
    std::string rest;
    if (!cutAtBlank(trim(text, DATA_FILE_TRIM_SET), tokens[0], rest)) return false;
    if (!cutAtBlank(rest, tokens[1], tokens[2])) return false;
    for (std::string& token : tokens) token = trim(token, DATA_FILE_TRIM_SET);
    return true;
}

// Each token is a sign and a letter of either case, and each axis comes once: "-y" gives axis 1,
// descending. The axes are built aside, so a refused text leaves the current order as it was.
bool CellOrder::setTokens(const std::array<std::string, 3>& tokens) {
    std::array<Axis, 3> axes;
    bool seen[3] = {false, false, false};
    for (size_t rank = 0; rank < 3; ++rank) {
        const std::string& token = tokens[rank];
        if (token.size() != 2 || (token[0] != '+' && token[0] != '-')) return false;
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[1])));
        if (letter < 'X' || letter > 'Z') return false;
        const int axis = letter - 'X';
        if (seen[axis]) return false;
        seen[axis] = true;
        axes[rank] = Axis{axis, token[0] == '+'};
    }
    _axes = axes;
    return true;
}

bool CellOrder::parse(const std::string& text) {
    std::array<std::string, 3> tokens;
    return split(text, tokens) && setTokens(tokens);
}

bool is_valid_cell_order(const std::string& text) {
    return CellOrder().parse(text);
}

}  // namespace ravol
