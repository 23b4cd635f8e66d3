/*
 * Manages a project's folder on disk and the state that goes with it. The constructor works out
 * the path and gives the tracer its table names; create() then makes the folder, version.txt and
 * the sub-folders, and ends in open(), which checks the version, enters the folder and names the
 * journal. A project without a name is temporary: it lives in the user's private temporary folder
 * and replaces its leftover folder on creation. Deletion goes through removeDirectory(), which
 * refuses paths outside the project. The remaining methods copy files, explain failures and track
 * changes of the simulator's grid.
 */
#include "gui/project/Project.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "gui/console/MessageBoxes.h"
#include "gui/project/ProjectBatchRun.h"
#include "gui/project/TreeRemoval.h"
#include "gui/project/UserTempFolder.h"
#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

namespace fs = std::filesystem;

namespace {

constexpr mode_t PROJECT_FOLDER_MODE = 0700;
/// Copies go through a buffer of this size, whatever the size of the file.
constexpr std::streamsize COPY_BUFFER = 1 << 20;
// An absolute tolerance, not a relative one: 50.0 and 50.0000005 count as the same.
constexpr double SAME_REAL = 1e-6;

/// The folder, absolute and normalised, ending with one separator.
std::string folderWithSeparator(const std::string& folder) {
    std::error_code ignored;
    // For example "/data/a/../b//" becomes "/data/b/", while "/" stays as it is, since the loop
    // below never removes the last character.
    std::string normal = fs::absolute(folder, ignored).lexically_normal().string();
    while (normal.size() > 1 && normal.ends_with('/')) normal.pop_back();
    return normal.ends_with('/') ? normal : normal + "/";
}

std::string homeFolder() {
    // An empty HOME counts as unset, and the password entry is asked next.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

/// A version as the program writes it: digits, and a point and digits after them (8.700).
bool versionNumber(const std::string& text, double& version) {
    const size_t point = text.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view whole(text);
    // Without a point, `substr(0, npos)` is the whole text. "8.700" and "8" pass; "8.", ".7" and
    // "8.7.1" do not, the last because its second part "7.1" holds a point.
    if (!digits(whole.substr(0, point)) || (point != std::string::npos && !digits(whole.substr(point + 1))))
        return false;
    return NumberText::parseDoubleExact(text, version);
}

bool differ(double a, double b) {
    return std::fabs(a - b) > SAME_REAL;
}

/// True when `path` lies under `root`, not `root` itself; both canonical.
bool isUnder(const std::string& path, const std::string& root) {
    // The separator keeps "/w/ab" from passing as a child of "/w/a", and the length test asks for
    // at least one character after it. An empty root has no children.
    return !root.empty() && path.size() > root.size() + 1 && path.starts_with(root + "/");
}

}  // namespace

Project::Project(iSimulator& simulator, const std::string& journalBase, const std::string& name,
                 const std::string& folder)
    : _name(name),
      _simulator(simulator),
      _journal_name(journalBase + ".jnl"),
      _backup_journal_name(journalBase + "_bck.jnl") {
    std::string base = folder;
    if (name.empty()) {
        _temporary = true;
        // Replaces the empty name, so _temporary, not _name, tells the two kinds of project apart
        // from here on.
        _name = "ravol" + _simulator.getParameters()->getVersionString() + "Default";
        std::string refusal;
        _temporary_folder = UserTempFolder::locate(refusal);
        if (_temporary_folder.empty()) tracer()->error(refusal);
        base = _temporary_folder;
    }
    // Without its private folder the temporary project has no path, and sends no table anywhere.
    if (_temporary && _temporary_folder.empty()) return;
    _path = directoryFor(base, _name);
    handStatsFiles();
}

Project::~Project() = default;

std::string Project::directoryFor(const std::string& folder, const std::string& name) {
    return folderWithSeparator(folder) + name + ".prj";
}

void Project::handStatsFiles() const {
    // The three tables are taken by index, so the order of STATS_TABLES decides which statistics
    // go to which file.
    tracer()->setStatsFileName(_path + "/" + STATS_TABLES[0]);
    tracer()->setCenterlineStatsFileName(_path + "/" + STATS_TABLES[1]);
    tracer()->setGrainsizeStatsFileName(_path + "/" + STATS_TABLES[2]);
}

Tracer* Project::tracer() const {
    return _simulator.getTracer();
}

void Project::trace(const std::string& text) const {
    if (tracer()->isTraceManagement()) tracer()->debug(text);
}

bool Project::progress(int32_t step) const {
    const bool goOn = tracer()->reportProgress(step);
    // Remembers the stop for code that sees just the failed operation and not this answer.
    if (!goOn) _stopped = true;
    return goOn;
}

bool Project::withoutProgress(const std::function<bool()>& operation) const {
    // The display is saved first because the operation runs with no callback at all, and it is put
    // back whatever the result.
    const ProgressCallback display = tracer()->getProgressCallback();
    tracer()->setProgressCallback(nullptr);
    const bool done = operation();
    tracer()->setProgressCallback(display);
    return done;
}

int32_t Project::announced(int64_t steps) {
    // Clamped before the sign is changed, so the cast cannot overflow: 5 gives -5, 3000000000
    // gives -2147483647, and a negative count gives 0.
    return -static_cast<int32_t>(std::clamp<int64_t>(steps, 0, INT32_MAX));
}

bool Project::create() {
    bool made = false;
    return createFolder(made);
}

// `made` tells the caller whether a folder was created even if a later step failed. It is left
// untouched by the early returns, so the caller must initialise it, as create() does.
bool Project::createFolder(bool& made) {
    trace("   Creating the Project in " + _path);
    if (_path.empty()) return false;
    struct stat found {};
    // Clears the leftover of an earlier temporary project. If the removal fails, the next test
    // still finds the folder and refuses with EEXIST.
    if (_temporary && ::lstat(_path.c_str(), &found) == 0) removeDirectory(_path);
    // Whatever stands there, a link included, is left as it is. A failure leaves its reason in errno.
    if (::lstat(_path.c_str(), &found) == 0) {
        errno = EEXIST;
        return false;
    }
    // ENOENT alone means that the place is free; any other error, such as a denied access, ends
    // the creation with its errno kept.
    if (errno != ENOENT) return false;
    made = ::mkdir(_path.c_str(), PROJECT_FOLDER_MODE) == 0;
    // The order matters: open() reads the version.txt that makeFolderTree() writes.
    return made && makeFolderTree() && open();
}

bool Project::makeFolderTree() {
    if (!writeVersion()) return false;
    for (const char* name : SUB_FOLDERS) {
        if (::mkdir((_path + "/" + name).c_str(), PROJECT_FOLDER_MODE) != 0) return false;
    }
    return true;
}

bool Project::writeVersion() const {
    const std::string path = _path + "/version.txt";
    // The text goes to a temporary file that takes the place of version.txt on commit, so a failed
    // write leaves an existing version.txt as it was.
    FileReplacement replacement(path);
    if (replacement.tempPath().empty()) return false;
    {
        std::ofstream out(replacement.tempPath(), std::ios::binary | std::ios::trunc);
        // Three decimals, such as "ravol=8.700": the key and the form that checkVersion() expects.
        out << "ravol=" << NumberText::fixed(_simulator.getParameters()->getVersionNumber(), 3) << "\n";
        // Closed before the test because buffered text may fail to reach the disk only at this
        // point.
        out.close();
        if (out.fail()) return false;
    }
    if (!replacement.commit()) return false;
    trace("   Updating File " + path);
    return true;
}

// Climbs from the folder towards the root and returns the nearest project: "/w/a.prj/x/y" gives
// "/w/a.prj". The folder itself may be the answer, and an empty string means that there is none.
std::string Project::enclosingProject(const std::string& folder) {
    std::error_code error;
    const fs::path start = fs::weakly_canonical(fs::absolute(folder, error), error);
    if (error) return {};
    for (fs::path at = start; !at.empty(); at = at.parent_path()) {
        if (at.extension() == ".prj" && fs::is_regular_file(at / "version.txt", error)) return at.string();
        // The parent of the root is the root itself, so without this stop the loop would not end.
        if (at == at.root_path()) break;
    }
    return {};
}

bool Project::checkVersion(const std::string& directory) const {
    trace("   Checking version for the Project in " + directory);
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        MessageBoxes::show("Warning: " + directory + " is not a valid project path!", "Warning!");
        return false;
    }
    const std::string path = (fs::path(directory) / "version.txt").string();
    double version = 0.0;
    // A refusal text means that the file must not be opened, and is treated like an unreadable
    // version.
    bool readable = nonRegularFileRefusal(path).empty();
    if (readable) {
        InDataFile file(path);
        std::string text;
        readable = file.findKey("ravol", text) && versionNumber(text, version);
    }
    if (!readable) {
        MessageBoxes::show("Warning: " + path + " is not a valid project (version.txt is corrupted)!",
                           "Warning!");
        return false;
    }
    // An equal or older version is accepted.
    if (version > _simulator.getParameters()->getVersionNumber()) {
        MessageBoxes::show("Warning: " + path + " has been created with a newer version!", "Warning!");
        return false;
    }
    return true;
}

