#pragma once
// What a storage operation tells its caller: whether it did what it was asked, and if not, why.

#include <string>
#include <utility>

namespace quelltruhe {

// Every result is to be looked at: a caller that lets a failure pass says why.
struct [[nodiscard]] StorageResult {
    bool ok = true;
    // The system's text for the failure ("Permission denied", "No space left on device"); an
    // operation on many files puts the path of the entry that failed in front. "" on success.
    std::string reason;

    static StorageResult success() { return {}; }
    static StorageResult failure(std::string why) { return {false, std::move(why)}; }
    // The system's text for an errno value.
    static StorageResult fromErrno(int error);

    explicit operator bool() const { return ok; }
};

// `result` with "path: " in front of its reason when it is a failure.
StorageResult about(const std::string& path, StorageResult result);

} // namespace quelltruhe
