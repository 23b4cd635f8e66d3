#pragma once

namespace ravol {

class FaciesColorMap;
class InDataFile;
class UserClassList;

/// Reads the header keys and every row of an opened keyword well file and turns the attribute values it
/// finds into user classes: one class per distinct word of a discrete file, one "total" class spanning
/// the values of a continuous file, none for facies codes (whose rows are still checked).
/// The classes go into a target list: a list of undefined type takes them as they stand, any other
/// list merges them (and refuses a file of another type). Failures leave their text in the target.
class WellFileScanner {
public:
    /// `colors` gives the colour of new classes (its entry 0).
    static bool scan(InDataFile& file, UserClassList& target, const FaciesColorMap& colors);

private:
    static bool scanRows(InDataFile& file, UserClassList& target, const FaciesColorMap& colors);
};

}  // namespace ravol
