/*
 * Turns errno values into failure texts and puts a path before a failure's reason; about returns
 * successes unchanged.
 */
#include "archive/StorageResult.h"

#include <system_error>

namespace quelltruhe {

StorageResult StorageResult::fromErrno(int error) {
    return failure(std::generic_category().message(error));
}

StorageResult about(const std::string& path, StorageResult result) {
    if (!result.ok)
        result.reason = path + ": " + result.reason;
    return result;
}

} // namespace quelltruhe
