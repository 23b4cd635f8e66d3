/*
 * Checks what a tracer passes on to its message callback, its progress callback and its statistics
 * files. Messages go through the verbosity filter, get their prefixes and reach a recording sink
 * that the fixture attaches before each test; emit and the call trace skip the filter. Progress is
 * a protocol of signed steps that the callback can stop. The statistics tests add a temporary
 * folder and follow three tables, each with a switch, a file name, an opener, a writer and a
 * closer: a line is kept only while its switch is on and its file is open.
 */
#include "kernel/foundation/base/Tracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "support/FileSizeLimit.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::RecordingSink;

class TracerTest : public ::testing::Test {
protected:
    // Runs before each test body, so messages are recorded from the first one on instead of going
    // to standard output.
    void SetUp() override { sink.attach(tracer); }

    Tracer tracer;
    RecordingSink sink;
};

TEST_F(TracerTest, DefaultsAndLevelPrefixes) {
    EXPECT_EQ(tracer.getVerbosity(), 4);
    // INT_MAX stands for no prefix id, which is why the texts below start with the level prefix.
    EXPECT_EQ(tracer.getPrefixId(), INT_MAX);
    EXPECT_EQ(tracer.getStatsInterval(), 50u);
    // The default of 4 would hold back the debug message, which has level 5.
    tracer.setVerbosity(6);
    tracer.fatal("f");
    tracer.error("e");
    tracer.warning("w");
    tracer.info("i");
    tracer.debug("d");
    const std::vector<RecordingSink::Message> expected = {{"### FATAL ### : f\n", 1},
                                                          {"##  ERROR  ## : e\n", 2},
                                                          {"#  WARNING  # : w\n", 3},
                                                          {"    Info      : i\n", 4},
                                                          {"    Debug     : d\n", 5}};
    // Must stop the test on a mismatch: the loop indexes the recorded messages up to the expected
    // size and would read past a shorter list.
    ASSERT_EQ(sink.messages().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sink.messages()[i].text, expected[i].text);
        EXPECT_EQ(sink.messages()[i].level, expected[i].level);
        // All prefixes have the same width, so the message texts line up in one column.
        EXPECT_EQ(Tracer::levelPrefix(expected[i].level).size(), 16u);
    }
    EXPECT_EQ(Tracer::CONTINUATION, "              : ");
}

// The level methods compare their level with the verbosity; emit passes its text on whatever the
// level, without a level prefix or an added newline.
TEST_F(TracerTest, VerbosityFiltersMessagesButNotEmit) {
    tracer.setVerbosity(3);
    tracer.info("hidden");
    tracer.warning("shown");
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "#  WARNING  # : shown\n");
    EXPECT_EQ(sink.messages()[0].level, 3);

    tracer.setVerbosity(0);
    // Verbosity 0 lies below the fatal level 1, so even a fatal message is held back.
    tracer.fatal("silenced");
    tracer.emit("raw", 5);
    ASSERT_EQ(sink.messages().size(), 2u);
    EXPECT_EQ(sink.messages()[1].text, "raw");

    // setVerbose picks one of two fixed levels, 3 for false and 4 for true, and does not return to
    // an earlier one: the verbosity was 0 just before.
    tracer.setVerbose(false);
    EXPECT_EQ(tracer.getVerbosity(), 3);
    EXPECT_FALSE(tracer.isLevelEnabled(4));
    tracer.setVerbose(true);
    EXPECT_EQ(tracer.getVerbosity(), 4);
    EXPECT_TRUE(tracer.isLevelEnabled(4));
    EXPECT_FALSE(tracer.isLevelEnabled(5));
}

// The id goes in front of everything, also of a text given to emit, and may be negative. Setting
// INT_MAX takes it away again.
TEST_F(TracerTest, PrefixIdComesBeforeTheLevelPrefix) {
    tracer.setPrefixId(7);
    tracer.error("bad");
    tracer.setPrefixId(INT_MAX);
    tracer.error("bad");
    tracer.setPrefixId(-3);
    tracer.emit("x", 4);
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{"[7] ##  ERROR  ## : bad\n", "##  ERROR  ## : bad\n", "[-3] x"}));
}