bool Project::open() {
    trace("   Opening the Project in " + _path);
    if (!checkVersion(_path)) return false;
    // The journals are named by full path, so a failure here sends no journal elsewhere.
    std::error_code ignored;
    // Changes the current directory of the whole process, so relative paths used after this
    // resolve inside the project.
    fs::current_path(_path, ignored);
    _journal_writer.setFileName(currentJournalPath());
    _opened = true;
    return true;
}

bool Project::folderPresent() const {
    std::error_code error;
    return !_path.empty() && fs::is_directory(_path, error);
}

std::string Project::systemReason(const std::string& path, int error) {
    // An error of 0 would read as a success message, so it is reported as an input/output error.
    return systemReason(path, std::generic_category().message(error != 0 ? error : EIO));
}

std::string Project::systemReason(const std::string& path, const std::string& failure) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code unknown;
    // A vanished folder explains more than the bare failure, so it takes precedence over it.
    if (!folder.empty() && !fs::is_directory(folder, unknown))
        return "its folder " + folder.string() + " no longer exists";
    return failure;
}

// Copies exactly the length measured at the start. An empty source, or one whose length cannot be
// told, is a failure. With 2.5 MiB the buffer is 1 MiB and the loop reads 1, 1 and 0.5 MiB; the
// last short read fails the stream, but gcount() still gives the bytes to write.
bool Project::copyFile(std::istream& source, std::ostream& destination) {
    source.seekg(0, std::ios::end);
    const std::streamoff length = source.tellg();
    if (length < 1) return false;
    source.seekg(0, std::ios::beg);
    std::vector<char> buffer(static_cast<size_t>(std::min<std::streamoff>(length, COPY_BUFFER)));
    std::streamoff copied = 0;
    while (copied < length &&
           source.read(buffer.data(), static_cast<std::streamsize>(buffer.size())).gcount() > 0) {
        destination.write(buffer.data(), source.gcount());
        if (!destination) return false;
        copied += source.gcount();
    }
    destination.flush();
    // A source that shrank during the copy ends with fewer bytes than measured, and is refused.
    return copied == length && destination.good();
}

