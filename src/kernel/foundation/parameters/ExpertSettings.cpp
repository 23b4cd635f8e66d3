/*
 * Validates the expert settings and renders them as aligned text lines. Each setter with a check
 * passes its value through one helper, which stores either the value or a replacement and returns
 * a message; an empty message means the value was accepted. A refused value therefore never leaves
 * the old one in place. Several replacements are "off" markers, which the listing turns into "Not
 * used".
 */
#include "kernel/foundation/parameters/ExpertSettings.h"

#include "kernel/foundation/base/NumberText.h"

namespace ravol {

namespace {

// The longest label of the listing has 43 characters, so at least one space stays before the
// equals sign. A longer label would be cut by the resize in `line`.
constexpr std::size_t LABEL_WIDTH = 44;

// Stores `value`, or `replacement` with `message` when the value is refused.
template <typename T>
std::string store(T& field, T value, bool refused, T replacement, const char* message) {
    field = refused ? replacement : value;
    return refused ? message : std::string();
}

std::string line(std::string label, const std::string& value) {
    label.resize(LABEL_WIDTH, ' ');
    return label + "= " + value;
}

std::string yesNo(bool yes) {
    return yes ? "Yes" : "No";
}

std::string realOrNotUsed(bool used, double value) {
    return used ? NumberText::general(value, 6) : "Not used";
}

}  // namespace

std::string ExpertSettings::setSinuosityInterval(uint32_t interval) {
    // 1000 is still accepted; 1001 stores 0.
    return store(_sinuosityInterval, interval, interval > 1000, 0u, "Sinuo interval > 1000 -> Deactivated");
}

std::string ExpertSettings::setCurvaturePointsNb(int32_t count) {
    return store(_curvaturePointsNb, count, count < 1 || count > 20, 3,
                 "Point number for curvature < 1 or > 20 -> Use default: 3");
}

std::string ExpertSettings::setCondMigWellsFactor(int32_t factor) {
    // Zero is refused as well as negative factors, and the largest int stands for "no limit in
    // use".
    return store(_condMigWellsFactor, factor, factor < 1, INT_MAX,
                 "Mig factor for conditioning is negative -> Deactivated");
}

std::string ExpertSettings::setCondWellsBlockAvRatio(double ratio) {
    // Both ends are accepted, so 0 and 1 are valid ratios.
    return store(_condWellsBlockAvRatio, ratio, ratio < 0.0 || ratio > 1.0, 0.5,
                 "Ratio of sand to be protected for conditioning is < 0 or > 1 -> Use default: 0.5");
}

std::string ExpertSettings::setBankErodCoeff(double coefficient) {
    // The off value lies outside 0 to 1, so it is exempted first; otherwise switching the
    // coefficient off on purpose would return a refusal message.
    const bool refused = coefficient != OFF_COEFFICIENT && (coefficient < 0.0 || coefficient > 1.0);
    return store(_bankErodCoeff, coefficient, refused, OFF_COEFFICIENT,
                 "Bank erodibility coefficient is < 0 or > 1 -> Deactivated");
}

std::string ExpertSettings::setScourFactor(double factor) {
    // The off value is itself negative and must pass without a message. Zero is stored as given,
    // though the listing shows it as "Not used".
    return store(_scourFactor, factor, factor != OFF_FACTOR && factor < 0.0, OFF_FACTOR,
                 "Scour factor is negative -> Deactivated");
}

std::string ExpertSettings::setFrictionCoeff(double coefficient) {
    return store(_frictionCoeff, coefficient, coefficient != OFF_FACTOR && coefficient < 0.0, OFF_FACTOR,
                 "Friction coefficient is negative -> Deactivated");
}

std::vector<std::string> ExpertSettings::listing() const {
    const std::string factor =
        isCondMigWellsActive() ? NumberText::integer(_condMigWellsFactor) : std::string("Not used");
    // The order here is the order of the printed lines. The channel filling flag is stored as a
    // negative, hence the inversion that makes "Yes" mean that filling takes place.
    return {
        line("Real Sinuosity Computation Interval", NumberText::integer(_sinuosityInterval)),
        line("Number of Points for Curvatures Calculation", NumberText::integer(_curvaturePointsNb)),
        line("Maximum Well Influence Distance Factor", factor),
        line("Avulsions Conditioned by Wells", yesNo(_condAvWells)),
        line("Conditioning Force Avulsion", yesNo(_condWellsForceAv)),
        line("Conditioning Block Avulsion", yesNo(_condWellsBlockAv)),
        line("Fill Abandoned Channels", yesNo(!_noAbandonedChannelFilling)),
        line("Bank Erodibility Coefficient", realOrNotUsed(isBankErodActive(), _bankErodCoeff)),
        line("Using Old Filling Algorithm", yesNo(_oldFillingAlgorithm)),
        line("Scour Factor", realOrNotUsed(_scourFactor > 0.0, _scourFactor)),
        line("Friction Coefficient", realOrNotUsed(_frictionCoeff > 0.0, _frictionCoeff)),
    };
}

}  // namespace ravol
