#pragma once

#include "gui/analysis/ProportionCanvas.h"

namespace ravol {

class Core;

/// Histograms of bed thickness of the project's wells or of the simulated block: the levels are
/// classes of thickness; the facies-crossing form counts the beds of every facies, the
/// sand-crossing cumulative form only the sand beds.
class HistogramCanvas : public ProportionCanvas {
public:
    /// `sandMode` 0 counts sand beds, 2 the beds of every facies; the cores are cut to
    /// [clipLow, clipHigh] (1e30 leaves a side open). Extracts the data at once.
    HistogramCanvas(Project* project, int32_t levels, const FaciesColorMap& faciesMap,
                    const FaciesColorMap& attributeMap, int32_t source, ViewerHost* host, bool cumulative,
                    double clipLow, double clipHigh, int32_t sandMode);

    /// The thinnest and the thickest bed counted.
    void getDataRange(double& low, double& high) const override;
    bool extractData() override;
    std::unique_ptr<Proportion> newProportion() const override;
    /// A histogram has no single-level form: no total column, no total block.
    std::unique_ptr<Proportion> globalProportion(const CoreSource*, double, double) override {
        return nullptr;
    }

    int32_t _sandMode = 2;
    bool _cumulative = false;
    int32_t _progressStep = 1;
    double _clipLow = 1e30;
    double _clipHigh = 1e30;

private:
    /// Cuts, merges and recodes one core as the histogram counts it.
    void prepare(Core& core) const;
    /// Reports one progress step every `_progressStep` cores but the first ones.
    void countCore(int32_t& counter) const;
    bool extractWells();
    bool extractSimulation();
};

}  // namespace ravol
