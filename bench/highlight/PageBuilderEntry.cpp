// Built once for each builder: PAGE_BUILDER_ENTRY names the entry, and for the earlier revision
// the builder's namespace is renamed on the command line.

#include "PageBuilderEntry.h"

#include "highlight/SourcePage.h"
#include "highlight/Vocabulary.h"

namespace pageBuilders {

namespace {

std::size_t buildPage(const std::string& path, const void* vocabulary) {
    return quelltruhe::buildSourcePage(path,
                                       *static_cast<const quelltruhe::Vocabulary*>(vocabulary))
        .size();
}

} // namespace

Entry PAGE_BUILDER_ENTRY() {
    static const quelltruhe::Vocabulary vocabulary = quelltruhe::Vocabulary::builtIn();
    return {&vocabulary, buildPage};
}

} // namespace pageBuilders
