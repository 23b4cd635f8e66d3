#pragma once

#include <string>

namespace ravol {

/// The private folder of the user under the system's temporary folder (`TMPDIR` when set, else /tmp):
/// "ravol-<user id>", mode 0700. It holds the temporary default project, so that no other user can
/// plant or take over what a start of the program removes and recreates there.
class UserTempFolder {
public:
    /// The folder's path, made when missing. Empty, with the reason in `refusal`, when it cannot be
    /// made or what stands at that name is not a real folder (a link, a file) owned by the user.
    static std::string locate(std::string& refusal);
};

}  // namespace ravol