// Enter and exit must come in pairs: the depth they share sets the indent, one space for the outer
// call and two more for each call inside it. An exit is indented like its own enter.
TEST_F(TracerTest, CallTraceIndentsByDepthWhateverTheVerbosity) {
    tracer.setVerbosity(1);
    tracer.traceEnter("run");
    tracer.traceEnter("migrate");
    tracer.traceExit("migrate");
    tracer.traceExit("run");
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{" => run\n", "   => migrate\n", "   ## migrate\n", " ## run\n"}));
    // Level 6 is far above the verbosity of 1 set here, yet all four messages arrived.
    for (const auto& message : sink.messages()) EXPECT_EQ(message.level, 6);
}

TEST_F(TracerTest, FatalReachesTheSinkWhichThenRaises) {
    sink.setRaiseOnFatal(true);
    // The exception comes from the sink and passes through fatal to the caller.
    EXPECT_THROW(tracer.fatal("stop"), test::FatalMessage);
    // The message is recorded before the sink throws, so its text is not lost.
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "### FATAL ### : stop\n");
    EXPECT_NO_THROW(tracer.error("goes on"));
}

TEST_F(TracerTest, DefaultSinkWritesToStandardOutputUnchanged) {
    // A null callback brings back the default output; the recording sink receives nothing from
    // here on.
    tracer.setMessageCallback(nullptr);
    testing::internal::CaptureStdout();
    tracer.warning("w");
    tracer.emit("plain", 2);
    // Ends the capture as well as reading it. Only the warning has a newline, since emit adds
    // none.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "#  WARNING  # : w\nplain");
    EXPECT_TRUE(sink.messages().empty());
}

// With no callback nobody can ask for a stop, so each report returns true, whether it opens an
// operation with a negative number or advances it by any amount.
TEST_F(TracerTest, ProgressWithoutCallbackAlwaysContinues) {
    EXPECT_FALSE(tracer.getProgressCallback());
    for (int32_t step : {-10, 1, 0, 5}) EXPECT_TRUE(tracer.reportProgress(step));
}

// An operation of `total` steps run the way kernel operations report progress.
int32_t runSteps(Tracer& tracer, int32_t total) {
    // A negative number opens the operation and announces its total. If the answer is already
    // false, no step is run.
    if (!tracer.reportProgress(-total)) return 0;
    for (int32_t done = 1; done <= total; ++done) {
        // The step whose report is refused has been done, so it counts: stopped at the second of
        // five steps, the result is 2.
        if (!tracer.reportProgress(1)) return done;
    }
    return total;
}

TEST_F(TracerTest, ProgressProtocolStopsOnFalse) {
    test::ProgressDouble progress;
    progress.attach(tracer);
    EXPECT_TRUE(tracer.getProgressCallback());
    EXPECT_EQ(runSteps(tracer, 4), 4);
    // The opening -4 and four steps of 1 add up to zero, which is when the operation counts as
    // closed.
    EXPECT_EQ(progress.steps(), (std::vector<int32_t>{-4, 1, 1, 1, 1}));
    EXPECT_FALSE(progress.isOpen());

    EXPECT_FALSE(tracer.progressStopped());

    // From here the callback refuses, which separates an operation that was stopped from the
    // completed one above.
    progress.setCancelAt(2);
    EXPECT_EQ(runSteps(tracer, 5), 2);
    EXPECT_TRUE(tracer.progressStopped()) << "the operation that failed was stopped";
    EXPECT_FALSE(tracer.reportProgress(1)) << "no operation open";

    // Removing the callback also clears the stopped state, and reports are answered with true
    // again.
    tracer.setProgressCallback(nullptr);
    EXPECT_TRUE(tracer.reportProgress(1));
    EXPECT_FALSE(tracer.progressStopped());
}

