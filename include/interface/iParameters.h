#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ravol {

/// The keyword parameter store as the interface sees it: typed access by keyword to the values,
/// defaults and ranges, parameter files, the range check and listing, the system type, the expert
/// settings, the sediment-load percentages and the version texts.
/// Unknown keywords make a setter return false and a getter return the undefined value of its type:
/// "??", false, INT_MAX or 1e30.
class iParameters {
public:
    virtual ~iParameters() = default;

    virtual bool setString(const std::string& keyword, const std::string& value) = 0;
    /// Sets a real, else an integer (truncated toward zero), else a boolean (non-zero) keyword.
    virtual bool setValue(const std::string& keyword, double value) = 0;
    virtual bool setBool(const std::string& keyword, bool value) = 0;
    virtual bool setInt(const std::string& keyword, int32_t value) = 0;
    virtual bool setIndexedInt(const std::string& keyword, int32_t index, int32_t value) = 0;
    virtual bool setDouble(const std::string& keyword, double value) = 0;
    virtual bool setIndexedDouble(const std::string& keyword, int32_t index, double value) = 0;

    virtual std::string getString(const std::string& keyword) const = 0;
    /// The value of a real, else an integer, else a boolean keyword (0 or 1); 1e30 otherwise.
    virtual double getValue(const std::string& keyword) const = 0;
    virtual bool getBool(const std::string& keyword) const = 0;
    virtual int32_t getInt(const std::string& keyword) const = 0;
    virtual int32_t getIndexedInt(const std::string& keyword, int32_t index) const = 0;
    virtual double getDouble(const std::string& keyword) const = 0;
    virtual double getIndexedDouble(const std::string& keyword, int32_t index) const = 0;

    virtual std::string getStringDefault(const std::string& keyword) const = 0;
    virtual bool getBoolDefault(const std::string& keyword) const = 0;
    virtual int32_t getIntDefault(const std::string& keyword) const = 0;
    virtual int32_t getIndexedIntDefault(const std::string& keyword, int32_t index) const = 0;
    virtual double getDoubleDefault(const std::string& keyword) const = 0;
    virtual double getIndexedDoubleDefault(const std::string& keyword, int32_t index) const = 0;

    virtual int32_t getIntMin(const std::string& keyword) const = 0;
    virtual int32_t getIndexedIntMin(const std::string& keyword, int32_t index) const = 0;
    virtual double getDoubleMin(const std::string& keyword) const = 0;
    virtual double getIndexedDoubleMin(const std::string& keyword, int32_t index) const = 0;
    virtual int32_t getIntMax(const std::string& keyword) const = 0;
    virtual int32_t getIndexedIntMax(const std::string& keyword, int32_t index) const = 0;
    virtual double getDoubleMax(const std::string& keyword) const = 0;
    virtual double getIndexedDoubleMax(const std::string& keyword, int32_t index) const = 0;

    /// Listing of the entries, one line per entry, each starting with `prefix`.
    virtual std::string print(const std::string& prefix, bool all) const = 0;
    /// Defines every keyword again with the defaults of the system type in force; the domain grid
    /// keywords only when `full`.
    virtual void reset(bool full) = 0;
    /// True and the report in `report` when values in force are out of range.
    virtual bool checkRanges(std::string& report) const = 0;
    /// True and the report, one line per keyword, when values in force are beyond the hard limits
    /// of their keywords, whatever the verbosity.
    virtual bool checkHardLimits(std::string& report) const = 0;
    /// One parameter-file line per keyword, in keyword order.
    virtual std::map<std::string, std::string> exportLines() const = 0;
    virtual bool writeFile(const std::string& path) const = 0;
    /// Resets the store and sets each keyword line of the file; a refusal is logged with its reason.
    virtual bool readFile(const std::string& path) = 0;

    virtual void setFluvial() = 0;
    virtual void setTurbidite() = 0;

    virtual void setSinuosityInterval(uint32_t interval) = 0;
    virtual void setCurvaturePointsNb(int32_t count) = 0;
    virtual void setCondMigWellsFactor(int32_t factor) = 0;
    virtual void setCondAvWells(bool on) = 0;
    virtual void setCondWellsForceAv(bool on) = 0;
    virtual void setCondWellsAvMp(bool on) = 0;
    virtual void setCondWellsBlockAv(bool on) = 0;
    virtual void setCondWellsBlockAvRatio(double ratio) = 0;
    virtual void setNoAbandonedChannelFilling(bool on) = 0;
    virtual void setOldFillingAlgorithm(bool on) = 0;
    virtual void setBankErodCoeff(double coefficient) = 0;
    virtual void setScourFactor(double factor) = 0;
    virtual void setFrictionCoeff(double coefficient) = 0;
    /// The 15 sediment-load percentages [%], finest class first.
    virtual void setSedLoadVol(const std::vector<int32_t>& percentages) = 0;

    virtual uint32_t getSinuosityInterval() const = 0;
    virtual int32_t getCurvaturePointsNb() const = 0;
    virtual int32_t getCondMigWellsFactor() const = 0;
    virtual bool isCondMigWellsActive() const = 0;
    virtual bool getCondAvWells() const = 0;
    virtual bool getCondWellsForceAv() const = 0;
    virtual bool getCondWellsAvMp() const = 0;
    virtual bool getCondWellsBlockAv() const = 0;
    virtual double getCondWellsBlockAvRatio() const = 0;
    virtual bool getNoAbandonedChannelFilling() const = 0;
    virtual bool getOldFillingAlgorithm() const = 0;
    virtual bool isBankErodActive() const = 0;
    /// True for a value that its switch leaves unused (the mass-balance coefficient while the mass
    /// balance is off), so that it may hold the undefined value.
    virtual bool isSwitchedOff(std::string_view keyword) const = 0;
    virtual bool isGrPb() const = 0;
    virtual bool isGrPbOptim() const = 0;
    virtual bool isGrPbProxy() const = 0;
    virtual double getBankErodCoeff() const = 0;
    virtual double getScourFactor() const = 0;
    virtual double getFrictionCoeff() const = 0;

    virtual bool isFluvial() const = 0;
    virtual bool isTurbidite() const = 0;
    virtual bool isLobe() const = 0;

    virtual double getVersionNumber() const = 0;
    virtual std::string getVersionString() const = 0;
    virtual std::string getReleaseDate() const = 0;
    virtual std::string getTitle() const = 0;

    virtual std::vector<int32_t> getSedLoadVol() const = 0;
    virtual std::vector<double> getSedLoadFractions() const = 0;
    /// Number of classes, finest first, that bring the cumulative load above 50 %; 0 when 14 do not.
    virtual int32_t getMedianGrainClass() const = 0;

    bool isTurbiditeOrLobe() const { return isTurbidite() || isLobe(); }
};

}  // namespace ravol
