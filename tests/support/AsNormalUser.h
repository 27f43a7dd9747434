#pragma once
// Faults that only a normal user meets (a folder without write permission for them) do not show
// for root, which the tests run as. These helpers run a piece of a test as "nobody".

#include <functional>
#include <string>

namespace quelltruhe {

// The user and group id a test drops to.
inline constexpr unsigned NORMAL_USER_ID = 65534;

// In a child process: makes it NORMAL_USER_ID when it runs as root (a normal user already is one).
// False when the privileges could not be dropped.
bool dropToNormalUser();

// Runs `body` in a child process whose user and group are NORMAL_USER_ID and returns the text
// it returned, or a text that starts with "child failed" when the child could not drop its
// privileges or did not end normally. The child works in the same folder as the test but
// changes nothing of the test's own process.
std::string runAsNormalUser(const std::function<std::string()>& body);

} // namespace quelltruhe
