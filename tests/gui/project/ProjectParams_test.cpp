/*
 * Checks that parameter groups applied to a project come back from its getters as the project
 * recorded them, and that a refused name leaves the earlier record in place. The fixture creates a
 * project with one file in each folder of imported files; the tests then apply records and read
 * them back, mostly into fresh ones. The apply calls answer true when something was refused and
 * false when all went well, which is why success is written as EXPECT_FALSE. A well-formed name
 * whose file is missing is not refused, but reads back as no file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/Project.h"
#include "interface/iParameters.h"

namespace ravol {
namespace {

/// A created project whose folders hold one file of each kind: top.txt in topography, cut.txt in
/// erosive, tecto.txt in tectonic, map.txt in erodibility, line.txt in centerline, flat.txt in
/// flattening.
class ProjectParams : public test::ProjectFolderTest {
protected:
    // The project must be created before the files are written, as they go into its own folders
    // under Study.prj. These tests look at names only, so the same dummy content serves for all of
    // them.
    void SetUp() override {
        _study = created();
        for (const char* file : {"topography/top.txt", "erosive/cut.txt", "tectonic/tecto.txt",
                                 "erodibility/map.txt", "centerline/line.txt", "flattening/flat.txt"})
            _dir.write(std::string("Study.prj/") + file, "content");
    }
    // Applies one surface and returns what the project then shows. The answer is read into a new
    // record, so nothing from the applied one can leak into it. EXPECT is used because ASSERT
    // cannot be used in a function that returns a value.
    SurfaceParams appliedSurface(int32_t type, int32_t operation, double elevation, const std::string& file) {
        SurfaceParams record;
        record.type = type;
        record.operation = operation;
        record.constantElevation = elevation;
        record.surfaceFile = file;
        record.erosiveFile = "cut.txt";
        record.tectonicFile = "tecto.txt";
        EXPECT_FALSE(_study->applySurfaceParams(record, true));
        SurfaceParams shown;
        _study->getSurfaceParams(shown);
        return shown;
    }

    // Made anew by SetUp for each test, so nothing recorded in one test reaches another.
    std::unique_ptr<Project> _study;
};

// The first four members of a case are applied and the last four are expected back. For example,
// type 1 with file "none" and elevation 12.5 returns the elevation and an empty name, while type 2
// with "gone.txt" returns type 0 because the topography folder holds no such file.
TEST_F(ProjectParams, ShowsTheSurfaceTheProjectRecorded) {
    struct Case {
        int32_t type;
        int32_t operation;
        double elevation;
        const char* file;
        int32_t shownType;
        int32_t shownOperation;
        double shownElevation;
        const char* shownFile;
    };
    const std::vector<Case> cases = {
        {2, 0, 0.0, "top.txt", 2, 0, 0.0, "top.txt"},  // upper limit from a file
        {2, 1, 0.0, "top.txt", 2, 1, 0.0, "top.txt"},  // topography from a file
        {1, 1, 12.5, "none", 1, 1, 12.5, ""},          // topography at a constant
        {1, 0, -3.0, "none", 1, 0, -3.0, ""},          // upper limit at a constant
        {2, 1, 0.0, "gone.txt", 0, 0, 0.0, ""},        // a file no longer there
        {0, 2, 7.0, "top.txt", 0, 0, 0.0, ""},         // no surface
    };
    for (const Case& c : cases) {
        const SurfaceParams shown = appliedSurface(c.type, c.operation, c.elevation, c.file);
        EXPECT_EQ(shown.type, c.shownType) << c.type << " " << c.operation;
        // With no surface shown, the type is the only thing compared.
        if (c.shownType == 0) continue;
        EXPECT_EQ(shown.operation, c.shownOperation) << c.type << " " << c.operation;
        EXPECT_EQ(shown.surfaceFile, c.shownFile) << c.type << " " << c.operation;
        // The elevation is compared only for a constant surface; a surface read from a file is
        // judged by its name.
        if (c.shownType == 1) {
            EXPECT_EQ(shown.constantElevation, c.shownElevation);
        }
        EXPECT_EQ(shown.erosiveFile, "cut.txt");
        EXPECT_EQ(shown.tectonicFile, "tecto.txt");
    }
}

TEST_F(ProjectParams, ShowsTheMapCenterlineAndFlatteningTheProjectRecorded) {
    ErodibilityParams erodibility;
    erodibility.mode = ErodibilityParams::RELATIVE_MAP;
    erodibility.mapFile = "map.txt";
    ASSERT_FALSE(_study->applyErodibilityParams(erodibility, true));
    ErodibilityParams shown;
    _study->getErodibilityParams(shown);
    EXPECT_EQ(shown.mode, ErodibilityParams::RELATIVE_MAP);
    EXPECT_EQ(shown.mapFile, "map.txt");
    // The record still carries "map.txt" when the mode changes, so the empty name read back below
    // shows that a constant mode drops the map.
    erodibility.mode = ErodibilityParams::CONSTANT;
    ASSERT_FALSE(_study->applyErodibilityParams(erodibility, true));
    ErodibilityParams constant;
    _study->getErodibilityParams(constant);
    EXPECT_EQ(constant.mode, ErodibilityParams::CONSTANT);
    EXPECT_EQ(constant.mapFile, "");

    NetworkParams channel;
    channel.useCenterlineFile = true;
    channel.centerlineFile = "line.txt";
    // The toss is requested together with a centerline file and a tossY of 1e30, and is expected
    // to read back as off while the file name is kept.
    channel.tossCenterline = true;
    channel.tossX = 100.0;
    channel.tossY = 1e30;
    ASSERT_FALSE(_study->applyNetworkParams(channel, true));
    NetworkParams shownChannel;
    _study->getNetworkParams(shownChannel);
    EXPECT_TRUE(shownChannel.useCenterlineFile);
    EXPECT_EQ(shownChannel.centerlineFile, "line.txt");
    EXPECT_FALSE(shownChannel.tossCenterline);

    DomainParams domain;
    domain.flatteningFile = "flat.txt";
    ASSERT_FALSE(_study->applyDomainParams(domain, true));
    // Applied with false, the new name is accepted but not recorded, so "flat.txt" must still be
    // shown.
    domain.flatteningFile = "other.txt";
    ASSERT_FALSE(_study->applyDomainParams(domain, false));  // a sequence records no flattening
    DomainParams shownDomain;
    _study->getDomainParams(shownDomain);
    EXPECT_EQ(shownDomain.flatteningFile, "flat.txt");
    domain.flatteningFile = "None";
    ASSERT_FALSE(_study->applyDomainParams(domain, true));
    // The record is reused and still holds "flat.txt", so the getter has to overwrite the name
    // with an empty one and not merely leave it alone.
    _study->getDomainParams(shownDomain);
    EXPECT_EQ(shownDomain.flatteningFile, "");
}

// A valid map is recorded first, so that there is something for the refusal to preserve.
TEST_F(ProjectParams, RefusesANameThatIsNotPlainAndKeepsWhatWasRecorded) {
    ErodibilityParams erodibility;
    erodibility.mode = ErodibilityParams::ABSOLUTE_MAP;
    erodibility.mapFile = "map.txt";
    ASSERT_FALSE(_study->applyErodibilityParams(erodibility, true));
    // A marker value: if the coefficient were stored before the name was checked, 1e-7 would turn
    // up in EROD_COEF.
    erodibility.coefficient = 1e-7;
    erodibility.mapFile = std::string("map\n.txt");
    EXPECT_TRUE(_study->applyErodibilityParams(erodibility, true));
    EXPECT_NE(parameters().getDouble("EROD_COEF"), 1e-7);  // nothing applied
    EXPECT_TRUE(_sink.loggedStartingWith(test::ERROR, "Refused erodibility map file name: "));
    ErodibilityParams shown;
    _study->getErodibilityParams(shown);
    EXPECT_EQ(shown.mapFile, "map.txt");

    NetworkParams channel;
    channel.useCenterlineFile = true;
    // The path leads back to the line.txt that the fixture wrote, so it is refused for its form
    // and not because the file is missing.
    channel.centerlineFile = "../centerline/line.txt";
    EXPECT_TRUE(_study->applyNetworkParams(channel, true));
    channel.useCenterlineFile = false;  // a name without its flag is not a path
    EXPECT_FALSE(_study->applyNetworkParams(channel, true));
}

// One refused name makes the whole call answer true, yet the seed, the width, the map and the
// levee width of the other groups must all have been applied.
TEST_F(ProjectParams, AppliesEveryGroupWhateverAnEarlierOneAnswered) {
    ProjectGroups groups;
    groups.simu.seed = 99;
    groups.surface.erosiveFile = "../cut.txt";  // refused
    groups.network.width = 321.0;
    groups.erodibility.mode = ErodibilityParams::ABSOLUTE_MAP;
    groups.erodibility.mapFile = "map.txt";
    groups.aggradation.leveeWidth = 7.5;
    EXPECT_TRUE(_study->apply(groups, true));
    EXPECT_TRUE(_sink.loggedStartingWith(test::ERROR, "Refused erosive file name: "));
    EXPECT_EQ(parameters().getInt("SIM_SEED"), 99);
    EXPECT_EQ(parameters().getDouble("CHNL_WIDTH"), 321.0);
    EXPECT_EQ(parameters().getDouble("AG_LV_WIDTH"), 7.5);
    ErodibilityParams shown;
    _study->getErodibilityParams(shown);
    EXPECT_EQ(shown.mapFile, "map.txt");

    // The same groups with only the name corrected are accepted, so an earlier refusal does not
    // stick.
    groups.surface.erosiveFile = "cut.txt";
    EXPECT_FALSE(_study->apply(groups, true));
}

// Both files named here are missing, and the call still answers false. What the project keeps is
// then read through groups() and not through the single getters.
TEST_F(ProjectParams, KeepsTheGroupsItAppliedWithTheFilesAsItRecordedThem) {
    ProjectGroups groups;
    groups.simu.seed = 99;
    groups.aggradation.leveeWidth = 7.5;
    groups.network.useCenterlineFile = true;
    groups.network.centerlineFile = "gone.txt";  // recorded, but no such file
    groups.surface.type = 2;
    groups.surface.operation = 1;
    groups.surface.surfaceFile = "gone.kvx";
    groups.surface.constantElevation = 12.5;
    EXPECT_FALSE(_study->apply(groups, true));
    // The seed becomes 5 and the levee width 1.0 in the store only. groups() must still give 99
    // and 7.5, which shows that these values are kept from the apply and not read again from the
    // store.
    parameters().setInt("SIM_SEED", 5);  // the store changed behind the groups' back
    parameters().setDouble("AG_LV_WIDTH", 1.0);

    const ProjectGroups& kept = _study->groups();
    EXPECT_EQ(kept.simu.seed, 99);
    EXPECT_EQ(kept.aggradation.leveeWidth, 7.5);
    // The groups that name files come back as the getters give them: a missing file is no file.
    EXPECT_FALSE(kept.network.useCenterlineFile);
    EXPECT_EQ(kept.network.centerlineFile, "");
    EXPECT_EQ(kept.surface.type, 0);
    EXPECT_EQ(kept.surface.operation, 0);
    // The 12.5 applied is gone too: a surface whose file is missing falls back to type 0 with its
    // operation and elevation at zero.
    EXPECT_EQ(kept.surface.constantElevation, 0.0);
}

}  // namespace
}  // namespace ravol
