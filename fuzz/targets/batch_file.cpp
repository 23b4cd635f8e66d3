// The batch file's line reading and keyword splitting. The whole loader is left out: it checks its
// outputs by opening them for appending, which would create files wherever an input names them.
#include "FuzzFile.h"
#include "kernel/batch/BatchFile.h"
#include "kernel/foundation/base/Tracer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ravol;
    static fuzz::FuzzFile input("run.txt");
    Tracer tracer;
    tracer.setVerbosity(0);
    BatchFile file(input.write(data, size));
    const auto apply = [](const std::string&, const std::string&, const std::string& value) {
        double number = 0.0;
        BatchFile::readNumber(value, number);
        for (std::string rest = value; rest.find(';') != std::string::npos;) BatchFile::takeField(rest);
        return true;
    };
    // Keys of even length take a number; keys that begin with a capital act in the first section, those
    // that begin with a small letter in the second, any other in none: every refusal and the hand-over
    // are reached.
    const auto takesNumber = [](const std::string& key) { return key.size() % 2 == 0; };
    const auto capital = [](const std::string& key) { return key[0] >= 'A' && key[0] <= 'Z'; };
    const auto small = [](const std::string& key) { return key[0] >= 'a' && key[0] <= 'z'; };
    const BatchFile::Section sections[2] = {{"the first section", capital, takesNumber},
                                            {"the second section", small, takesNumber}};
    // A section line, then its keywords, up to the end or an overlong line.
    int here = 0;
    while (file.nextLine() && file.readKeywords(tracer, sections[here], sections[1 - here], apply) &&
           !file.line().empty()) {
        here = 1 - here;
    }
    return 0;
}
