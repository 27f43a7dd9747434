/*
 * Looks the translation files up by language and installs the translator only after a successful
 * load; the application takes a pointer, the caller keeps the object.
 */
#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quelltruhe {

void installQtTranslations(QTranslator& translator, const QLocale& locale) {
    if (translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
}

} // namespace quelltruhe
