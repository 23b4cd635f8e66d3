#include "kernel/foundation/grids/AsciiGridFile.h"

#include <fstream>

#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/GridTextOutput.h"
#include "kernel/foundation/grids/GridTextScanner.h"

namespace ravol {

namespace {

const std::string ASCII_ORDER = "+Y +X +Z";

/// Why a plain ASCII grid is refused at a word that is no value: an undefined node has no text there.
std::string wordRefusal(const GridTextScanner& scanner, const std::string& undefinedText) {
    const std::string refusal = "Invalid plain ASCII grid: " + scanner.fault();
    if (scanner.refusedWord() != undefinedText) return refusal;
    return refusal + ": an undefined value, which a plain ASCII grid cannot hold (every node is a number)";
}

}  // namespace

bool AsciiGridFile::read(GridReal& grid, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file.good()) {
        grid.set_last_error("Cannot read grid file " + path);
        return false;
    }
    CellOrder order;
    order.parse(ASCII_ORDER);
    grid.ensure_storage();
    GridTextScanner scanner(file);
    const int64_t count = scanner.readNodes(grid, order, UNDEFINED_REAL);
    const std::string failure =
        "Error while reading data from the input data ASCII file(no CPS3, GSLIB or KVX format detected).\n";
    if (!scanner.fault().empty()) {
        grid.set_last_error(wordRefusal(scanner, grid.get_undefined_text()));
        return false;
    }
    if (count != grid.node_count()) {
        grid.set_last_error(failure + GridTextScanner::countMessage(count, grid.node_count()));
        return false;
    }
    // A grid without geometry reads nothing: its caller has no nodes to fill.
    if (count == 0 || scanner.endsHere()) return true;
    grid.set_last_error(failure + scanner.fault());
    return false;
}

bool AsciiGridFile::write(GridReal& grid, const std::string& path, Tracer* log) {
    GridTextOutput output(grid, path);
    return output.open() && output.finish(log, ASCII_ORDER);
}

}  // namespace ravol
