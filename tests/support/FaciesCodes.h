#pragma once

#include <cstdint>

/// The built-in facies codes and the kernel's undefined value under the short names that tables of
/// deposits use. A test file takes them with `using namespace ravol::test::codes;`.
namespace ravol::test::codes {

inline constexpr uint8_t UDF = 0, CL = 1, PB = 2, SP = 3, CSI = 4, CCH = 5, CSII = 6, LV = 7, OB = 8, MP = 9,
                         HP = 10, WL = 11, DR = 12, PL = 13;
inline constexpr double UNDEFINED = 1e30;

}  // namespace ravol::test::codes
