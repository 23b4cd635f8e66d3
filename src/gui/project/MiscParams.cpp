/*
 * Carries the miscellaneous options between the record, the kernel's parameter store and the
 * journal. One table of rows drives it: each row binds a journal label to a field and to the
 * store's getter and setter, and the methods loop over the rows. Defaults come from a private
 * store that is never changed, so a record can be built before a kernel exists. Reading goes by
 * label rather than by position, and tolerates unknown and missing items.
 */
#include "gui/project/MiscParams.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/project/JournalLog.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalValues.h"
#include "gui/project/JournalWriter.h"
#include "interface/iParameters.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"

namespace ravol {
namespace {

// Both the writer's section title and the prefix that readJournal() looks for: changing it makes
// the items of existing journals unrecognised.
const std::string SECTION = "Miscellaneous";

/// One option: its journal label, its field, and the store's accessors of the setting it holds.
class ExpertField {
public:
    // `Stored` is deduced from the getter and the setter together, so the two must use the same
    // type. `Value` may differ from it, and the casts below convert in both directions.
    template <class Value, class Stored>
    ExpertField(const char* label, Value MiscParams::*field, Stored (iParameters::*get)() const,
                void (iParameters::*set)(Stored))
        : label(label),
          take([field, get](const iParameters& p, MiscParams& r) {
              r.*field = static_cast<Value>((p.*get)());
          }),
          apply(
              [field, set](iParameters& p, const MiscParams& r) { (p.*set)(static_cast<Stored>(r.*field)); }),
          write([field, label](JournalWriter& w, const MiscParams& r) {
              writeJournalValue(w, label, r.*field);
          }),
          read([field](JournalReader& reader, MiscParams& r) { return readJournalValue(reader, r.*field); }) {
    }

    // The pointer is kept, not the text, so a label must outlive the row; the table passes string
    // literals.
    const char* label;
    std::function<void(const iParameters&, MiscParams&)> take;
    std::function<void(iParameters&, const MiscParams&)> apply;
    std::function<void(JournalWriter&, const MiscParams&)> write;
    /// True on failure.
    std::function<bool(JournalReader&, MiscParams&)> read;
};

// The labels are the keys by which a journal is read back, so they must stay unique, and rewording
// one orphans that item in existing journals.
const std::vector<ExpertField>& fields() {
    using P = iParameters;
    using R = MiscParams;
    // In the order the page has always set them, so that the store's refusals come in that order.
    static const std::vector<ExpertField> rows = {
        {"Migration Conditioning Distance (multiple of channel width)", &R::condMigWellsFactor,
         &P::getCondMigWellsFactor, &P::setCondMigWellsFactor},
        {"Avulsion Conditioning by Wells", &R::condAvWells, &P::getCondAvWells, &P::setCondAvWells},
        {"Ratio of Sand Protected", &R::condWellsBlockAvRatio, &P::getCondWellsBlockAvRatio,
         &P::setCondWellsBlockAvRatio},
        {"Force Avulsion to Attract Channel in Sand Wells", &R::condWellsForceAv, &P::getCondWellsForceAv,
         &P::setCondWellsForceAv},
        {"Expel Channel to Honor MP/HP", &R::condWellsAvMp, &P::getCondWellsAvMp, &P::setCondWellsAvMp},
        {"Block Avulsion in Sand Wells", &R::condWellsBlockAv, &P::getCondWellsBlockAv,
         &P::setCondWellsBlockAv},
        {"No More Filling of Abandoned Channels", &R::noAbandonedChannelFilling,
         &P::getNoAbandonedChannelFilling, &P::setNoAbandonedChannelFilling},
        {"Old Filling of Abandoned Channels", &R::oldFillingAlgorithm, &P::getOldFillingAlgorithm,
         &P::setOldFillingAlgorithm},
        {"Bank Erodibility Coefficient", &R::bankErodCoeff, &P::getBankErodCoeff, &P::setBankErodCoeff},
        {"Sinuosity Updating Period (iterations)", &R::sinuosityInterval, &P::getSinuosityInterval,
         &P::setSinuosityInterval},
        {"Curvature Points Lag", &R::curvaturePoints, &P::getCurvaturePointsNb, &P::setCurvaturePointsNb},
        {"Scour Factor", &R::scourFactor, &P::getScourFactor, &P::setScourFactor},
        {"Friction Coefficient", &R::frictionCoeff, &P::getFrictionCoeff, &P::setFrictionCoeff},
    };
    return rows;
}

/// A store as a reset leaves it, which no run touches.
const iParameters& resetStore() {
    // Declared before the store that is built on it, so that it is also destroyed after it.
    static Tracer silent;
    static const Parameters store(silent);
    return store;
}

/// The row of the item labelled `item`; null when none is.
const ExpertField* rowOf(const std::string& item) {
    const auto& rows = fields();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const ExpertField& row) { return item == row.label; });
    // The pointer stays valid because the table is static and is not altered once built.
    return found == rows.end() ? nullptr : &*found;
}

}  // namespace

MiscParams::MiscParams() {
    for (const ExpertField& row : fields()) row.take(resetStore(), *this);
}

void MiscParams::fromKernel() {
    const iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return;
    for (const ExpertField& row : fields()) row.take(*parameters, *this);
}

// Returns true, the failure value, when there is no store to write to. A refusal by a setter is
// not reported through this result.
bool MiscParams::applyToKernel(bool /*initial*/) const {
    iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return true;
    for (const ExpertField& row : fields()) row.apply(*parameters, *this);
    return false;
}

void MiscParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection(SECTION);
    for (const ExpertField& row : fields()) row.write(writer, *this);
    writer.endSection();
}

// Items may come in any order; the first label outside the section ends the loop. True means that
// a known item's value could not be read, and the fields read before it keep their new values.
bool MiscParams::readJournal(JournalReader& reader) {
    const std::string prefix = SECTION + " / ";
    std::vector<std::string> missing;
    for (const ExpertField& row : fields()) missing.emplace_back(row.label);
    const size_t known = missing.size();
    for (std::string label = reader.nextLabel(); label.starts_with(prefix); label = reader.nextLabel()) {
        // "Miscellaneous / Scour Factor" leaves "Scour Factor", which is compared whole with the
        // row labels.
        const std::string item = label.substr(prefix.size());
        if (const ExpertField* row = rowOf(item)) {
            if (row->read(reader, *this)) return true;
            // A repeated item finds nothing more to erase here, and its last value wins.
            std::erase(missing, item);
            continue;
        }
        std::string value;
        // Takes the unknown item's value out of the way as one word, so that the item costs a
        // warning and not the whole reading.
        reader.readWord(value);
        JournalLog::warning("The journal's item " + label + " on line " + NumberText::integer(reader.line()) +
                            " is not an option of this version: it is not read");
    }
    // A journal older than the section has none of its items: the defaults are its options.
    if (missing.empty() || missing.size() == known) return false;
    // Reached when some of the 13 items were found but not all. With 12 found, the warning names
    // the one left; with two absent, it joins them with a comma.
    std::string named;
    for (const std::string& item : missing) named += (named.empty() ? "" : ", ") + item;
    JournalLog::warning("The journal's section " + SECTION + " has no " + named +
                        ": the default value is kept");
    return false;
}

}  // namespace ravol
