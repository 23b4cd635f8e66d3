#pragma once

// The systems a run saved and continued is tried on: small grids, each with its seed and the
// keywords that bring its events about within a few hundred iterations.
#include <string>
#include <utility>
#include <vector>

namespace ravol::test::restart {

using Keywords = std::vector<std::pair<std::string, double>>;

/// The keywords on a grid of 60 x 50 nodes.
inline Keywords small(Keywords more) {
    Keywords keywords = {{"DOMAIN_NX", 60}, {"DOMAIN_NY", 50}};
    keywords.insert(keywords.end(), more.begin(), more.end());
    return keywords;
}

inline const Keywords FLUVIAL = small({{"SIM_SEED", 165426111}});
inline const Keywords SEED_7 = small({{"SIM_SEED", 7}});
inline const Keywords TURBIDITE = small({{"SIM_SEED", 20061}});
/// The grid moved under the two example wells (x 1200 and 1600 m, y 1000 and 900 m).
inline const Keywords CONDITIONED = {
    {"SIM_SEED", 4242}, {"DOMAIN_OX", 1000}, {"DOMAIN_OY", 750}, {"DOMAIN_NX", 70}, {"DOMAIN_NY", 50}};
inline const std::vector<std::string> CONDITIONING_WELLS = {"W1", "W2"};
inline const Keywords MASS_BALANCE = small({{"SIM_SEED", 165426111}, {"MASS_BAL_ACTIVE", 1}});
inline const Keywords DRAPING = small({{"SIM_SEED", 31}, {"AG_TYPE", 1}, {"AG_OB_PERIOD", 7}});
inline const Keywords INCISION = small({{"SIM_SEED", 32}, {"AG_TYPE", 4}});
/// Every 40 iterations a regional avulsion scales the channel by a draw between 80 and 120 %, and
/// levee breaches come about every 30 iterations.
inline const Keywords AVULSIONS = small({{"SIM_SEED", 165426111},
                                         {"AV_REG_FREQ", 1},
                                         {"AV_REG_PERIOD", 40},
                                         {"CHNL_SCALE_DIST", 1},
                                         {"AV_LOC_POISSON", 30}});

}  // namespace ravol::test::restart
