#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interface/iParameters.h"
#include "kernel/foundation/parameters/ExpertSettings.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/ParameterTable.h"

namespace ravol {

class InDataFile;
class Tracer;

/// The store of simulation parameters: one typed entry per upper-case keyword, each with a default and a
/// value, numeric entries with a range and an optional condition on an integer selector keyword; beside
/// them the expert settings, the version texts and the title. Reads and writes parameter files.
/// Invariant: a keyword lives in exactly one of the four maps, and the keyword set is fixed after
/// construction (a reset defines the same keywords again). Setters never check ranges; `checkRanges`
/// reports what is out of range. Logs through the message log it is given, which it does not own.
class Parameters : public iParameters {
public:
    struct StringEntry {
        std::string defaultValue;
        std::string value;
    };
    struct BoolEntry {
        bool defaultValue = false;
        bool value = false;
    };
    struct IntEntry {
        int32_t defaultValue = 0;
        int32_t value = 0;
        int32_t minimum = 0;
        int32_t maximum = 0;
        /// Selector keyword under which the entry is in force; empty when always in force.
        std::string parent;
        int32_t parentValue = 0;
    };
    struct DoubleEntry {
        double defaultValue = 0.0;
        double value = 0.0;
        double minimum = 0.0;
        double maximum = 0.0;
        std::string parent;
        int32_t parentValue = 0;
    };

    static constexpr const char* FLUVIAL = "Fluvial";
    static constexpr const char* TURBIDITE = "Turbidite";
    static constexpr const char* LOBES = "Lobes";

    explicit Parameters(Tracer& tracer);
    Parameters(const Parameters&) = delete;
    Parameters& operator=(const Parameters&) = delete;

    bool setString(const std::string& keyword, const std::string& value) override;
    bool setValue(const std::string& keyword, double value) override;
    bool setBool(const std::string& keyword, bool value) override;
    bool setInt(const std::string& keyword, int32_t value) override;
    bool setIndexedInt(const std::string& keyword, int32_t index, int32_t value) override;
    bool setDouble(const std::string& keyword, double value) override;
    bool setIndexedDouble(const std::string& keyword, int32_t index, double value) override;

    std::string getString(const std::string& keyword) const override;
    double getValue(const std::string& keyword) const override;
    bool getBool(const std::string& keyword) const override;
    int32_t getInt(const std::string& keyword) const override;
    int32_t getIndexedInt(const std::string& keyword, int32_t index) const override;
    double getDouble(const std::string& keyword) const override;
    double getIndexedDouble(const std::string& keyword, int32_t index) const override;

    std::string getStringDefault(const std::string& keyword) const override;
    bool getBoolDefault(const std::string& keyword) const override;
    int32_t getIntDefault(const std::string& keyword) const override;
    int32_t getIndexedIntDefault(const std::string& keyword, int32_t index) const override;
    double getDoubleDefault(const std::string& keyword) const override;
    double getIndexedDoubleDefault(const std::string& keyword, int32_t index) const override;

    int32_t getIntMin(const std::string& keyword) const override;
    int32_t getIndexedIntMin(const std::string& keyword, int32_t index) const override;
    double getDoubleMin(const std::string& keyword) const override;
    double getIndexedDoubleMin(const std::string& keyword, int32_t index) const override;
    int32_t getIntMax(const std::string& keyword) const override;
    int32_t getIndexedIntMax(const std::string& keyword, int32_t index) const override;
    double getDoubleMax(const std::string& keyword) const override;
    double getIndexedDoubleMax(const std::string& keyword, int32_t index) const override;

    std::string print(const std::string& prefix, bool all) const override;
    void reset(bool full) override;
    bool checkRanges(std::string& report) const override;
    bool checkHardLimits(std::string& report) const override;
    std::map<std::string, std::string> exportLines() const override;
    bool writeFile(const std::string& path) const override;
    bool readFile(const std::string& path) override;
    /// `readFile` of a file already opened (or taken), read from its start.
    bool read(InDataFile& file);

    void setFluvial() override;
    void setTurbidite() override;

    void setSinuosityInterval(uint32_t interval) override;
    void setCurvaturePointsNb(int32_t count) override;
    void setCondMigWellsFactor(int32_t factor) override;
    void setCondAvWells(bool on) override { _expert.setCondAvWells(on); }
    void setCondWellsForceAv(bool on) override { _expert.setCondWellsForceAv(on); }
    void setCondWellsAvMp(bool on) override { _expert.setCondWellsAvMp(on); }
    void setCondWellsBlockAv(bool on) override { _expert.setCondWellsBlockAv(on); }
    void setCondWellsBlockAvRatio(double ratio) override;
    void setNoAbandonedChannelFilling(bool on) override { _expert.setNoAbandonedChannelFilling(on); }
    void setOldFillingAlgorithm(bool on) override { _expert.setOldFillingAlgorithm(on); }
    void setBankErodCoeff(double coefficient) override;
    void setScourFactor(double factor) override;
    void setFrictionCoeff(double coefficient) override;
    void setSedLoadVol(const std::vector<int32_t>& percentages) override;

