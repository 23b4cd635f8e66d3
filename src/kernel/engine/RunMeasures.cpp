/*
 * Turns the state of a run into indicators and into text for the statistics files. Observed values
 * come from the current channel and the domain's deposits; forecasts come from the calculator,
 * mostly fed with the figures that symbols() gathers from the parameters. Measures read directly
 * from a missing channel or domain return fixed values instead. For a statistics line, the symbols
 * and the block composition are taken once, then two helpers append their columns in a set order.
 */
#include "kernel/engine/RunMeasures.h"

#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/BlockComposition.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/TextWords.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/parameters/AggradationMode.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"

namespace ravol {

namespace {

/// Facies of the proportion columns, in column order (point bar has a column of its own).
constexpr FaciesCode PROPORTION_CODES[] = {
    FaciesCode::CHANNEL_LAG,   FaciesCode::SAND_PLUG,         FaciesCode::CREVASSE_SPLAY_I,
    FaciesCode::SPLAY_CHANNEL, FaciesCode::CREVASSE_SPLAY_II, FaciesCode::LEVEE,
    FaciesCode::OVERBANK,      FaciesCode::MUD_PLUG,          FaciesCode::HEMIPELAGIC_PLUG,
    FaciesCode::WETLAND,       FaciesCode::DRAPING,           FaciesCode::PELAGIC,
};

}  // namespace

RunMeasures::RunMeasures(const Parameters& parameters, const MeanderCalculator& calc, const RunState& state)
    : _parameters(parameters), _calc(calc), _state(state) {}

// Reads the parameters afresh on every call, so a changed parameter shows in the next result. The
// order matters: the mean depth comes from the maximum depth, the velocity needs the mean depth,
// and the extent needs the lengths, the angle and the margin.
RunMeasures::Symbols RunMeasures::symbols() const {
    Symbols s;
    s.width = _parameters.getDouble(kw::CHNL_WIDTH);
    s.wavelength = _parameters.getDouble(kw::CHNL_WAVELENGTH);
    s.maxDepth = _parameters.getDouble(kw::CHNL_MAX_DEPTH);
    s.decay = _parameters.getDouble(kw::AG_EXP_DEC_THICK);
    s.erodibility = _parameters.getDouble(kw::EROD_COEF);
    s.slope = _parameters.getDouble(kw::DOMAIN_SLOPE);
    s.meanDepth = _calc.meanFromMaxDepth(s.maxDepth);
    s.velocity = _calc.flowVelocity(s.meanDepth, _calc.frictionCoefficient(s.meanDepth, s.wavelength),
                                    s.slope, UNDEFINED_REAL);
    s.lengthX = static_cast<double>(_parameters.getInt(kw::DOMAIN_NX)) * _parameters.getDouble(kw::DOMAIN_DX);
    s.lengthY = static_cast<double>(_parameters.getInt(kw::DOMAIN_NY)) * _parameters.getDouble(kw::DOMAIN_DY);
    s.flowAngle = _calc.azimuthToFlowAngle(_parameters.getDouble(kw::DOMAIN_GRID_DIR),
                                           _parameters.getDouble(kw::CHNL_FLW_DIR));
    // The margin parameter counts channel widths: 2 with a width of 100 gives 200.
    s.margin = _parameters.getDouble(kw::CHNL_MARGIN) * s.width;
    s.extent = _calc.apparentDomainExtent(s.lengthX, s.lengthY, s.flowAngle, s.margin, s.margin);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Channel

double RunMeasures::sinuosity() const {
    // -1 stands for no channel, here and in the tortuosity, wavelength and amplitude.
    return hasChannel() ? _state.channel->inflexionSinuosity() : -1.0;
}

double RunMeasures::tortuosity() const {
    if (!hasChannel()) return -1.0;
    int32_t chords = 0;
    // A channel without a positive inflexion result gets a tortuosity of 1. The negated test also
    // takes a NaN this way.
    if (!(_state.channel->findInflexions(chords) > 0.0)) return 1.0;
    return _state.channel->tortuosity(true, _state.domain);
}

double RunMeasures::wavelength() const {
    return hasChannel() ? _state.channel->wavelength() : -1.0;
}

double RunMeasures::amplitude() const {
    return hasChannel() ? _state.channel->amplitude() : -1.0;
}

double RunMeasures::velocityPerturbation() const {
    // Zero rather than -1 without a channel, since migrationRate() multiplies by it and then gives
    // zero too.
    return hasChannel() ? _state.channel->meanVelocityPerturbation() : 0.0;
}

int32_t RunMeasures::meanSandBodyExtensionIndex(double sum, uint32_t count) const {
    return hasChannel() ? roundedMean(sum, count) : -1;
}

int32_t RunMeasures::roundedMean(double sum, uint32_t count) {
    // -1 when nothing was counted, which also avoids a division by zero. A sum of 11 over a count
    // of 4 gives 2.75, hence 3.
    if (count == 0) return -1;
    return NumericCast::saturateRoundToInt32(sum / static_cast<double>(count));
}

// ---------------------------------------------------------------------------------------------
// Block

double RunMeasures::pointBarProportion() const {
    if (_state.domain == nullptr) return 0.0;
    return _state.domain->getFaciesProportion(toCode(FaciesCode::POINT_BAR), UNDEFINED_REAL, UNDEFINED_REAL);
}

double RunMeasures::netToGross() const {
    if (_state.domain == nullptr) return 0.0;
    return pointBarProportion() + _state.domain->getFaciesProportion(toCode(FaciesCode::CHANNEL_LAG),
                                                                     UNDEFINED_REAL, UNDEFINED_REAL);
}

double RunMeasures::aggradationRate() const {
    if (_state.domain == nullptr) return 0.0;
    const double h = _state.domain->getDepositThickness(UNDEFINED_REAL, UNDEFINED_REAL);
    // At iteration 0 the thickness itself is returned, as there is nothing to divide by. A
    // thickness of 12 after 400 iterations gives 0.03.
    return _state.iteration == 0 ? h : h / static_cast<double>(_state.iteration);
}

double RunMeasures::migrationRate() const {
    if (_state.domain == nullptr) return 0.0;
    return _calc.yearsToSeconds(_parameters.getDouble(kw::EROD_COEF)) * velocityPerturbation();
}

// ---------------------------------------------------------------------------------------------
// Forecasts

bool RunMeasures::overbankDefined() const {
    // Both must exceed the small threshold, which keeps the division by the period in
    // forecastAggradationRate() away from zero; a NaN fails too.
    return _state.overbankPeriod > MP_EPSILON && _state.overbankIntensity > MP_EPSILON;
}

double RunMeasures::sandForecast(bool migrationOnly) const {
    // Without a defined overbank the forecast is 1, a block made wholly of sand.
    if (!overbankDefined()) return 1.0;
    const Symbols s = symbols();
    const double i = _state.overbankIntensity;
    const double p = _state.overbankPeriod;
    // Both forecasts take the same arguments; the flag only picks the formula, migration-only for
    // the point bar proportion and the full one for net to gross.
    return migrationOnly ? _calc.forecastMigrationSand(s.width, s.meanDepth, s.decay, i, p, s.erodibility,
                                                       s.slope, s.wavelength)
                         : _calc.forecastSand(s.width, s.meanDepth, s.decay, i, p, s.erodibility, s.slope,
                                              s.wavelength);
}

double RunMeasures::forecastNetToGross() const {
    return sandForecast(false);
}

double RunMeasures::forecastPointBarProportion() const {
    return sandForecast(true);
}

double RunMeasures::forecastAggradationRate() const {
    if (!overbankDefined()) return 0.0;
    const AggradationMode mode = aggradationMode(_parameters);
    // Draping spreads one intensity over its period: 0.4 over 20 gives 0.02. Only the overbank
    // mode needs the geometry below; any other mode forecasts no aggradation.
    if (mode == AggradationMode::DRAPING) return _state.overbankIntensity / _state.overbankPeriod;
    if (mode != AggradationMode::OVERBANK) return 0.0;
    const Symbols s = symbols();
    return _calc.forecastAggradationRate(s.width, s.lengthX, s.lengthY, s.flowAngle, s.margin, s.margin,
                                         s.decay, _state.overbankIntensity, _state.overbankPeriod);
}

double RunMeasures::forecastMigrationRate() const {
    const Symbols s = symbols();
    return _calc.forecastMigration(s.width, s.maxDepth, s.erodibility, s.slope, s.wavelength, UNDEFINED_REAL);
}

double RunMeasures::forecastVelocityPerturbation() const {
    const Symbols s = symbols();
    return _calc.migrationRate(s.width, s.wavelength, s.velocity);
}

double RunMeasures::kob(double aggradationRate) const {
    const Symbols s = symbols();
    return _calc.overbankConstant(aggradationRate, s.extent, s.width, s.decay, _state.overbankIntensity,
                                  _state.overbankPeriod);
}

// Expects the proportion as a fraction, not the percentage written to the statistics line.
double RunMeasures::kmig(double pointBarProportion) const {
    const Symbols s = symbols();
    return _calc.migrationConstant(pointBarProportion, s.width, s.meanDepth, s.velocity, s.wavelength,
                                   s.erodibility, s.decay, _state.overbankIntensity, _state.overbankPeriod);
}

double RunMeasures::kvp(double velocityPerturbation) const {
    const Symbols s = symbols();
    return _calc.velocityPerturbationConstant(velocityPerturbation, s.width, s.velocity, s.wavelength);
}

SimulationIndicators RunMeasures::indicators() const {
    SimulationIndicators r;
    if (_state.domain == nullptr) return r;
    r.iteration = static_cast<int32_t>(_state.iteration);
    r.pointBarProportion = pointBarProportion();
    r.netToGross = netToGross();
    r.aggradationRate = aggradationRate();
    r.migrationRate = migrationRate();
    r.velocityPerturbation = velocityPerturbation();
    r.sinuosity = sinuosity();
    r.tortuosity = tortuosity();
    r.sinuosityTortuosity = r.sinuosity * r.tortuosity;
    r.amplitude = amplitude();
    r.wavelength = wavelength();
    // The three constants are worked out from observed values stored above, so those must be
    // filled first.
    r.kob = kob(r.aggradationRate);
    r.kmig = kmig(r.pointBarProportion);
    r.kvp = kvp(r.velocityPerturbation);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Statistics files

void RunMeasures::appendObservedChannel(std::vector<std::string>& fields, const Symbols& s,
                                        const BlockComposition& block, bool allProportions) const {
    // The pushes below set the column order: 14 fields, plus 12 proportions when asked for. A
    // column added or moved here shifts those that follow, including the comparisons.
    const double t = static_cast<double>(_state.iteration);
    const double tortuo = tortuosity();
    const double ampl = amplitude();
    // Both ends start at the maximum depth of the parameters, which is what the two columns show
    // when there is no channel.
    double lowDepth = s.maxDepth;
    double highDepth = s.maxDepth;
    if (hasChannel()) _state.channel->maxDepthRange(lowDepth, highDepth);
    fields.push_back(NumberText::integer(_state.iteration));
    fields.push_back(
        NumberText::general(t * _calc.meanderMigrationRate(s.width, s.wavelength, s.slope, s.erodibility)));
    fields.push_back(NumberText::general(block.minBottomGeo()));
    fields.push_back(NumberText::general(static_cast<double>(_state.cutoffsSinceAvulsion)));
    fields.push_back(NumberText::general(static_cast<double>(_state.chuteCutoffs)));
    fields.push_back(NumberText::general(static_cast<double>(_state.avulsions)));
    fields.push_back(NumberText::general(tortuo * sinuosity()));
    fields.push_back(NumberText::general(tortuo));
    fields.push_back(NumberText::general(ampl));
    fields.push_back(NumberText::general(ampl / s.wavelength));
    fields.push_back(NumberText::general(ampl / wavelength()));
    fields.push_back(NumberText::integer(_state.sandBodyIndex));
    fields.push_back(NumberText::general(lowDepth));
    fields.push_back(NumberText::general(highDepth));
    if (allProportions) {
        for (const FaciesCode code : PROPORTION_CODES)
            fields.push_back(NumberText::general(block.proportion(toCode(code))));
    }
}

// Appends 24 values as 12 pairs, each a measured or derived value followed by its forecast or
// reference, so a new comparison needs both halves side by side.
void RunMeasures::appendComparisons(std::vector<std::string>& fields, const Symbols& s,
                                    const BlockComposition& block) const {
    const double t = static_cast<double>(_state.iteration);
    const double pointBar = block.proportion(toCode(FaciesCode::POINT_BAR));
    // The iteration must not be 0 here; statisticsLine() returns before calling this helper in
    // that case.
    const double aggradation = block.depositThickness() / t;
    const double vp = velocityPerturbation();
    const bool channel = hasChannel();
    // Proportions become percentages here, 0.25 giving 25, while kmig() gets the plain fraction.
    // The channel's mean depth is turned into a maximum depth so that it compares with the
    // parameter beside it. With no channel, the depth and velocity columns repeat their reference
    // value.
    const double observed[] = {
        pointBar * 100.0,
        forecastPointBarProportion() * 100.0,
        (block.proportion(toCode(FaciesCode::CHANNEL_LAG)) + pointBar) * 100.0,
        forecastNetToGross() * 100.0,
        aggradation,
        forecastAggradationRate(),
        sinuosity(),
        _calc.sinuosityConstant(),
        kob(aggradation),
        _calc.nexusWidthCoefficient(),
        kmig(pointBar),
        _calc.nexusSandCoefficient(),
        kvp(vp),
        _calc.migrationCoefficient(),
        channel ? _calc.maxFromMeanDepth(_state.channel->meanDepth()) : s.maxDepth,
        s.maxDepth,
        wavelength(),
        s.wavelength,
        channel ? _state.channel->meanVelocity() : s.velocity,
        s.velocity,
        vp,
        _calc.migrationRate(s.width, s.wavelength, s.velocity),
        _calc.yearsToSeconds(s.erodibility) * vp,
        forecastMigrationRate(),
    };
    for (const double value : observed) fields.push_back(NumberText::general(value));
}

std::string RunMeasures::statisticsLine(bool allProportions) const {
    // An empty string means there is no line to write: nothing has run yet, or there is no domain.
    if (_state.iteration == 0 || _state.domain == nullptr) return "";
    const Symbols s = symbols();
    const BlockComposition block = _state.domain->composition();
    std::vector<std::string> fields;
    // 14 channel fields, 12 proportions and 24 comparisons make 50; without the proportions there
    // are 38.
    fields.reserve(50);
    appendObservedChannel(fields, s, block, allProportions);
    appendComparisons(fields, s, block);
    return TextWords::joined(fields, ";");
}

// Gives one row per channel point, in the order of the point list: the iteration, then ten values,
// separated by semicolons. The text is empty before the first iteration or without a channel.
std::string RunMeasures::centerlineBlock() const {
    if (_state.iteration == 0 || !hasChannel()) return "";
    const std::string iteration = NumberText::integer(_state.iteration);
    std::string block;
    for (const ChannelPoint* p = _state.channel->first(); p != nullptr; p = p->next()) {
        // The line break goes before each row but the first, so the block ends without one and a
        // caller that joins blocks must add it.
        if (p != _state.channel->first()) block += '\n';
        const double values[] = {p->segmentLength(),
                                 p->abscissa(),
                                 p->x(),
                                 p->y(),
                                 p->z(),
                                 p->curvature(),
                                 p->velocityPerturbation(),
                                 p->velocity(),
                                 p->maxDepth(),
                                 p->relativeElevation(*_state.domain, true, false)};
        block += iteration;
        for (const double v : values) block += ';' + NumberText::general(v);
    }
    return block;
}

}  // namespace ravol
