// The saved state of the graphic windows ("graphics.txt") read as its reader is driven: the window
// count, then per window its frame geometry and a run of flags, integers, reals and records.
#include <algorithm>
#include <fstream>
#include <locale>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "gui/console/GraphicStateReader.h"

namespace {

/// The most windows a file may open, and the values of one window's block after its geometry.
constexpr int MAX_WINDOWS = 32;
constexpr int BLOCK_VALUES = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ravol;
    static fuzz::FuzzFile input("graphics.txt");
    std::ifstream in(input.write(data, size), std::ios::binary);
    in.imbue(std::locale::classic());
    GraphicStateReader reader(in, "graphics.txt");
    const int windows = std::clamp(reader.integer(0), 0, MAX_WINDOWS);
    for (int k = 0; k < windows; ++k) {
        for (int g = 0; g < 4; ++g) reader.integer(0);
        Attribute<double> real(0.0, 1.0, -10.0, 10.0, 0.0);
        Attribute<int> whole(0, 1, 0, 100, 0);
        std::vector<std::string> words;
        int integer = 0;
        double value = 0.0;
        for (int v = 0; v < BLOCK_VALUES; ++v) {
            switch (v % 6) {
                case 0:
                    reader.flag(false);
                    break;
                case 1:
                    integer = reader.integer(integer);
                    break;
                case 2:
                    value = reader.real(value);
                    break;
                case 3:
                    reader.record(real);
                    break;
                case 4:
                    reader.record(whole);
                    break;
                default:
                    reader.words(words);
                    break;
            }
        }
    }
    reader.refusal();
    return 0;
}
