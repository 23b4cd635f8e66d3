/*
 * Rescales a map so that the mean of its defined nodes, once an offset is taken off, becomes a
 * given coefficient. shifted_mean supplies the divisor and normalize applies it to each defined
 * node, leaving undefined ones alone. For values 2 and 4, offset 1 and coefficient 6, the shifted
 * mean is 2 and the factor 3, so the nodes become 3 and 9, whose mean is 6.
 */
#include "kernel/foundation/grids/EMap.h"

namespace ravol {

namespace {

constexpr double SMALLEST_MEAN = 1e-6;

}  // namespace

double EMap::shifted_mean(double offset) const {
    double sum = 0.0;
    int64_t count = 0;
    for (int32_t k = 0; k < _nz; ++k)
        for (int32_t i = 0; i < _nx; ++i)
            for (int32_t j = 0; j < _ny; ++j) {
                double value = UNDEFINED_REAL;
                if (get_value(i, j, k, value) && value != UNDEFINED_REAL) {
                    sum += value - offset;
                    ++count;
                }
            }
    const double mean = count > 0 ? sum / static_cast<double>(count) : 0.0;
    // Written as a negated comparison so that a NaN mean is caught too. Negative means and maps
    // without a defined node also end here; the divisor is then 1 and normalize goes on, with the
    // message left in the last error.
    if (_nz < 1 || !(mean >= SMALLEST_MEAN)) {
        set_last_error("File EMap shifted mean is null and has been set to 1.");
        return 1.0;
    }
    return mean;
}

bool EMap::normalize(double coef, double offset) {
    const double factor = coef / shifted_mean(offset);
    for (int32_t k = 0; k < _nz; ++k)
        for (int32_t i = 0; i < _nx; ++i)
            for (int32_t j = 0; j < _ny; ++j) {
                double value = UNDEFINED_REAL;
                if (get_value(i, j, k, value) && value != UNDEFINED_REAL)
                    set_value(i, j, k, (value - offset) * factor);
            }
    return true;
}

bool EMap::read_and_normalize(const std::string& path, double coef, double offset) {
    return read_file(path) && normalize(coef, offset);
}

}  // namespace ravol
