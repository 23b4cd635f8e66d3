#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BatchRunning.h"
#include "interface/RunStatus.h"
#include "kernel/batch/BatchExports.h"
#include "kernel/batch/BatchRunner.h"
#include "kernel/wells/Core.h"
#include "support/FileSizeLimit.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

using test::BatchRunning;
using test::SMALL_GRID;
using test::TempDir;

using test::CheckedRunner;
using test::ERROR;

/// One output of a batch: the global lines that ask for it (with "@" the folder and "%" the name
/// given to the output when it can be named), its file name (`%` when it is the given name, else
/// derived from the batch file's name "<base>"), and the iterations its batch runs (the sand-bed
/// histograms and the extracted well need deposits).
struct Output {
    const char* label;
    std::string global;
    std::string file;
    bool named;
    int iterations = 100;
};

const std::string WELLS = "WELL_FILE = well.rvw\nWELL_NAME = W\n";

const std::vector<Output> OUTPUTS = {
    {"block", "KVX_DZ = 0.5\nKVX_FACIES = 1\nKVX_FILE = @%\n", "%", true},
    {"topography", "TOPO_FILE = @%\n", "%", true},
    {"slice", "SLICE_Z = 0.1\nSLICE_FILE = @%\n", "%", true},
    {"statistics", "STATS_IT = 10\nSTATS_FILE = @%\n", "%", true},
    {"centerline statistics", "STATS_IT = 10\nSTATS_CL = 1\nSTATS_CL_FILE = @%\n", "%", true},
    {"histogram", "HISTO_NZ = 2\nHISTO_FILE = @%\n", "%", true, 300},
    {"default histogram", "HISTO_NZ = 2\n", "<base>_histo.csv", false, 300},
    {"input wells histogram", WELLS + "HISTO_NZ = 2\n", "<base>_inw_histo.csv", false, 300},
    {"extracted wells histogram", "EXP_WELL = 20;20;-100;100\nHISTO_NZ = 2\n", "<base>_outw_histo.csv", false,
     300},
    {"extracted well", "EXP_WELL = 20;20;-100;100\n", "w_20_20.rvw", false, 300},
    {"conditioning statistics", WELLS + "STATS_COND_FILE = @%\n", "%", true},
};

/// Every output of a batch run, however it fails or is redirected: written beside, checked and
/// renamed into place.
class BatchOutputsTest : public BatchRunning {
protected:
    void SetUp() override {
        BatchRunning::SetUp();
        extractWell();
    }

    /// A well file drawn from a first run on another simulator, as "well.rvw" beside the batch.
    void extractWell() {
        std::unique_ptr<iSimulator> other(createSimulator());
        other->getTracer()->setMessageCallback([](const std::string&, int32_t) {});
        CheckedRunner runner(*other);
        ASSERT_TRUE(runner.load(write("first.txt", "[GLOBAL]\nEXP_WELL = 20;20;-100;100\n[NEW_SEQ]\n" +
                                                       SMALL_GRID + "LAUNCH_IT = 300\n")));
        ASSERT_EQ(runner.run(), RunStatusCode::SUCCESS);
        fs::rename(folder() + "w_20_20.rvw", folder() + "well.rvw");
        fs::remove(folder() + "first.txt");
    }

    /// A fresh simulator and runner, the folder holding only the input well.
    void restart() {
        for (const std::string& name : TempDir::entries(_dir.path())) {
            if (name != "well.rvw") fs::remove_all(_dir.path() / name);
        }
        _simulator.reset(createSimulator());
        tracer().setVerbosity(5);
        _sink.clear();
        _sink.attach(tracer());
        _runner = std::make_unique<CheckedRunner>(*_simulator);
    }

    /// Runs the batch that asks for `output`, its batch file named `<base>.txt` and a named output
    /// called `name`; the file name of the output.
    std::string place(const Output& output, const std::string& base, const std::string& name) {
        std::string global = output.global;
        if (output.named) global.replace(global.find('%'), 1, name);
        _batch = write(base + ".txt", "[GLOBAL]\n" + global + "[NEW_SEQ]\n" + SMALL_GRID +
                                          "LAUNCH_IT = " + std::to_string(output.iterations) + "\n");
        std::string file = output.named ? name : output.file;
        const size_t at = file.find("<base>");
        if (at != std::string::npos) file.replace(at, 6, base);
        return file;
    }

    int run() { return _runner->load(_batch) ? _runner->run() : -1000; }