// The combined query is true when either of its two flags is set. Each is tried alone, so a query
// looking at only one of them would fail.
TEST_F(TracerTest, TraceFlags) {
    EXPECT_FALSE(tracer.isTraceAvulsionOrConstruction());
    tracer.setTraceConstruction(true);
    EXPECT_TRUE(tracer.isTraceAvulsionOrConstruction());
    tracer.setTraceConstruction(false);
    tracer.setTraceAvulsion(true);
    EXPECT_TRUE(tracer.isTraceAvulsionOrConstruction());
    tracer.setTraceMigration(true);
    tracer.setTraceConditioning(true);
    EXPECT_TRUE(tracer.isTraceMigration());
    EXPECT_TRUE(tracer.isTraceConditioning());
    // Flags that were not touched stay off, so no setter switches on a neighbour.
    EXPECT_FALSE(tracer.isTraceAggradation());
    EXPECT_FALSE(tracer.isTraceManagement());
}

// One more than the separators: "a;b;c" gives 3. A line without a separator, even an empty one,
// gives 1.
size_t fieldCount(const std::string& line) {
    return static_cast<size_t>(std::count(line.begin(), line.end(), ';')) + 1;
}

// Adds a folder for the tables to the recording tracer. No file has a name until a test sets one,
// so that missing names can be tested too.
class TracerStatsTest : public TracerTest {
protected:
    std::string read(const std::string& name) const { return test::TempDir::read(dir.file(name)); }
    /// The statistics and centerline tables opened to go on, a line written to each, both put in place.
    void appendToBothTables() {
        // The switches come first because the write methods drop a line while theirs is off.
        tracer.setStatsEveryInterval(true);
        tracer.setCenterlineStatsOn(true);
        ASSERT_TRUE(tracer.openStatsFile());
        ASSERT_TRUE(tracer.openStatsFile()) << "an open table opens again";
        ASSERT_TRUE(tracer.openCenterlineStatsFile());
        tracer.writeStatsLine("new");
        tracer.writeCenterlineStatsLine("c");
        tracer.closeStatsFile();
        tracer.closeCenterlineStatsFile();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
    // Gives names only; a file appears when its table is opened and put in place.
    void nameFiles() {
        tracer.setStatsFileName(dir.file("Stats.csv"));
        tracer.setCenterlineStatsFileName(dir.file("CenterlineStats.csv"));
        tracer.setGrainsizeStatsFileName(dir.file("GrainsizeStats.csv"));
    }

    // Belongs to the derived class, so it is destroyed before the tracer in the base class. Tests
    // therefore close a table before they read its final content.
    test::TempDir dir;
};

// The table with all proportions has 12 columns more than the plain one. Writers of lines depend
// on these counts and on the order checked below.
TEST_F(TracerStatsTest, HeadersHaveTheirColumnCounts) {
    EXPECT_EQ(fieldCount(Tracer::STATS_HEADER_ALL_PROPORTIONS), 50u);
    EXPECT_EQ(fieldCount(Tracer::STATS_HEADER), 38u);
    EXPECT_EQ(fieldCount(Tracer::CENTERLINE_STATS_HEADER), 11u);
    EXPECT_EQ(fieldCount(Tracer::GRAINSIZE_STATS_HEADER), 10u);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // header begins with the text.
    EXPECT_EQ(Tracer::STATS_HEADER.rfind("Time;Abstract_Time;", 0), 0u);
    // The plain header goes from the depth straight to the PB column; the longer one puts CL first
    // there and has PB after PL.
    EXPECT_NE(Tracer::STATS_HEADER.find("Obsv_Max_max_depth;Obsv_PB_prop;"), std::string::npos);
    EXPECT_NE(Tracer::STATS_HEADER_ALL_PROPORTIONS.find("Obsv_Max_max_depth;Obsv_CL_prop;"),
              std::string::npos);
    EXPECT_NE(Tracer::STATS_HEADER_ALL_PROPORTIONS.find("Obsv_PL_prop;Obsv_PB_prop;"), std::string::npos);
}

TEST_F(TracerStatsTest, IntervalAboveOneThousandIsRefused) {
    tracer.setStatsInterval(1000);
    EXPECT_EQ(tracer.getStatsInterval(), 1000u);
    // Zero is accepted and not replaced by the default.
    tracer.setStatsInterval(0);
    EXPECT_EQ(tracer.getStatsInterval(), 0u);
    EXPECT_TRUE(sink.messages().empty());
    tracer.setStatsInterval(1001);
    // The value falls back to the default 50, not to the 0 set just before.
    EXPECT_EQ(tracer.getStatsInterval(), 50u);
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "##  ERROR  ## : Stats interval > 1000 -> Use default\n");
    EXPECT_EQ(sink.messages()[0].level, 2);
}

