/*
 * Turns a set of inference parameters into one line of text, printing undefined values as words
 * rather than as their marker numbers.
 */
#include "kernel/inference/NexusParameters.h"

#include "kernel/foundation/base/NumberText.h"

namespace ravol {

namespace {

std::string realOrUndefined(double value) {
    return value == UNDEFINED_REAL ? "Undefined" : NumberText::general(value);
}

}  // namespace

std::string NexusParameters::toString(bool /*oneLine*/) const {
    const std::string index =
        SandBodyIndex == UNDEFINED_INT ? "Undefined" : NumberText::integer(SandBodyIndex);
    return "MaxDepth = " + realOrUndefined(MaxDepth) + ", SandBodyIndex = " + index +
           ", NetToGross = " + realOrUndefined(NetToGross) + ", " + boundsToString();
}

std::string NexusParameters::boundsToString() const {
    // With both bounds missing the text is empty, so toString ends after its last comma; with only
    // the bottom set, to 5, the text reads between {5m, +Inf}.
    if (bottomElevation == UNDEFINED_REAL && topElevation == UNDEFINED_REAL) return "";
    const std::string bottom =
        bottomElevation == UNDEFINED_REAL ? "-Inf" : NumberText::general(bottomElevation) + "m";
    const std::string top = topElevation == UNDEFINED_REAL ? "+Inf" : NumberText::general(topElevation) + "m";
    return " between {" + bottom + ", " + top + "}";
}

}  // namespace ravol
