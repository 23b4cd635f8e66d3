#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace ravol {

/// Expert tuning of the channel migration, the well conditioning and the filling of abandoned channels.
/// These are not keywords of the parameter store: they are set through their own accessors, are not
/// written to parameter files, and every reset brings them back to the initial values below.
/// A setter stores its value, or the replacement of a refused value, and returns the refusal's message
/// (empty when the value was accepted). A NaN passes every test of the real setters.
class ExpertSettings {
public:
    std::string setSinuosityInterval(uint32_t interval);
    std::string setCurvaturePointsNb(int32_t count);
    std::string setCondMigWellsFactor(int32_t factor);
    std::string setCondWellsBlockAvRatio(double ratio);
    std::string setBankErodCoeff(double coefficient);
    std::string setScourFactor(double factor);
    std::string setFrictionCoeff(double coefficient);
    void setCondAvWells(bool on) { _condAvWells = on; }
    void setCondWellsForceAv(bool on) { _condWellsForceAv = on; }
    void setCondWellsAvMp(bool on) { _condWellsAvMp = on; }
    void setCondWellsBlockAv(bool on) { _condWellsBlockAv = on; }
    void setNoAbandonedChannelFilling(bool on) { _noAbandonedChannelFilling = on; }
    void setOldFillingAlgorithm(bool on) { _oldFillingAlgorithm = on; }

    uint32_t getSinuosityInterval() const { return _sinuosityInterval; }
    int32_t getCurvaturePointsNb() const { return _curvaturePointsNb; }
    int32_t getCondMigWellsFactor() const { return _condMigWellsFactor; }
    bool isCondMigWellsActive() const { return _condMigWellsFactor >= 1 && _condMigWellsFactor != INT_MAX; }
    bool getCondAvWells() const { return _condAvWells; }
    bool getCondWellsForceAv() const { return _condWellsForceAv; }
    bool getCondWellsAvMp() const { return _condWellsAvMp; }
    bool getCondWellsBlockAv() const { return _condWellsBlockAv; }
    double getCondWellsBlockAvRatio() const { return _condWellsBlockAvRatio; }
    bool getNoAbandonedChannelFilling() const { return _noAbandonedChannelFilling; }
    bool getOldFillingAlgorithm() const { return _oldFillingAlgorithm; }
    bool isBankErodActive() const { return _bankErodCoeff > 0.0 && _bankErodCoeff != OFF_COEFFICIENT; }
    double getBankErodCoeff() const { return _bankErodCoeff; }
    double getScourFactor() const { return _scourFactor; }
    double getFrictionCoeff() const { return _frictionCoeff; }

    /// The listing lines, without prefix or line end; every "=" stands after a 44-character label.
    std::vector<std::string> listing() const;

private:
    static constexpr double OFF_COEFFICIENT = 1e30;
    static constexpr double OFF_FACTOR = -1.0;

    /// Real-sinuosity computation interval [iterations], at most 1000; 0 = off.
    uint32_t _sinuosityInterval = 1;
    /// Centerline points used for one curvature, 1 to 20.
    int32_t _curvaturePointsNb = 3;
    /// Migration conditioning distance factor; INT_MAX = off.
    int32_t _condMigWellsFactor = 15;
    bool _condAvWells = true;
    /// Proportion of sand protected when avulsions are blocked, 0 to 1.
    double _condWellsBlockAvRatio = 0.5;
    /// Force an avulsion to attract the channel into sand wells.
    bool _condWellsForceAv = true;
    /// Expel the channel to honour mud and hemipelagic plugs in wells.
    bool _condWellsAvMp = false;
    /// Block avulsions that would deposit plugs in sand wells.
    bool _condWellsBlockAv = true;
    bool _noAbandonedChannelFilling = false;
    bool _oldFillingAlgorithm = false;
    /// Bank erodibility coefficient, 0 to 1; 1e30 = off.
    double _bankErodCoeff = OFF_COEFFICIENT;
    /// -1 = off.
    double _scourFactor = OFF_FACTOR;
    /// -1 = off.
    double _frictionCoeff = OFF_FACTOR;
};

}  // namespace ravol