// Names alone open nothing, and having nothing to open counts as success.
TEST_F(TracerStatsTest, NothingSwitchedOnOpensNothing) {
    nameFiles();
    EXPECT_FALSE(tracer.isStatsOn());
    EXPECT_TRUE(tracer.openStatsFiles());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(TracerStatsTest, UndefinedNameStopsBeforeTheNextFiles) {
    tracer.setVerbosity(0);  // the message reaches the sink whatever the verbosity
    // The centerline table has a name and could be opened. It must still not appear, because the
    // statistics table comes first and fails.
    tracer.setCenterlineStatsFileName(dir.file("CenterlineStats.csv"));
    tracer.setStatsEveryInterval(true);
    tracer.setCenterlineStatsOn(true);
    EXPECT_FALSE(tracer.openStatsFiles());
    ASSERT_EQ(sink.messages().size(), 1u);
    // The text has no level prefix and no newline, as with emit, which also explains why verbosity
    // 0 does not hold it back.
    EXPECT_EQ(sink.messages()[0].text, "Statistics file not defined!");
    EXPECT_EQ(sink.messages()[0].level, 2);
    EXPECT_FALSE(exists("CenterlineStats.csv"));

    const struct {
        void (Tracer::*switchOn)(bool);
        const char* message;
    } cases[] = {{&Tracer::setCenterlineStatsOn, "Centerline statistics file not defined!"},
                 {&Tracer::setGrainsizeStatsOn, "Grain size statistics file not defined!"}};
    for (const auto& c : cases) {
        // A new tracer for each case has only the one switch on and no names, so exactly one
        // message can come.
        Tracer fresh;
        RecordingSink recorded;
        recorded.attach(fresh);
        (fresh.*c.switchOn)(true);
        EXPECT_FALSE(fresh.openStatsFiles());
        EXPECT_EQ(recorded.texts(), std::vector<std::string>{c.message});
    }
}

TEST_F(TracerStatsTest, OnlyGrainsizeCreatesOnlyItsFile) {
    nameFiles();
    tracer.setGrainsizeStatsOn(true);
    ASSERT_TRUE(tracer.openStatsFiles());
    tracer.closeGrainsizeStatsFile();
    EXPECT_FALSE(exists("Stats.csv"));
    EXPECT_FALSE(exists("CenterlineStats.csv"));
    // The header is written on opening, so a table closed without any line still holds it.
    EXPECT_EQ(read("GrainsizeStats.csv"), Tracer::GRAINSIZE_STATS_HEADER + "\n");
}

// openStatsFiles starts each table again and drops the lines of the one before, unlike the single
// openers.
TEST_F(TracerStatsTest, ReopeningStartsEachFileAfreshWithOneHeader) {
    nameFiles();
    tracer.setStatsEveryInterval(true);
    tracer.setCenterlineStatsOn(true);
    ASSERT_TRUE(tracer.openStatsFiles());
    tracer.writeStatsLine("1;2");
    tracer.writeCenterlineStatsLine("3;4");
    // Changed while the table is open, this has no effect on its header; the next opening uses the
    // longer one.
    tracer.setStatsAllProportions(true);
    tracer.closeStatsFile();
    tracer.closeCenterlineStatsFile();
    EXPECT_EQ(read("Stats.csv"), Tracer::STATS_HEADER + "\n1;2\n") << "the header already written stays";
    EXPECT_EQ(read("CenterlineStats.csv"), Tracer::CENTERLINE_STATS_HEADER + "\n3;4\n");
    ASSERT_TRUE(tracer.openStatsFiles());
    tracer.closeStatsFile();
    tracer.closeCenterlineStatsFile();
    EXPECT_EQ(read("Stats.csv"), Tracer::STATS_HEADER_ALL_PROPORTIONS + "\n");
    EXPECT_EQ(read("CenterlineStats.csv"), Tracer::CENTERLINE_STATS_HEADER + "\n");
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(TracerStatsTest, LinesFollowTheFlagsAndTheOpenFiles) {
    nameFiles();
    tracer.setStatsBeforeAvulsion(true);
    tracer.setGrainsizeStatsOn(true);
    ASSERT_TRUE(tracer.openStatsFiles());
    tracer.writeStatsLine("a");  // statistics are on with the before-avulsion flag alone
    // The centerline switch is off and its file was not opened, so the line vanishes without a
    // message.
    tracer.writeCenterlineStatsLine("not open");
    tracer.writeGrainsizeStatsLine("g1");
    // The switch only decides whether lines are taken. The file stays open, so "g2" later follows
    // "g1" directly.
    tracer.setGrainsizeStatsOn(false);
    tracer.writeGrainsizeStatsLine("switched off");
    tracer.setGrainsizeStatsOn(true);
    tracer.writeGrainsizeStatsLine("g2");  // switching off did not close the file
    tracer.closeStatsFile();
    // The switch is still on here, but the file is closed, so the line is dropped.
    tracer.writeStatsLine("closed");
    tracer.closeGrainsizeStatsFile();
    EXPECT_EQ(read("Stats.csv"), Tracer::STATS_HEADER + "\na\n");
    EXPECT_EQ(read("GrainsizeStats.csv"), Tracer::GRAINSIZE_STATS_HEADER + "\ng1\ng2\n");
    EXPECT_FALSE(exists("CenterlineStats.csv"));
}

// Tables open in a fixed order and the first failure ends it: the grain size table could be
// created but is not tried.
TEST_F(TracerStatsTest, UncreatableFileIsReportedAndLaterFilesAreLeftAlone) {
    nameFiles();
    tracer.setStatsFileName(dir.file("no/such/folder/Stats.csv"));
    tracer.setStatsEveryInterval(true);
    tracer.setGrainsizeStatsOn(true);
    EXPECT_FALSE(tracer.openStatsFiles());
    const std::string path = dir.file("no/such/folder/Stats.csv");
    // Two messages in this order: first the reason from the table, then the tracer's own line with
    // the path.
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{"Cannot create a file beside " + path + ": No such file or directory",
                                        "Error opening CSV file:" + path}));
    EXPECT_EQ(sink.messages()[0].level, 2);
    EXPECT_FALSE(exists("GrainsizeStats.csv"));
}

