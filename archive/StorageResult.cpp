#include "archive/StorageResult.h"

#include <system_error>

namespace quelltruhe {

StorageResult StorageResult::fromErrno(int error) {
    return failure(std::generic_category().message(error));
}

} // namespace quelltruhe
