#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/WellUnitCollection.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/geometry/Point3D.h"
#include "kernel/wells/WellFileScanner.h"
#include "kernel/wells/WellSettings.h"

namespace ravol {

class BinaryReader;
class BinaryWriter;
class ChannelPoint;
class Core;
class DepositionSet;
class Parameters;
class Tracer;
class WellStat;

/// A cored well as the conditioning of a run sees it: a vertical stack of bricks (facies, thickness
/// [m], age [iterations]), bottom first, attached to one domain column. Elevations are relative
/// [m]: geographic = relative + reference elevation + flattening shift.
/// The active brick is the lowest brick the column's deposits do not reproduce yet; the active level
/// is the elevation inside it up to which the well is honoured. The column tells the well of every
/// deposit, erosion and base removal; the run asks it how to steer the channel.
/// A deviated well is a main well owning one child well per further column it crosses.
/// Invariant: while the active brick is a brick, botab <= al <= topab and topab - botab is its
/// thickness; once every brick is honoured, al, botab and topab are the top of the last brick.
class Well : public WellUnitCollection {
public:
    Well(Parameters* parameters, Tracer* tracer, Well* parent);
    Well(const Well&) = delete;
    Well& operator=(const Well&) = delete;
    ~Well() override;

    // --- Construction and settings

    /// One brick per core sample, deepest first, each with its facies code's default grain class.
    void setFromCore(const Core& core);
    /// Stores both positions and makes the first brick active with the active level at the bottom.
    void initialize(const Point2D& worldPosition, const Point2D& localPosition);
    void setConditioningSettings(const WellSettings& settings);
    const WellSettings& settings() const { return _settings; }
    /// Keeps the active level and the active brick bounds at the same geographic elevations.
    void setFlatteningShift(double shift) override;
    void setBottomTop(double zb, double zt);

    void setName(const std::string& name) { _wellName = name; }
    const std::string& name() const { return _wellName; }
    void setGridIndex(const Point2D& index) { _gridIndex = index; }
    const Point2D& gridIndex() const { return _gridIndex; }
    const Point2D& localPosition() const { return _location; }
    const Point2D& worldPosition() const { return _location_geo; }
    double bottom() const { return _zb; }
    double top() const { return _zt; }
    const std::vector<WellUnit>& bricks() const { return _units; }

    void addChild(std::unique_ptr<Well> child);
    const std::vector<std::unique_ptr<Well>>& children() const { return _children; }
    Well* parent() const { return _parent; }

    void setWet(bool wet) { _wet = wet; }
    bool is_wet() const { return _wet; }
    bool isHonored() const { return _abIndex >= static_cast<int32_t>(_units.size()); }
    double activeLevel() const { return _al; }
    int32_t activeBrickIndex() const { return _abIndex; }
    double activeBrickBottom() const { return _botab; }
    double activeBrickTop() const { return _topab; }
    double surface() const { return _zdom; }
    ChannelPoint* channelPoint() const { return _channelPoint; }

    /// The facies the conditioning sees for the brick at position p: thin non-sand intervals
    /// between sands may count as undefined, thin channelized runs on non-channelized ground as splay.
    Facies effectiveBrick(int32_t p) const;

    /// Turns the attribute values of an opened keyword well file into user classes of `target`;
    /// on failure the target's message holds the reason.
    static bool scanFile(InDataFile& file, UserClassList& target, const FaciesColorMap& colors) {
        return WellFileScanner::scan(file, target, colors);
    }
    static bool isSandFacies(Facies f);
    static bool isChannelizedFacies(Facies f);
    static bool isNonChannelizedFacies(Facies f);
    static bool isNeutralFacies(Facies f);

    // --- Honouring the column's deposits

    void onDeposit(Facies facies, double th, double zdep, double wd, const DepositionSet& column);
    void onErosion(double z, double wd, const DepositionSet& column);
    void onBaseRemoval(double b, double wd);
    /// True when a brick move stopped at an end of the well.
    bool moveActiveLevel(double x, Facies* y = nullptr);
    /// True when the well is or becomes completely honoured.
    bool nextActiveBrick(Facies* y = nullptr);
    /// True when the active brick is (or already was) the first brick.
    bool previousActiveBrick(Facies* y = nullptr);

    // --- Steering the channel

    /// Positive attracts the channel to the place (local frame), negative repels it, 0 is neutral.
    double evaluateConditioning(const Point2D& place, bool* forceLocal = nullptr,
                                bool* forceRegional = nullptr, bool* allowAggradation = nullptr) const;
    double protectionRadius(double zmin, double zsurf) const;
    double heightToNonChannelized(double zch, double zsurf) const;
    static double ramp(double x, double lim1, double lim2);
    /// Migration factor on a channel point: 1 neutral, below 1 slows, above 1 speeds (at most 2).
    double influenceFactor(const Point3D& position) const;
    bool aggradationBlocked() const;
    bool forcesLocalAvulsion() const;
    bool forcesRegionalAvulsion() const;
    bool avulsionBlocked(int32_t& reason) const;
    bool sandProtected(int32_t& reason) const;

    // --- Reports, export and state file

    std::string toText(int32_t detail) const;
    bool toCore(Core& core) const;
    void computeStatistics(const DepositionSet& column, WellStat& record, WellStat& global) const;
    void writeBinary(std::ostream& out) const;
    void binary_output_well(BinaryWriter& writer) const;
    bool readBinary(std::istream& in);
    bool binary_input_well(BinaryReader& reader);
    /// Empty when every real of the record just read is within its limits; otherwise the first field
    /// out of them, with its value.
    std::string checkRecord() const;

private:
    friend void linkWellToChannelPoint(Well* well, ChannelPoint* point);

    bool isTracing() const;
    void traceDebug(const std::string& text) const;
    template <typename Text>
    void traceCase(Text text) const;
    std::string activeBrickText() const;
    std::string newBrickText() const;
    double brickThickness(int32_t p) const;
    bool isTurbiditeOrLobe() const;
    double depthScale() const;
    [[noreturn]] void failNature(const std::string& what, Facies f) const;
    bool followsWater(const std::string& tag, double wd, double low, const std::string& lowName);
    void depositLoop(Facies facies, double zdep, Facies& y, const DepositionSet& column);
    void depositOverChannel(Facies facies, double zdep);
    double columnNonChannelizedRatio(const DepositionSet& column, double start) const;
    template <typename Ask>
    bool anyPieceAnswers(Ask ask) const;
    double distanceToChannelPoint() const;
    void locateActiveBrick();

    double _al = 0.0;
    int32_t _abIndex = 0;
    double _botab = 0.0;
    double _topab = 0.0;
    double _zdom = 0.0;
    std::string _wellName = "Unknown";
    Point2D _gridIndex;
    std::vector<std::unique_ptr<Well>> _children;
    Well* _parent = nullptr;
    ChannelPoint* _channelPoint = nullptr;
    Facies _undefinedBrick;
    Facies _splayBrick;
    bool _wet = false;
    Parameters* _parameters = nullptr;
    Tracer* _tracer = nullptr;
    WellSettings _settings;
};

/// Records the channel point (or none) on the well; with a point, stores the well's migration factor
/// on it and links the well to it.
void linkWellToChannelPoint(Well* well, ChannelPoint* point);

}  // namespace ravol