// The single openers go on after existing lines. "old" is a line, so that table gets no header,
// while the missing centerline file starts with one.
TEST_F(TracerStatsTest, SingleOpenersAppendAndHeadATableWithoutLines) {
    nameFiles();
    dir.write("Stats.csv", "old\n");
    appendToBothTables();
    EXPECT_EQ(read("Stats.csv"), "old\nnew\n");
    EXPECT_EQ(read("CenterlineStats.csv"), Tracer::CENTERLINE_STATS_HEADER + "\nc\n");

    tracer.setGrainsizeStatsFileName(dir.file("no/GrainsizeStats.csv"));
    // The grain size switch is off in this test: the single opener tries the file all the same.
    EXPECT_FALSE(tracer.openGrainsizeStatsFile());
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{"Cannot create a file beside " + dir.file("no/GrainsizeStats.csv") +
                                            ": No such file or directory",
                                        "Error opening CSV file:" + dir.file("no/GrainsizeStats.csv")}));
}

TEST_F(TracerStatsTest, FailedWriteIsAnErrorAndTheTableKeepsWhatItHeld) {
    nameFiles();
    dir.write("Stats.csv", "previous\n");
    tracer.setStatsEveryInterval(true);
    ASSERT_TRUE(tracer.openStatsFiles());
    // Written before the limit applies, so a sound line is already in the fresh table when the
    // next one fails.
    tracer.writeStatsLine("1;2");
    EXPECT_FALSE(tracer.hasLostStatistics());
    {
        // As on a full disk: the header and the first line fit, the next line does not.
        test::FileSizeLimit limit(Tracer::STATS_HEADER.size() + 8);
        tracer.writeStatsLine(std::string(100, '3'));
        // Also lost, but it adds no message: the error is reported once.
        tracer.writeStatsLine("4;5");
    }
    EXPECT_TRUE(tracer.hasLostStatistics());
    tracer.closeStatsFile();
    EXPECT_EQ(read("Stats.csv"), "previous\n");
    // One error comes from the failed write and one from the close, which gives up the fresh table
    // and leaves "previous" at the name.
    EXPECT_EQ(sink.logged(2),
              (std::vector<std::string>{
                  "Cannot write " + dir.file("Stats.csv") +
                      ": the lines from here on are lost and the file keeps what it held before",
                  "Cannot write " + dir.file("Stats.csv") + ": the file keeps what it held before"}));
    EXPECT_EQ(test::TempDir::entries(dir.path()), std::vector<std::string>{"Stats.csv"});
    // Starting afresh forgets the loss.
    ASSERT_TRUE(tracer.openStatsFiles());
    EXPECT_FALSE(tracer.hasLostStatistics());
}