bool Project::copyWholeFile(const std::string& source, const std::string& target, std::string* failure) {
    // Each step's reason is read right after the call that failed.
    const auto failed = [failure](const std::string& reason) {
        if (failure != nullptr) *failure = reason;
        return false;
    };
    const std::string refusal = nonRegularFileRefusal(source);
    if (!refusal.empty()) return failed(refusal);
    // Cleared before each step so that the reason reported is not left over from an earlier call.
    errno = 0;
    std::ifstream in(source, std::ios::binary);
    if (!in.is_open()) return failed(std::strerror(errno));
    errno = 0;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) return failed(std::strerror(errno));
    errno = 0;
    // An errno still at 0 means that no system call failed, which leaves an empty or shortened
    // source as the cause.
    if (!copyFile(in, out))
        return failed(errno != 0 ? std::strerror(errno) : source + " is empty or was cut");
    out.close();
    return !out.fail() || failed(std::strerror(errno));
}

// A named project allows what lies inside its folder but not the folder itself. A temporary one
// also allows what lies in the private temporary folder, its own project folder included, which
// createFolder() relies on.
bool Project::removalAllowed(const std::string& canonical) const {
    std::error_code error;
    const std::string project = fs::canonical(_path, error).string();
    if (!error && isUnder(canonical, project)) return true;
    if (!_temporary) return false;
    const std::string temporary = fs::canonical(_temporary_folder, error).string();
    return !error && isUnder(canonical, temporary);
}

