#include "gui/project/WellsParams.h"

#include "gui/console/MessageBoxes.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/FaciesRegistry.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

/// " #1" for the class at index 0: the labels count the classes from 1.
std::string classNumber(int32_t index) {
    return " #" + NumberText::integer(index + 1);
}

bool isColourComponent(double value) {
    return value >= 0.0 && value <= 1.0;
}

/// Journals older than the stop option hold the closure limit where it stands.
bool readStopOrOlder(JournalReader& reader, WellsParams& record) {
    std::string word;  // a "*" leaves it empty: neither a bool word nor a number
    if (reader.readWord(word)) return true;
    if (word == "true" || word == "false") {
        record.stop_honored = word == "true";
        return reader.readDouble(record.closure);
    }
    double limit = 0.0;
    if (!NumberText::parseDoubleExact(word, limit)) return true;
    record.closure = limit;
    return false;
}

/// The conditioning options, which the kernel holds; the wells and classes are the project's.
const KeywordField<WellsParams> WELLS_OPTIONS[] = {
    {kw::COND_WELL_RELAX, &WellsParams::relaxation, "Relaxation Parameter"},
    {kw::COND_WELL_CLOSURE_ON, &WellsParams::closure_on, "Closure activated"},
    {kw::COND_WELL_STOP_HONORED,
     &WellsParams::stop_honored,
     "Stop simulation when all wells are honored",
     {.read = readStopOrOlder, .covers = 2}},
    {kw::COND_WELL_CLOSURE, &WellsParams::closure, "Closure limit"},
};

}  // namespace

WellsParams::WellsParams() {
    takeDefaults(WELLS_OPTIONS, *this);
}

void WellsParams::fromKernel() {
    takeCurrent(WELLS_OPTIONS, *this);
}

bool WellsParams::applyToKernel(bool /*initial*/) const {
    return applyFields(WELLS_OPTIONS, *this);
}

void WellsParams::writeJournal(JournalWriter& writer, bool full) const {
    writer.beginSection("Wells");
    if (full) {
        writer.writeInt("Count", n_wells);
        for (const std::string& name : well_names) writer.writeText("Filename", name);
        writeClasses(writer);
    }
    writeFields(writer, WELLS_OPTIONS, *this);
    writer.endSection();
}

void WellsParams::writeClasses(JournalWriter& writer) const {
    writer.writeInt("Nb Classes", user_classes.count());
    if (user_classes.count() > 0) writer.writeText("Classes type", user_classes.typeText());
    for (int32_t i = 0; i < user_classes.count(); ++i) {
        const UserClass added = user_classes.getClass(i);
        writer.writeText("Name" + classNumber(i), added._name);
        writer.writeVector("Color" + classNumber(i), added._color);
        writer.writeInt("Facies" + classNumber(i), added._facies);
        writer.writeBool("Master" + classNumber(i), added._master);
        writer.writeText("Attribute" + classNumber(i), added._attribute);
        writer.writeDouble("Min Interval" + classNumber(i), added._min);
        writer.writeDouble("Max Interval" + classNumber(i), added._max);
        writer.writeBool("User Defined" + classNumber(i), added._userDefined);
    }
}

bool WellsParams::readJournal(JournalReader& reader, bool full) {
    if (full && readWellsAndClasses(reader)) {
        const std::string& message = user_classes.getMessage();
        MessageBoxes::show(message.empty() ? unreadMessage(reader) : message, "Error!");
        user_classes.clear();
        return true;
    }
    return readFields(reader, WELLS_OPTIONS, *this);
}

/// The reason of a failed read of the wells and classes that neither the count nor the list told.
std::string WellsParams::unreadMessage(const JournalReader& reader) {
    if (!reader.refusal().empty()) return reader.refusal();
    const std::string item = reader.label().empty() ? "" : " (" + reader.label() + ")";
    const std::string where = reader.endedBeforeValue()
                                  ? "end with the journal before they are whole"
                                  : "cannot be read beyond line " + NumberText::integer(reader.line()) + item;
    return "The wells and user classes of the journal " + reader.fileName() + " " + where;
}

/// The section replaces the wells and the classes: a class read is added to an empty list.
bool WellsParams::readWellsAndClasses(JournalReader& reader) {
    user_classes.clear();
    return readWells(reader) || readClasses(reader);
}

bool WellsParams::readWells(JournalReader& reader) {
    well_names.clear();
    // A negative count is refused: it would leave a record whose count is not its number of names.
    if (reader.readUnsigned(n_wells)) {
        n_wells = 0;
        return true;
    }
    const int64_t countLine = reader.line();
    bool failed = false;
    // The names right after the count that the journal gives as well files (all of them in a journal
    // without comments), and the first line that names another item.
    int32_t listed = 0;
    std::string otherItem;
    for (int32_t i = 0; !failed && i < n_wells; ++i) {
        std::string name;
        failed = reader.readLine(name) || reader.endedBeforeValue();
        if (failed) continue;
        well_names.push_back(name);
        const std::string& label = reader.label();
        if (!otherItem.empty()) continue;
        if (label.empty() || label.ends_with("Filename")) {
            ++listed;
        } else {
            otherItem = label + " on line " + NumberText::integer(reader.line());
        }
    }
    if (failed) {
        user_classes.setMessage("The journal " + reader.fileName() + " gives " +
                                NumberText::integer(n_wells) + " wells on line " +
                                NumberText::integer(countLine) + " but lists " + NumberText::integer(listed) +
                                " of them before " + (otherItem.empty() ? "its end" : otherItem));
        well_names.clear();
        n_wells = 0;
    }
    return failed;
}

bool WellsParams::readClasses(JournalReader& reader) {
    int32_t count = 0;
    if (reader.readInt(count)) return true;
    if (count < 1) return false;
    std::string type;  // a "*" leaves it empty: the undefined kind
    if (reader.readLine(type)) return true;
    user_classes.setTypeFromText(type);
    for (int32_t i = 0; i < count; ++i) {
        UserClass added;
        if (readClass(reader, added, i) || addClass(added, i)) return true;
    }
    return false;
}

/// Refuses a colour that the pages cannot show, then hands the class to the list, which may refuse
/// it too; true on a refusal, with its reason in the list's message.
bool WellsParams::addClass(UserClass added, int32_t index) {
    const RGBColor& colour = added._color;
    if (!isColourComponent(colour._red) || !isColourComponent(colour._green) ||
        !isColourComponent(colour._blue)) {
        using NumberText::general;
        user_classes.setMessage("Color" + classNumber(index) +
                                " of the user classes is outside [0, 1]: " + general(colour._red) + " " +
                                general(colour._green) + " " + general(colour._blue));
        return true;
    }
    added._index = index;
    return !user_classes.addClass(added);
}

/// True on a failed read, and on a facies code that no facies has, with its reason in the list's
/// message.
bool WellsParams::readClass(JournalReader& reader, UserClass& added, int32_t index) {
    int32_t facies = 0;
    if (reader.readLine(added._name) || reader.readVector(added._color) || reader.readInt(facies) ||
        reader.readBool(added._master) || reader.readLine(added._attribute) ||
        reader.readDouble(added._min) || reader.readDouble(added._max) ||
        reader.readBool(added._userDefined)) {
        return true;
    }
    const int32_t last = number_of_facies() - 1;
    if (facies < 0 || facies > last) {
        using NumberText::integer;
        user_classes.setMessage("Facies" + classNumber(index) + " of the user classes is outside [0, " +
                                integer(last) + "]: " + integer(facies));
        return true;
    }
    added._facies = static_cast<uint8_t>(facies);
    return false;
}

}  // namespace ravol
