#pragma once

#include <cstdint>
#include <string>

#include "kernel/channel/MeanderCalculator.h"
#include "kernel/inference/NexusParameters.h"

namespace ravol {

class Parameters;
class Tracer;

/// The non-expert inference: from a maximum depth [m], a sand-body extension index and a net to
/// gross [%], derives the channel width, wavelength and erodibility, the overbank event size, period
/// [iterations] and decay length [m], the local and regional avulsion periods and optionally a grid
/// adapted to the width, and writes them into the parameter store. The variant form then rescales the
/// avulsion and overbank periods from their defaults.
/// Reads and writes the parameter store; reports through the message log; keeps the text of failed
/// checks as its message. Nothing is written when an input cannot give a usable
/// parameter set (undefined depth, grid cell of 0 m, periods without an integer form).
class NexusInference {
public:
    NexusInference(Parameters& parameters, Tracer& tracer);

    /// True when the keywords were written; `force` goes on with out-of-range targets.
    bool inferNexus(const NexusParameters& record, bool force);
    /// The standard inference, then the variant's avulsion and overbank periods.
    bool inferNeqsus(const NexusParameters& record, bool force);
    /// The out-of-range targets or the refusals of the last inference; empty when there were none.
    const std::string& message() const { return _message; }

private:
    /// Values of the standard inference, named as in its report.
    struct Derivation {
        double hmax = 0.0, sand = 0.0, slope = 0.0, leveeWidth = 0.0, hmean = 0.0, width = 0.0;
        double wavelength = 0.0, erod = 0.0, iob = 0.0, ios = 0.0, lambdaRaw = 0.0, cf = 0.0, velocity = 0.0;
        double tob = 0.0, lambda = 0.0, tav = 0.0, tlvb = 0.0, trav = 0.0;
        int32_t nx = 0, ny = 0;
        double dx = 0.0, dy = 0.0;
    };
    /// Forecasts of the report: flow angle [rad], extent across the flow [m], sand proportion,
    /// aggradation and migration [m/iteration].
    struct Forecasts {
        double flowAngle = 0.0, extent = 0.0, sand = 0.0, aggradation = 0.0, migration = 0.0;
    };
    /// The periods of the variant [iterations].
    struct Variant {
        int32_t tob = 0, tlvb = 0, trav = 0;
    };

    bool infer(const NexusParameters& record, bool force, Variant* variant);
    /// One line per target out of its admitted range.
    static std::string checkRanges(const NexusParameters& record);
    /// The refusals (one line each) of targets that give no usable parameter set; empty when none.
    std::string checkUsable(const NexusParameters& record) const;
    /// Fills `d`; returns the refusals of derived values that have no place in the store.
    std::string derive(const NexusParameters& record, Derivation& d) const;
    /// The local and regional avulsion periods; the refusals of periods without an integer form.
    std::string deriveAvulsions(Derivation& d) const;
    std::string deriveVariant(const NexusParameters& record, Variant& v) const;
    void write(const NexusParameters& record, const Derivation& d);
    void writeVariant(const Variant& v);
    void report(const NexusParameters& record, const Derivation& d) const;
    void reportVariant(const Derivation& d, const Variant& v) const;
    /// Forecasts of a derivation with this decay length and overbank period, on the stored grid.
    Forecasts forecasts(const Derivation& d, double decay, double period) const;
    void forecastLines(const Forecasts& f) const;
    /// A report line under the heading: continuation prefix, label, value, unit.
    void line(const std::string& label, const std::string& value = "", const std::string& unit = "") const;
    void set(const std::string& keyword, double value);
    void setIntDefault(const std::string& keyword);
    void setDoubleDefault(const std::string& keyword);

    Parameters& _parameters;
    Tracer& _tracer;
    MeanderCalculator _calc;
    std::string _message;
};

}  // namespace ravol
