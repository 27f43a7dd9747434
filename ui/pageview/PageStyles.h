#pragma once
// The styles a page gives its text: the rules of its style sheet for `body` and for classes, and
// the style attribute of its `body` element (which is how the blank page gives its background).

#include <QColor>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace quelltruhe {

// One rule, as far as the view shows it.
struct TextStyle {
    QStringList families;
    int pixelSize = 0; // 0: the widget's size
    QColor colour;     // invalid: the body's colour
    bool bold = false;
    bool italic = false;
};

struct PageStyles {
    // At most this many styles, the body's included.
    static constexpr std::size_t MAX_STYLES = 16;

    // Style 0 is the body's; the others are the classes in the order of the style sheet.
    std::vector<TextStyle> styles{TextStyle{}};
    std::vector<std::string> classNames{""};
    // Invalid for a page without one.
    QColor background;

    // The style of a span of class `name`; 0 for a class the sheet does not style.
    unsigned styleOf(std::string_view name) const;
};

PageStyles readPageStyles(std::string_view page);

} // namespace quelltruhe
