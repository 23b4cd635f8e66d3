/*
 * Gives each configuration keyword a compile-time C string whose text equals its identifier, so
 * callers pass a constant to the parameter store instead of typing the text. Declaring a constant
 * creates no entry: the store's entries come from the rows of ParameterTable, which also sets the
 * reset order, so the alphabetical order here carries no meaning. Renaming a constant affects only
 * code, whereas changing its text changes the key that lookups and parameter files must match. The
 * constants are pointers, so compare them as std::string or std::string_view; == between two
 * pointers compares addresses.
 */
#pragma once

namespace ravol::kw {

// Keywords of the parameter store, one constant each: the code reads and writes parameters through
// these names only, so that a misspelt keyword does not compile.

inline constexpr const char* AG_DRAP = "AG_DRAP";
// The endings CONST, DIST, MIN, MAX, NORM_* and LOGNORM_* recur under AG_EP, AG_OB and CHNL_SCALE,
// and FREQ, PERIOD and POISSON under AG_EP, AG_OB, AV_LOC and AV_REG. Picking the wrong group
// still compiles, so check the prefix when copying code between them.
inline constexpr const char* AG_EP_CONST = "AG_EP_CONST";
inline constexpr const char* AG_EP_DIST = "AG_EP_DIST";
inline constexpr const char* AG_EP_FREQ = "AG_EP_FREQ";
inline constexpr const char* AG_EP_INIT_ELEV = "AG_EP_INIT_ELEV";
inline constexpr const char* AG_EP_LOGNORM_MEAN = "AG_EP_LOGNORM_MEAN";
inline constexpr const char* AG_EP_LOGNORM_STDEV = "AG_EP_LOGNORM_STDEV";
inline constexpr const char* AG_EP_MAX = "AG_EP_MAX";
inline constexpr const char* AG_EP_MIN = "AG_EP_MIN";
inline constexpr const char* AG_EP_NORM_MEAN = "AG_EP_NORM_MEAN";
inline constexpr const char* AG_EP_NORM_STDEV = "AG_EP_NORM_STDEV";
inline constexpr const char* AG_EP_PERIOD = "AG_EP_PERIOD";
inline constexpr const char* AG_EP_POISSON = "AG_EP_POISSON";
inline constexpr const char* AG_EXP_DEC_THICK = "AG_EXP_DEC_THICK";
inline constexpr const char* AG_LV_WIDTH = "AG_LV_WIDTH";
inline constexpr const char* AG_OB_CONST = "AG_OB_CONST";
inline constexpr const char* AG_OB_DIST = "AG_OB_DIST";
inline constexpr const char* AG_OB_FREQ = "AG_OB_FREQ";
inline constexpr const char* AG_OB_LOGNORM_MEAN = "AG_OB_LOGNORM_MEAN";
inline constexpr const char* AG_OB_LOGNORM_STDEV = "AG_OB_LOGNORM_STDEV";
inline constexpr const char* AG_OB_MAX = "AG_OB_MAX";
inline constexpr const char* AG_OB_MIN = "AG_OB_MIN";
inline constexpr const char* AG_OB_NORM_MEAN = "AG_OB_NORM_MEAN";
inline constexpr const char* AG_OB_NORM_STDEV = "AG_OB_NORM_STDEV";
inline constexpr const char* AG_OB_PEAT = "AG_OB_PEAT";
inline constexpr const char* AG_OB_PEL_DRAP_INT = "AG_OB_PEL_DRAP_INT";
inline constexpr const char* AG_OB_PERIOD = "AG_OB_PERIOD";
inline constexpr const char* AG_OB_POISSON = "AG_OB_POISSON";
inline constexpr const char* AG_RAND_LAMBDA = "AG_RAND_LAMBDA";
inline constexpr const char* AG_TURB_HEIGHT_COEF = "AG_TURB_HEIGHT_COEF";
// Read as an integer and cast straight to AggradationMode: 2 gives OVERBANK, while 7 raises no
// error and simply equals none of the enumerators.
inline constexpr const char* AG_TYPE = "AG_TYPE";
inline constexpr const char* AV_LOC_FREQ = "AV_LOC_FREQ";
inline constexpr const char* AV_LOC_PERIOD = "AV_LOC_PERIOD";
inline constexpr const char* AV_LOC_POISSON = "AV_LOC_POISSON";
inline constexpr const char* AV_LOC_PROB1 = "AV_LOC_PROB1";
inline constexpr const char* AV_LOC_PROB2 = "AV_LOC_PROB2";
inline constexpr const char* AV_LV_OB = "AV_LV_OB";
inline constexpr const char* AV_NO_SPLAY = "AV_NO_SPLAY";
inline constexpr const char* AV_REG_FREQ = "AV_REG_FREQ";
inline constexpr const char* AV_REG_PERIOD = "AV_REG_PERIOD";
inline constexpr const char* AV_REG_POISSON = "AV_REG_POISSON";
inline constexpr const char* CHNL_DIM_FAC = "CHNL_DIM_FAC";
inline constexpr const char* CHNL_FLW_DIR = "CHNL_FLW_DIR";
inline constexpr const char* CHNL_MARGIN = "CHNL_MARGIN";
inline constexpr const char* CHNL_MAX_DEPTH = "CHNL_MAX_DEPTH";
inline constexpr const char* CHNL_SCALE_CONST = "CHNL_SCALE_CONST";
inline constexpr const char* CHNL_SCALE_DIST = "CHNL_SCALE_DIST";
inline constexpr const char* CHNL_SCALE_LOGNORM_MEAN = "CHNL_SCALE_LOGNORM_MEAN";
inline constexpr const char* CHNL_SCALE_LOGNORM_STDEV = "CHNL_SCALE_LOGNORM_STDEV";
inline constexpr const char* CHNL_SCALE_MAX = "CHNL_SCALE_MAX";
inline constexpr const char* CHNL_SCALE_MIN = "CHNL_SCALE_MIN";
inline constexpr const char* CHNL_SCALE_NORM_MEAN = "CHNL_SCALE_NORM_MEAN";
inline constexpr const char* CHNL_SCALE_NORM_STDEV = "CHNL_SCALE_NORM_STDEV";
inline constexpr const char* CHNL_WAVELENGTH = "CHNL_WAVELENGTH";
inline constexpr const char* CHNL_WIDTH = "CHNL_WIDTH";
// The COND_WELL_ names belong to the store; COND_WELLS_BLOCK_AV_RATIO, with an S, is an expert
// setting and has no entry there.
inline constexpr const char* COND_WELL_CLOSURE = "COND_WELL_CLOSURE";
inline constexpr const char* COND_WELL_CLOSURE_ON = "COND_WELL_CLOSURE_ON";
inline constexpr const char* COND_WELL_RELAX = "COND_WELL_RELAX";
inline constexpr const char* COND_WELL_STOP_HONORED = "COND_WELL_STOP_HONORED";
// Nine constants share the DOMAIN_ prefix but the domain grid group has eight rows, so consult the
// table, not the prefix, to learn what a partial reset leaves alone.
inline constexpr const char* DOMAIN_DX = "DOMAIN_DX";
inline constexpr const char* DOMAIN_DY = "DOMAIN_DY";
inline constexpr const char* DOMAIN_GRID_DIR = "DOMAIN_GRID_DIR";
inline constexpr const char* DOMAIN_NX = "DOMAIN_NX";
inline constexpr const char* DOMAIN_NY = "DOMAIN_NY";
inline constexpr const char* DOMAIN_OX = "DOMAIN_OX";
inline constexpr const char* DOMAIN_OY = "DOMAIN_OY";
inline constexpr const char* DOMAIN_SLOPE = "DOMAIN_SLOPE";
inline constexpr const char* DOMAIN_ZREF = "DOMAIN_ZREF";
// Distinct from BANK_EROD_COEFF below, which is spelt with a double F and reaches ExpertSettings.
inline constexpr const char* EROD_COEF = "EROD_COEF";
inline constexpr const char* EROD_OFFSET = "EROD_OFFSET";
inline constexpr const char* GR_PB = "GR_PB";
inline constexpr const char* GR_PB_OPTIM = "GR_PB_OPTIM";
inline constexpr const char* GR_PB_OPTIM_ALPHA = "GR_PB_OPTIM_ALPHA";
inline constexpr const char* GR_PB_OPTIM_MAX = "GR_PB_OPTIM_MAX";
inline constexpr const char* GR_PB_OPTIM_MIN = "GR_PB_OPTIM_MIN";
inline constexpr const char* GR_PB_PROXY = "GR_PB_PROXY";
inline constexpr const char* GR_QUICK_C0 = "GR_QUICK_C0";
inline constexpr const char* GR_THRESHOLD = "GR_THRESHOLD";
inline constexpr const char* MASS_BAL_ACTIVE = "MASS_BAL_ACTIVE";
inline constexpr const char* MASS_BAL_COEF = "MASS_BAL_COEF";
inline constexpr const char* SED_LOAD_MEAN = "SED_LOAD_MEAN";
// A stem, not a complete key: the entries run from SED_LOAD_VOL_0 to SED_LOAD_VOL_14, and the
// indexed accessors take the stem and the class number separately.
inline constexpr const char* SED_LOAD_VOL = "SED_LOAD_VOL";
inline constexpr const char* SIM_SEED = "SIM_SEED";
// Holds text such as "Fluvial". Parameters caches the system it names, so any new path that writes
// this keyword must also call refreshSystemType(), or isFluvial() and its siblings could answer
// for the previous system.
inline constexpr const char* SIM_TYPE = "SIM_TYPE";
inline constexpr const char* ZUL_TYPE = "ZUL_TYPE";

// Keywords of the expert settings in a batch sequence; these are not entries of the store.

inline constexpr const char* BANK_EROD_COEFF = "BANK_EROD_COEFF";
// Active from 1 upwards except INT_MAX: 15 is active, 0 and INT_MAX are not.
inline constexpr const char* COND_MIG_WELLS_FACTOR = "COND_MIG_WELLS_FACTOR";
inline constexpr const char* COND_WELLS_BLOCK_AV_RATIO = "COND_WELLS_BLOCK_AV_RATIO";
inline constexpr const char* CURVATURE_PTS_NB = "CURVATURE_PTS_NB";
// Off is -1 here and for SCOUR_FACTOR, but 1e30 for BANK_EROD_COEFF, so one shared test for "off"
// would not work.
inline constexpr const char* FRICTION_COEFF = "FRICTION_COEFF";
inline constexpr const char* SCOUR_FACTOR = "SCOUR_FACTOR";
inline constexpr const char* NO_ABANDONED_CHANNEL_FILLING = "NO_ABANDONED_CHANNEL_FILLING";
inline constexpr const char* OLD_FILLING_ALGORITHM = "OLD_FILLING_ALGORITHM";
// Held unsigned, with 0 as its off value, so the -1 used by the factors above cannot be
// represented.
inline constexpr const char* SINUOSITY_INTERVAL = "SINUOSITY_INTERVAL";

}  // namespace ravol::kw
