#include "kernel/channel/ChannelPoint.h"

#include "kernel/wells/Well.h"

namespace ravol {

ChannelPoint::~ChannelPoint() {
    unlinkWell();
}

void ChannelPoint::setWell(Well* well) {
    if (_well != well) unlinkWell();
    _well = well;
}

void ChannelPoint::clearWell() {
    unlinkWell();
    _well = nullptr;
    _wellMode = 0;
    _wellFactor = 1.0;
}

void ChannelPoint::setWellFactor(double factor) {
    _wellFactor = factor;
    _wellMode = factor > 1.0 ? 1 : (factor < 1.0 ? 2 : 0);
}

// A well linked to another point since then keeps that link.
void ChannelPoint::unlinkWell() {
    if (_well != nullptr && _well->channelPoint() == this) linkWellToChannelPoint(_well, nullptr);
}

}  // namespace ravol
