#pragma once

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace ravol::test {

/// How many cases a property test draws, and from which seed: `cases` and a fresh seed by default;
/// RAVOL_PROPERTY_CASES and RAVOL_PROPERTY_SEED replace them (a longer run, or a failure replayed).
/// The seed is printed, so that any failure can be replayed.
struct PropertyCases {
    uint64_t seed = 0;
    int count = 0;

    PropertyCases(const std::string& property, int cases) : count(cases) {
        std::random_device device;
        seed = (uint64_t{device()} << 32) | device();
        if (const char* text = std::getenv("RAVOL_PROPERTY_SEED")) seed = std::strtoull(text, nullptr, 10);
        if (const char* text = std::getenv("RAVOL_PROPERTY_CASES")) count = std::atoi(text);
        std::cout << property << ": " << count << " cases, RAVOL_PROPERTY_SEED=" << seed << std::endl;
    }
};

}  // namespace ravol::test
