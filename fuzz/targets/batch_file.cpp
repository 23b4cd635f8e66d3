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
    // Keys of even length take a number, so that both the refusal and the hand-over are reached.
    const auto takesNumber = [](const std::string& key) { return key.size() % 2 == 0; };
    // A section line, then its keywords, up to the end or an overlong line.
    bool atLast = false;
    while (file.nextLine() && file.readKeywords(tracer, atLast, takesNumber, apply) && !file.line().empty()) {
        atLast = !atLast;
    }
    return 0;
}
