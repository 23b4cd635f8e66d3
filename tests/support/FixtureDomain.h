#pragma once

#include <array>
#include <cstdint>

#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/wells/Well.h"

namespace ravol::test {

/// The fixture domain of the view tests: 10 x 6 columns of 25 m, seen from above (row j = 5 at the
/// top, column i = 0 on the left); each letter is a column's top facies, W the well "W1" over an
/// overbank column:
///
///        i: 0 1 2 3 4 5 6 7 8 9
///   j = 5   O O O L P P L O O O
///   j = 4   O O L P C C P L O O
///   j = 3   O L P C S S C P L O
///   j = 2   O L P C S S C W L O
///   j = 1   O O L P C C P L O O
///   j = 0   D D D D D D D D D D
///
/// O overbank, L levee, P point bar, C channel lag, S sand plug, D draping. The top of column
/// (i, j) lies at i + j metres, its age is 10 i + j iterations and its grain class is j + 1.
struct FixtureDomain {
    static constexpr int NX = 10;
    static constexpr int NY = 6;
    static constexpr double CELL = 25.0;
    static constexpr int WELL_I = 7;
    static constexpr int WELL_J = 2;
    static constexpr std::array<const char*, NY> ROWS = {"DDDDDDDDDD", "OOLPCCPLOO", "OLPCSSCWLO",
                                                         "OLPCSSCPLO", "OOLPCCPLOO", "OOOLPPLOOO"};

    static uint8_t codeOf(char letter) {
        switch (letter) {
            case 'O':
            case 'W':
                return toCode(FaciesCode::OVERBANK);
            case 'L':
                return toCode(FaciesCode::LEVEE);
            case 'P':
                return toCode(FaciesCode::POINT_BAR);
            case 'C':
                return toCode(FaciesCode::CHANNEL_LAG);
            case 'S':
                return toCode(FaciesCode::SAND_PLUG);
            default:
                return toCode(FaciesCode::DRAPING);
        }
    }

    FixtureDomain() {
        tracer.setVerbosity(2);
        for (int j = 0; j < NY; ++j) {
            for (int i = 0; i < NX; ++i) {
                DepositionSet* column = domain.at(i, j);
                column->setTopFacies(Facies(codeOf(ROWS[j][i]), static_cast<uint8_t>(j + 1)));
                column->setAge(static_cast<uint32_t>(10 * i + j));
                column->_zt = i + j;
            }
        }
        well.setName("W1");
        domain.at(WELL_I, WELL_J)->attachWell(&well);
    }

    Tracer tracer;
    Parameters parameters{tracer};
    Domain domain{&tracer, &parameters, CELL, CELL, NX, NY, Point2D(1000, 2000), 0.0, 50.0};
    Network network{nullptr, nullptr, &domain, nullptr, nullptr, nullptr};
    Well well{&parameters, &tracer, nullptr};
};

/// Every column rebuilt as 2 m of overbank, 2 m of point bar and 2 m of levee, from its reference
/// elevation up. With a trough, columns 4 and 5 hold 4 m of sand plug over their overbank instead.
inline void stackUnits(Domain& domain, bool trough = false) {
    MassBalance balance(false);
    for (int j = 0; j < domain.getNy(); ++j) {
        for (int i = 0; i < domain.getNx(); ++i) {
            DepositionSet& column = *domain.at(i, j);
            column._zt = column.getBottom();
            column.setAge(0);
            column.deposit(2.0, Facies(toCode(FaciesCode::OVERBANK)), 1, balance);
            if (trough && (i == 4 || i == 5)) {
                column.deposit(4.0, Facies(toCode(FaciesCode::SAND_PLUG)), 2, balance);
                continue;
            }
            column.deposit(2.0, Facies(toCode(FaciesCode::POINT_BAR)), 2, balance);
            column.deposit(2.0, Facies(toCode(FaciesCode::LEVEE)), 3, balance);
        }
    }
}

}  // namespace ravol::test