    /// Sizes of the regular files of the folder but the batch file and the input well.
    std::map<std::string, uintmax_t> outputs() const {
        std::map<std::string, uintmax_t> sizes;
        for (const std::string& name : TempDir::entries(_dir.path())) {
            const fs::path path = _dir.path() / name;
            if (name != "well.rvw" && path.string() != _batch &&
                fs::is_regular_file(fs::symlink_status(path)))
                sizes[name] = fs::file_size(path);
        }
        return sizes;
    }

    /// True when the folder holds no temporary of a write.
    bool noTemporary() const {
        const std::vector<std::string> names = TempDir::entries(_dir.path());
        return std::none_of(names.begin(), names.end(), [](const std::string& name) {
            return name.ends_with(".part") || name.ends_with(".saving");
        });
    }

    std::string _batch;
};

TEST_F(BatchOutputsTest, FailedWriteIsAnErrorAndKeepsThePreviousFile) {
    for (const Output& output : OUTPUTS) {
        // Its header alone is smaller than the block's histogram written before it: see below.
        if (output.file == "<base>_outw_histo.csv") continue;
        SCOPED_TRACE(output.label);
        restart();
        // The output's size when writes do not fail.
        const std::string file = place(output, "run", "out.dat");
        ASSERT_EQ(run(), RunStatusCode::SUCCESS) << log();
        const long long bytes = size(file);
        ASSERT_GT(bytes, 10) << log();

        restart();
        place(output, "run", "out.dat");
        write(file, "previous\n");
        int code = 0;
        {
            // As on a full disk: the output's last byte cannot be written.
            test::FileSizeLimit limit(static_cast<rlim_t>(bytes - 1));
            code = run();
        }
        EXPECT_NE(code, RunStatusCode::SUCCESS) << log();
        EXPECT_GE(countHolding(ERROR, folder() + file), 1) << log();
        EXPECT_EQ(content(file), "previous\n") << log();
        EXPECT_TRUE(noTemporary());
    }
}

TEST_F(BatchOutputsTest, WellsHistogramThatCannotBeWrittenFailsTheInference) {
    Core core("W", &tracer());
    ASSERT_TRUE(core.readFromFile(folder() + "well.rvw", ""));
    const std::string path = write("run_outw_histo.csv", "previous\n");
    // Below the debug level: no lag table in the working folder.
    tracer().setVerbosity(4);
    {
        test::FileSizeLimit limit(10);
        EXPECT_FALSE(BatchExports::inferFromWells(tracer(), true, {core}, path, "extracted wells"));
    }
    EXPECT_TRUE(logged(ERROR, "Cannot write histogram file " + path)) << log();
    EXPECT_EQ(content("run_outw_histo.csv"), "previous\n");
    EXPECT_TRUE(noTemporary());
    EXPECT_TRUE(BatchExports::inferFromWells(tracer(), true, {core}, path, "extracted wells"));
    EXPECT_NE(content("run_outw_histo.csv"), "previous\n");
}

TEST_F(BatchOutputsTest, LinkPlantedAtTheNameIsReplacedAndItsTargetLeftAlone) {
    TempDir elsewhere;
    for (const Output& output : OUTPUTS) {
        SCOPED_TRACE(output.label);
        restart();
        const std::string file = place(output, "run", "out.dat");
        const std::string outside = elsewhere.write("outside.csv", "outside\n");
        fs::create_symlink(outside, folder() + file);
        ASSERT_EQ(run(), RunStatusCode::SUCCESS) << log();
        EXPECT_EQ(TempDir::read(outside), "outside\n");
        EXPECT_FALSE(fs::is_symlink(folder() + file));
        EXPECT_GT(size(file), 0);
        EXPECT_TRUE(noTemporary());
    }
}

TEST_F(BatchOutputsTest, NameAtTheLengthLimitIsWritten) {
    constexpr size_t LONGEST = 255;
    for (const Output& output : OUTPUTS) {
        // The extracted well's name comes from its indices alone.
        if (output.file == "w_20_20.rvw") continue;
        SCOPED_TRACE(output.label);
        restart();
        // A named output gets the longest name; a derived one the batch name that makes it the longest.
        const size_t derived = output.file.size() - std::string("<base>").size();
        const std::string base = output.named ? "run" : std::string(LONGEST - derived, 'b');
        const std::string file = place(output, base, std::string(LONGEST, 'n'));
        ASSERT_EQ(file.size(), LONGEST);
        ASSERT_EQ(run(), RunStatusCode::SUCCESS) << log();
        EXPECT_GT(size(file), 0);
        EXPECT_TRUE(noTemporary());
        for (const auto& [name, bytes] : outputs()) EXPECT_GT(bytes, 0u) << name;
    }
}

}  // namespace
}  // namespace ravol