    uint32_t getSinuosityInterval() const override { return _expert.getSinuosityInterval(); }
    int32_t getCurvaturePointsNb() const override { return _expert.getCurvaturePointsNb(); }
    int32_t getCondMigWellsFactor() const override { return _expert.getCondMigWellsFactor(); }
    bool isCondMigWellsActive() const override { return _expert.isCondMigWellsActive(); }
    bool getCondAvWells() const override { return _expert.getCondAvWells(); }
    bool getCondWellsForceAv() const override { return _expert.getCondWellsForceAv(); }
    bool getCondWellsAvMp() const override { return _expert.getCondWellsAvMp(); }
    bool getCondWellsBlockAv() const override { return _expert.getCondWellsBlockAv(); }
    double getCondWellsBlockAvRatio() const override { return _expert.getCondWellsBlockAvRatio(); }
    bool getNoAbandonedChannelFilling() const override { return _expert.getNoAbandonedChannelFilling(); }
    bool getOldFillingAlgorithm() const override { return _expert.getOldFillingAlgorithm(); }
    bool isBankErodActive() const override { return _expert.isBankErodActive(); }
    bool isSwitchedOff(std::string_view keyword) const override;
    bool isGrPb() const override;
    bool isGrPbOptim() const override;
    bool isGrPbProxy() const override;
    double getBankErodCoeff() const override { return _expert.getBankErodCoeff(); }
    double getScourFactor() const override { return _expert.getScourFactor(); }
    double getFrictionCoeff() const override { return _expert.getFrictionCoeff(); }

    bool isFluvial() const override;
    bool isTurbidite() const override;
    bool isLobe() const override;

    double getVersionNumber() const override { return _versionNumber; }
    std::string getVersionString() const override { return _versionString; }
    std::string getReleaseDate() const override { return _releaseDate; }
    std::string getTitle() const override { return _title; }

    std::vector<int32_t> getSedLoadVol() const override;
    std::vector<double> getSedLoadFractions() const override;
    int32_t getMedianGrainClass() const override;

private:
    /// Logs why a parameter file is refused; false.
    bool refuseFile(const std::string& message) const;
    template <typename Entry>
    using EntryMap = std::map<std::string, Entry, std::less<>>;

    void defineBool(const std::string& keyword, bool value);
    void defineDouble(const std::string& keyword, double value, double minimum, double maximum,
                      const std::string& parent, int32_t parentValue);
    void defineInt(const std::string& keyword, int32_t value, int32_t minimum, int32_t maximum,
                   const std::string& parent, int32_t parentValue);
    void defineIndexedInt(const std::string& keyword, int32_t index, int32_t value, int32_t minimum,
                          int32_t maximum, const std::string& parent, int32_t parentValue);
    void defineString(const std::string& keyword, const std::string& value);
    void define(const KeywordDefinition& definition);
    void defineTurbidite(std::span<const std::string_view> keywords);
    void defineSedimentLoad(const ParameterTable::SedimentLoad& percentages);

    /// `setInt` with a real truncated toward zero; a real that is not finite or does not fit is refused.
    bool setIntFromReal(const std::string& keyword, double value);
    /// Sets a keyword from the value text of a parameter file line. Empty when set; otherwise why not:
    /// an unknown key, a value that is not a whole number (integers) or not a finite number (reals and
    /// booleans), a number outside the keyword's hard limits.
    std::string setFromText(const std::string& keyword, const std::string& text);
    /// The value text of a number keyword as a number; otherwise why not.
    std::string numberFromText(const std::string& keyword, const std::string& text, double& number) const;
    bool isInForce(const std::string& parent, int32_t parentValue) const;
    void logRefusal(const std::string& message) const;
    /// Reads `SIM_TYPE` into `_systemType`; called on every write of that keyword.
    void refreshSystemType();

    /// The system `SIM_TYPE` names, kept beside its text so that the questions asked at every channel
    /// point compare no text.
    enum class SystemType { FLUVIAL, TURBIDITE, LOBES, NONE };

    EntryMap<StringEntry> _strings;
    EntryMap<BoolEntry> _bools;
    EntryMap<IntEntry> _ints;
    EntryMap<DoubleEntry> _doubles;
    ExpertSettings _expert;
    SystemType _systemType = SystemType::FLUVIAL;
    double _versionNumber = 0.0;
    /// The program's version (8.700) and release date, the build's.
    std::string _versionString;
    std::string _releaseDate;
    std::string _title;
    Tracer* _tracer = nullptr;
};

}  // namespace ravol
