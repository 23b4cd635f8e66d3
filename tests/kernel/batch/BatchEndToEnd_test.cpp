#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::TempDir;

/// Runs the small batch file through the simulator in `dir`; the outputs by file name.
std::map<std::string, std::string> runSmallBatch(const TempDir& dir, int& code) {
    std::string text = TempDir::read(std::string(RAVOL_TEST_DATA_DIR) + "/batch/small_run.txt");
    std::string placed;
    for (char c : text) placed += c == '@' ? dir.path().string() + "/" : std::string(1, c);
    const std::string path = dir.write("small.txt", placed);
    std::unique_ptr<iSimulator> simulator(createSimulator());
    simulator->getTracer()->setMessageCallback([](const std::string&, int32_t) {});
    code = simulator->runBatch(path);
    std::map<std::string, std::string> outputs;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name != "small.txt") outputs[name] = TempDir::read(entry.path().string());
    }
    return outputs;
}

TEST(BatchEndToEnd, SmallBatchGivesTheSameOutputsTwice) {
    TempDir first;
    TempDir second;
    int firstCode = -1;
    int secondCode = -1;
    const auto a = runSmallBatch(first, firstCode);
    const auto b = runSmallBatch(second, secondCode);
    EXPECT_EQ(firstCode, 0);
    EXPECT_EQ(secondCode, 0);
    for (const char* name : {"small.kvx", "topo.kvx", "small.slice_z=0.kvx", "small_histo.csv"}) {
        ASSERT_EQ(a.count(name), 1u) << name;
        EXPECT_GT(a.at(name).size(), 0u) << name;
    }
    EXPECT_EQ(a.size(), 4u);
    EXPECT_TRUE(a == b);
}

TEST(BatchEndToEnd, BatchFileThatCannotBeLoadedGivesOne) {
    TempDir dir;
    std::unique_ptr<iSimulator> simulator(createSimulator());
    std::vector<std::string> errors;
    simulator->getTracer()->setMessageCallback([&errors](const std::string& text, int32_t level) {
        if (level == 2) errors.push_back(text);
    });
    EXPECT_EQ(simulator->runBatch(dir.file("missing.txt")), 1);
    EXPECT_EQ(simulator->runBatch(dir.write("empty.txt", "")), 1);
    const std::string loading = "##  ERROR  ## : Error loading batch file!\n";
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "##  ERROR  ## : Error opening batch file: " + dir.file("missing.txt") + "\n",
                          loading, "##  ERROR  ## : Missing [GLOBAL] section\n", loading}));
}

}  // namespace
}  // namespace ravol
