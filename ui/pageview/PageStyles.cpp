/*
 * Reads a page's style sheet and the style attribute of its body tag into numbered text styles and
 * one page background. Style 0 is the body's; each class rule that is taken appends a name and a
 * style, and styleOf turns a class name back into that number for the page's spans. Both sources
 * go through applyDeclarations, which changes just the properties it finds named, so what is read
 * later overrides what came before.
 */
#include "ui/pageview/PageStyles.h"

#include <algorithm>

namespace quelltruhe {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

QString qText(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QStringList fontFamilies(std::string_view value) {
    QStringList families;
    for (QString family : qText(value).split(QLatin1Char(','))) {
        family = family.trimmed();
        // Quotes go because the family is matched by its bare name: "'Courier New', mono" gives
        // Courier New and monospace.
        family.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        // The generic face of style sheets has no name of its own in font matching.
        families << (family == QLatin1String("mono") ? QStringLiteral("monospace") : family);
    }
    return families;
}

// Applies "name: value; ..." to `style` (and the background to `background`).
void applyDeclarations(std::string_view declarations, TextStyle& style, QColor& background) {
    while (!declarations.empty()) {
        const std::size_t end = std::min(declarations.find(';'), declarations.size());
        const std::string_view declaration = declarations.substr(0, end);
        // The last declaration may lack its semicolon: for "color:red" end is 9, the size, and the
        // clamp keeps the prefix within the view.
        declarations.remove_prefix(std::min(end + 1, declarations.size()));
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view name = trimmed(declaration.substr(0, colon));
        const std::string_view value = trimmed(declaration.substr(colon + 1));
        if (name == "font-family") {
            style.families = fontFamilies(value);
        } else if (name == "font-size" && value.ends_with("px")) {
            style.pixelSize = qText(value.substr(0, value.size() - 2)).toInt();
        } else if (name == "color") {
            style.colour = QColor(qText(value));
        } else if (name == "background-color") {
            // Kept for the page and not for the style, so the last background read wins, whichever
            // rule holds it.
            background = QColor(qText(value));
        } else if (name == "font-weight") {
            // Another value, such as "normal", clears the flag, so a later declaration can undo an
            // earlier one.
            style.bold = value == "bold";
        } else if (name == "font-style") {
            style.italic = value == "italic";
        }
    }
}

void readStyleSheet(std::string_view page, PageStyles& styles) {
    const std::size_t open = page.find("<style");
    const std::size_t close = page.find("</style>", open);
    if (open == std::string_view::npos || close == std::string_view::npos) {
        return;
    }
    std::string_view sheet = page.substr(open, close - open);
    // Without a '>' npos + 1 wraps to 0 and nothing is removed.
    sheet.remove_prefix(std::min(sheet.find('>') + 1, sheet.size()));
    for (;;) {
        const std::size_t brace = sheet.find('{');
        const std::size_t end = sheet.find('}', brace);
        if (brace == std::string_view::npos || end == std::string_view::npos) {
            return;
        }
        std::string_view selector = trimmed(sheet.substr(0, brace));
        // The sheet may be wrapped in an HTML comment, whose opening then stands before the first
        // selector.
        if (selector.starts_with("<!--")) {
            selector = trimmed(selector.substr(4));
        }
        const std::string_view declarations = sheet.substr(brace + 1, end - brace - 1);
        sheet.remove_prefix(end + 1);
        TextStyle* style = nullptr;
        if (selector == "body") {
            // The limit counts the body's style too, since a style number has to fit into the few
            // bits StyleRun keeps for it. Rules beyond it are skipped, and spans of those classes
            // get style 0.
            style = &styles.styles[0];
        } else if (selector.starts_with('.') && styles.styles.size() < PageStyles::MAX_STYLES) {
            styles.classNames.emplace_back(selector.substr(1));
            style = &styles.styles.emplace_back();
        } else {
            continue;
        }
        applyDeclarations(declarations, *style, styles.background);
    }
}

void readBodyStyle(std::string_view page, PageStyles& styles) {
    const std::size_t body = page.find("<body");
    const std::size_t end = page.find('>', body);
    if (body == std::string_view::npos || end == std::string_view::npos) {
        return;
    }
    const std::string_view tag = page.substr(body, end - body);
    const std::size_t attribute = tag.find("style");
    const std::size_t open = tag.find_first_of("'\"", attribute);
    if (attribute == std::string_view::npos || open == std::string_view::npos) {
        return;
    }
    const std::size_t close = tag.find(tag[open], open + 1);
    // If the closing quote is missing, close is npos and the count becomes huge; substr then stops
    // at the tag's end.
    applyDeclarations(tag.substr(open + 1, close - open - 1), styles.styles[0], styles.background);
}

} // namespace

unsigned PageStyles::styleOf(std::string_view name) const {
    // The search skips entry 0, which belongs to the body; an unknown class also gives 0, for
    // which PieceReader records no run.
    const auto found = std::find(classNames.begin() + 1, classNames.end(), name);
    return found == classNames.end() ? 0 : unsigned(found - classNames.begin());
}

PageStyles readPageStyles(std::string_view page) {
    PageStyles styles;
    readStyleSheet(page, styles);
    // Has to follow the style sheet, so that the tag's own attribute overrides the body rule.
    readBodyStyle(page, styles);
    return styles;
}

} // namespace quelltruhe
