#include "kernel/channel/Network.h"

#include <algorithm>
#include <cmath>

#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelGrid.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/Centerline.h"
#include "kernel/foundation/GaussianDistributionGenerator.h"
#include "kernel/foundation/GridReal.h"
#include "kernel/foundation/KernelException.h"
#include "kernel/foundation/NumberText.h"
#include "kernel/foundation/NumericCast.h"
#include "kernel/foundation/Parameters.h"
#include "kernel/foundation/SeedGenerator.h"
#include "kernel/foundation/Tracer.h"
#include "kernel/foundation/UniformDistributionGenerator.h"

namespace ravol {

namespace {

/// The keywords that regional avulsions rescale, in their fixed order.
constexpr std::array<const char*, Network::REF_COUNT> REF_KEYWORDS = {
    "CHNL_WIDTH",          "CHNL_MAX_DEPTH", "CHNL_WAVELENGTH", "EROD_COEF",        "AG_OB_CONST",
    "AG_OB_MIN",           "AG_OB_MAX",      "AG_OB_NORM_MEAN", "AG_OB_NORM_STDEV", "AG_OB_LOGNORM_MEAN",
    "AG_OB_LOGNORM_STDEV", "AG_LV_WIDTH",    "AG_EXP_DEC_THICK"};

/// Ranges of the private uniform generators, in creation order.
constexpr std::array<std::pair<double, double>, Network::UNIFORM_COUNT> UNIFORM_RANGES = {
    {{0.0, 1.0}, {10.0, 15.0}, {1.0, 1.3}, {3.0, 4.0}, {0.5, 1.5}, {0.0, 1.0}, {0.0, 1.0}, {0.0, 1.0}}};

}  // namespace

Network::Network(MeanderCalculator* calc, Parameters* parameters, Domain* dom, SeedGenerator* seed,
                 MassBalance* mb, UniformDistributionGenerator* random)
    : _params(parameters), _calc(calc), _seed(seed), _mb(mb) {
    RAVOL_CHECK(dom != NULL);
    _tracer = calc != nullptr ? calc->getTracer() : nullptr;
    createGenerators();
    clear();
    _dom = dom;
    _iteration = 0;
    _lastOverbank = 0;
    _lastAvulsion = 0;
    _random = random;
}

Network::~Network() {
    clear();
}

void Network::createGenerators() {
    if (_seed == nullptr) return;
    for (size_t k = 0; k < _uniform.size(); ++k) {
        _uniform[k] = std::make_unique<UniformDistributionGenerator>(*_seed, UNIFORM_RANGES[k].first,
                                                                     UNIFORM_RANGES[k].second);
    }
    _gauss = std::make_unique<GaussianDistributionGenerator>(*_seed, 0.0, 1.0);
}

void Network::clear() {
    _iteration = INT_MAX;
    _lastOverbank = 0;
    _lastAvulsion = 0;
    _margin = 1e30;
    _baseLevel = 100000.0;
    _dom = nullptr;
    _cg.reset();
    _ch.reset();
    _cells.clear();
    _ghostEnded = true;
    _nbCutoff = _nbChuteCutoff = _nbAvulsion = _nbCutoffAvuls = _nbCutoffSum = 0;
    _tauCutAge = 0;
    _tauCutValue = _tauCutSinuo = _tauCutSinuoA = _tauCutTortuo = _tauCutWavelength = _tauCutMeanSbext = 0.0;
    createGenerators();
    _random = nullptr;
    _amap.reset();
    _amapLastI = INT_MAX;
    _amapLastJ = INT_MAX;
    _entries.clear();
    _ghost.reset();
    _ghostFill = 0.0;
}

UniformDistributionGenerator& Network::uniform(int32_t k) {
    RAVOL_CHECK(k >= 1 && k <= UNIFORM_COUNT);
    auto& generator = _uniform[static_cast<size_t>(k - 1)];
    RAVOL_CHECK(generator != nullptr);
    return *generator;
}

GaussianDistributionGenerator& Network::gauss() {
    RAVOL_CHECK(_gauss != nullptr);
    return *_gauss;
}

void Network::setChannel(std::unique_ptr<Channel> channel) {
    _ch = std::move(channel);
}

void Network::setGhost(std::unique_ptr<Channel> ghost) {
    _ghost = std::move(ghost);
}

// --- Parameters into the domain

void Network::initFromParameters() {
    updateMargin();
    updateSlopeAndFlowDirection();
    storeReferenceParameters();
}

void Network::updateMargin() {}
void Network::updateSlopeAndFlowDirection() {}
void Network::storeReferenceParameters() {}
void Network::scaleChannelParameters(double) {}
void Network::restoreReferenceParameters() {}
void Network::rebuildChannelGrid() {}

double Network::currentMaxDepth() const {
    return 0.0;
}
double Network::initialMaxDepth() const {
    return 0.0;
}
double Network::currentSinuosity() const {
    return 1.5;
}
void Network::logIteration(const std::string&) const {}

void Network::updateChannel(bool) {}
bool Network::manage_extremities(Channel*) {
    return false;
}
bool Network::completeUpstream(Channel*) {
    return false;
}
bool Network::completeDownstream(Channel*) {
    return false;
}
bool Network::detectNeckCutoffs(Channel*, bool) {
    return false;
}
void Network::updateChannelCells() {}
void Network::abandonChannel(int32_t*) {}
ChannelPoint* Network::findSteepestPath(const Point2D&, const Point2D&, const Point2D&, ChannelPoint*& cut,
                                        int32_t& status, const Grid2D<PointPair>*, Channel*, bool) {
    cut = nullptr;
    status = -2;
    return nullptr;
}
void Network::setChannelHydraulics(double, double, double, double, double) {}
void Network::applyChannelParameters() {}
void Network::initChannel(bool) {}
void Network::resetChannel(bool) {}

int32_t Network::createChannelAutomatically(std::string&) {
    return 4;
}
bool Network::createSteepestChannel() {
    return false;
}
bool Network::replaceCenterline(const Centerline&, bool) {
    return false;
}
bool Network::replaceCenterlineFromPoint(const Point2D&) {
    return false;
}
bool Network::exportCenterline(Centerline&) const {
    return false;
}
bool Network::erodibilityMapFromCenterline(GridReal&, double, double, double) const {
    return false;
}
void Network::updateAlteredTopography() {}

void Network::freeMigration(uint32_t) {}
void Network::conditionalMigration(uint32_t) {}
void Network::applyTectonicDeformation(uint32_t) {}
void Network::moveTowardBaseLevel(double) {}
void Network::endGhostMigration() {}

}  // namespace ravol