bool Project::removeDirectory(const std::string& path) const {
    trace("   Delete the Directory " + path);
    const auto logError = [this](const std::string& text) { tracer()->error(text); };
    fs::path target = fs::path(path).lexically_normal();
    // A trailing separator leaves an empty file name: "a/b/" is brought back to "a/b" so that the
    // name below is "b".
    if (!target.has_filename() && target.has_parent_path() && target != target.root_path())
        target = target.parent_path();
    std::error_code error;
    // Just the parent is resolved. Resolving the last name as well would follow a link, and the
    // check would then judge the link's target instead of the entry named.
    const fs::path parent = fs::weakly_canonical(fs::absolute(target, error).parent_path(), error);
    const std::string name = target.filename().string();
    const std::string canonical = (parent / name).string();
    if (error || name.empty() || name == "." || name == ".." || !removalAllowed(canonical)) {
        logError(
            "You asked remDirRF() to delete a possible root directory.\nThis is disabled by default.  "
            "If you really need to delete " +
            path + "please alter the remDirRF() definition.");
        return false;
    }
    struct stat found {};
    // The parent is held open, and both the test and the removal work from this descriptor and the
    // bare name, so that they address the same parent even if its path is renamed meanwhile.
    const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool exists = folder >= 0 && ::fstatat(folder, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISDIR(found.st_mode);
    bool removed = false;
    if (!exists)
        logError(path + " does not exist.  Could not remove directory.");
    else
        removed = TreeRemoval(logError).remove(folder, name, path);
    if (folder >= 0) ::close(folder);
    return removed;
}

// Does not touch _upper_limit_loaded, which clearSimulator() lowers.
void Project::resetImportedFiles() {
    _emap_converted = false;
    _emap_file.clear();
    _upper_limit_file.clear();
    _topography_file.clear();
    _erosive_file.clear();
    _tectonic_file.clear();
    _flattening_file.clear();
    _upper_limit_cst = 1e30;
    _topography_cst = 1e30;
    _surface_operation = 1;
    _filling_facies = 0;
}

// Compares with the grid remembered from the last change and then remembers the new one, so a
// second call with nothing altered returns false. Without a domain the remembered grid is kept.
bool Project::gridChanged() {
    const iDomain* domain = _simulator.getDomain();
    if (domain == nullptr) return false;
    double minimum = 1e30;
    double maximum = 1e30;
    _simulator.getFlatteningRange(minimum, maximum);
    // Cell counts are compared exactly, the real values within SAME_REAL.
    const bool changed = _grid.get_nx() != domain->getNx() || _grid.get_ny() != domain->getNy() ||
                         differ(_grid.get_dx(), domain->getDx()) || differ(_grid.get_dy(), domain->getDy()) ||
                         differ(_grid.get_location().get_z(), domain->getReferenceElevation()) ||
                         differ(_flattening_min, minimum) || differ(_flattening_max, maximum);
    if (!changed) return false;
    _grid = domain->getGridParams();
    _flattening_min = minimum;
    _flattening_max = maximum;
    return true;
}

bool Project::clearSimulator() {
    // Lowered before the attempt, so it is down even when clearing fails or throws.
    _upper_limit_loaded = false;
    try {
        return _simulator.clear();
    } catch (...) {
        tracer()->error("Problem encountered during simulator clear");
        return false;
    }
}

bool Project::resetSimulator() {
    // The difference from clearSimulator(), which keeps the iteration count.
    _last_iteration = 0;
    return clearSimulator();
}

std::string Project::getName() const {
    return _temporary ? "Untitled Project" : _name;
}

std::string Project::getFolder() const {
    // A temporary project shows the home folder, not its private one; a named project at
    // "/w/a.prj" gives "/w".
    return _temporary ? homeFolder() : fs::path(_path).parent_path().string();
}

bool Project::tossPointSet() const {
    // One coordinate at 1e30 is enough for the point to count as unset.
    return _toss_point.get_abscissa() != 1e30 && _toss_point.get_ordinate() != 1e30;
}

std::string Project::present(const std::string& path) {
    std::error_code error;
    // A missing file or a directory gives an empty string, while a link to a regular file gives
    // the path back.
    return fs::is_regular_file(path, error) ? path : std::string();
}

}  // namespace ravol