// The same rule as for a single table, seen through the tracer: writing ends in the folder's own
// files and the links are replaced.
TEST_F(TracerStatsTest, LinesNeverReachAFileThroughALinkAtTheName) {
    nameFiles();
    test::TempDir elsewhere;
    const std::string outside = elsewhere.write("outside.csv", "outside\n");
    std::filesystem::create_symlink(outside, dir.file("Stats.csv"));
    std::filesystem::create_symlink(elsewhere.file("missing.csv"), dir.file("CenterlineStats.csv"));
    appendToBothTables();
    // The table goes on after what the link showed, in a file of its own.
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("Stats.csv")));
    // "outside" counts as an existing line, so no header is added. The dangling link shows no
    // line, and its table begins with the header.
    EXPECT_EQ(read("Stats.csv"), "outside\nnew\n");
    EXPECT_EQ(read("CenterlineStats.csv"), Tracer::CENTERLINE_STATS_HEADER + "\nc\n");
    EXPECT_EQ(test::TempDir::read(outside), "outside\n");
    EXPECT_FALSE(std::filesystem::exists(elsewhere.file("missing.csv")));
    EXPECT_FALSE(tracer.hasLostStatistics());
}

// The least level is a floor for every later setting, whichever method makes it.
TEST(TracerVerbosityTest, NoLaterLevelGoesBelowTheLeastOne) {
    Tracer tracer;
    tracer.setVerbosity(3);
    tracer.setLeastVerbosity(6);
    // The floor lifts the current level at once, from 3 to 6, without another call to
    // setVerbosity.
    EXPECT_EQ(tracer.getVerbosity(), 6);
    for (int32_t level : {1, 3, 4, 6}) {
        tracer.setVerbosity(level);
        EXPECT_EQ(tracer.getVerbosity(), 6) << level;
    }
    EXPECT_TRUE(tracer.isLevelEnabled(5));
    // Without the floor this would set 3.
    tracer.setVerbose(false);
    EXPECT_EQ(tracer.getVerbosity(), 6);
}

}  // namespace
}  // namespace ravol
