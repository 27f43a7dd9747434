// Builds the page of one file as the window does, for measuring from outside (peak-memory):
// prints the page's size in bytes.

#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: build-page FILE\n", stderr);
        return 2;
    }
    const std::string page =
        quelltruhe::buildSourcePage(argv[1], quelltruhe::Vocabulary::builtIn());
    std::printf("%zu\n", page.size());
    return 0;
}
