#pragma once

#include <string>
#include <vector>

namespace ravol {

/// Empty when the program may replace or remove `folder` whole: it is absent, or a folder whose every
/// entry is a file named in `written` (the files a write of the program puts there) or a temporary a
/// killed write of one of them leaves (`isTemporaryName`), none of them a folder. Otherwise why not:
/// "<folder> is not a folder", "its entries cannot be listed: <reason>", or "it holds <name>, which
/// <unwritten>" for the first other entry in name order (`unwritten` says what never writes it, such as
/// "no save writes").
std::string foreignEntryRefusal(const std::string& folder, const std::vector<std::string>& written,
                                const std::string& unwritten);

}  // namespace ravol
