#pragma once
// Qt's own texts (the buttons of message boxes, the file dialogs) in the system's language, from
// the translations that Qt installs. Our menu and button captions are not translated: they stay
// English, and our messages are German whatever the language.

class QLocale;
class QTranslator;

namespace quelltruhe {

// Loads Qt's translations for `locale` into `translator` and installs it in the application; it
// must outlive every window. A language that Qt has no translations for keeps Qt's English.
void installQtTranslations(QTranslator& translator, const QLocale& locale);

} // namespace quelltruhe
