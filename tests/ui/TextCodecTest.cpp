#include "ui/TextCodec.h"

#include <QTest>

using quelltruhe::decodeText;
using quelltruhe::encodeText;
using quelltruhe::TextEncoding;
using Kind = quelltruhe::TextEncoding::Kind;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(TextEncoding)

namespace {

QString characters(std::initializer_list<char16_t> codes) {
    QString text;
    for (const char16_t code : codes) {
        text.append(QChar(code));
    }
    return text;
}

} // namespace

class TextCodecTest : public QObject {
    Q_OBJECT
  private slots:
    void decodesAndEncodesBack_data();
    void decodesAndEncodesBack();
    void everyByteSurvivesWindows1252();
    void encodesEditedText_data();
    void encodesEditedText();
};

void TextCodecTest::decodesAndEncodesBack_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");

    // Without a mark and without a byte above 0x7F a file is ANSI to the PureBasic IDE.
    QTest::newRow("empty") << std::string() << QString() << TextEncoding{Kind::Windows1252, false};
    QTest::newRow("ASCII") << std::string("If a\r\n") << QStringLiteral("If a\r\n")
                           << TextEncoding{Kind::Windows1252, false};
    QTest::newRow("ASCII with mark")
        << std::string("\xEF\xBB\xBFIf") << QStringLiteral("If") << TextEncoding{Kind::Utf8, true};
    QTest::newRow("UTF-8 umlauts") << std::string("\xC3\xA4\xC3\xB6\xC3\xBC")
                                   << QStringLiteral("äöü") << TextEncoding{Kind::Utf8, false};
    // The mark is kept apart, not dropped.
    QTest::newRow("UTF-8 with mark") << std::string("\xEF\xBB\xBF\xC3\x9F") << QStringLiteral("ß")
                                     << TextEncoding{Kind::Utf8, true};
    // Only the first mark is the file's; a second one is a character of the text.
    QTest::newRow("two marks") << std::string("\xEF\xBB\xBF\xEF\xBB\xBFx")
                               << characters({0xFEFF, u'x'}) << TextEncoding{Kind::Utf8, true};
    QTest::newRow("mark only") << std::string("\xEF\xBB\xBF") << QString()
                               << TextEncoding{Kind::Utf8, true};
    QTest::newRow("Windows-1252 umlauts") << std::string("Gr\xFC\xDF") << QStringLiteral("Grüß")
                                          << TextEncoding{Kind::Windows1252, false};
    QTest::newRow("euro sign and quotes")
        << std::string("\x80\x93\x94") << characters({0x20AC, 0x201C, 0x201D})
        << TextEncoding{Kind::Windows1252, false};
    // The five bytes Windows-1252 leaves unassigned stand for themselves.
    QTest::newRow("unassigned bytes")
        << std::string("\x81\x8D\x8F\x90\x9D") << characters({0x81, 0x8D, 0x8F, 0x90, 0x9D})
        << TextEncoding{Kind::Windows1252, false};
    QTest::newRow("overlong UTF-8 is not UTF-8")
        << std::string("\xC0\x80") << characters({0xC0, 0x20AC})
        << TextEncoding{Kind::Windows1252, false};
    QTest::newRow("encoded surrogate is not UTF-8")
        << std::string("\xED\xA0\x80") << characters({0xED, 0xA0, 0x20AC})
        << TextEncoding{Kind::Windows1252, false};
    // One stray byte makes the whole text Windows-1252: each UTF-8 umlaut shows as two
    // characters, and encoding them gives back the same bytes.
    QTest::newRow("UTF-8 with a stray byte")
        << std::string("\xC3\xA4\xFF") << characters({0xC3, 0xA4, 0xFF})
        << TextEncoding{Kind::Windows1252, false};
    QTest::newRow("truncated sequence")
        << std::string("a\xE2\x82") << characters({u'a', 0xE2, 0x201A})
        << TextEncoding{Kind::Windows1252, false};
    // A mark before bytes that are not UTF-8 is three Windows-1252 characters.
    QTest::newRow("mark before Windows-1252")
        << std::string("\xEF\xBB\xBF\xE4") << characters({0xEF, 0xBB, 0xBF, 0xE4})
        << TextEncoding{Kind::Windows1252, false};
}

void TextCodecTest::decodesAndEncodesBack() {
    QFETCH(std::string, bytes);
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    const quelltruhe::DecodedText decoded = decodeText(bytes);
    QCOMPARE(decoded.text, text);
    QVERIFY(decoded.encoding == encoding);
    QCOMPARE(encodeText(decoded.text, decoded.encoding), bytes);
}

void TextCodecTest::everyByteSurvivesWindows1252() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes.push_back(static_cast<char>(byte));
    }
    const quelltruhe::DecodedText decoded = decodeText(bytes);
    QVERIFY(decoded.encoding.kind == Kind::Windows1252);
    QCOMPARE(decoded.text.size(), 256);
    QCOMPARE(encodeText(decoded.text, decoded.encoding), bytes);
}

void TextCodecTest::encodesEditedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<std::string>("bytes");

    QTest::newRow("umlaut typed into Windows-1252")
        << QStringLiteral("ä") << TextEncoding{Kind::Windows1252, false} << std::string("\xE4");
    // An arrow has no Windows-1252 byte: the whole text is written as UTF-8 with the mark that
    // makes the IDE read it as UTF-8.
    QTest::newRow("arrow typed into Windows-1252")
        << QStringLiteral("ä→") << TextEncoding{Kind::Windows1252, false}
        << std::string("\xEF\xBB\xBF\xC3\xA4\xE2\x86\x92");
    QTest::newRow("UTF-8 keeps its lack of a mark")
        << QStringLiteral("ä→") << TextEncoding{Kind::Utf8, false}
        << std::string("\xC3\xA4\xE2\x86\x92");
    QTest::newRow("UTF-8 keeps its mark") << QStringLiteral("ä") << TextEncoding{Kind::Utf8, true}
                                          << std::string("\xEF\xBB\xBF\xC3\xA4");
    // U+0080 is a C1 control that Windows-1252 assigns to no byte (0x80 is the euro sign).
    QTest::newRow("C1 control without a byte")
        << characters({0x80}) << TextEncoding{Kind::Windows1252, false}
        << std::string("\xEF\xBB\xBF\xC2\x80");
}

void TextCodecTest::encodesEditedText() {
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(std::string, bytes);
    QCOMPARE(encodeText(text, encoding), bytes);
    // The text fits exactly when it is written in the encoding asked for.
    const bool asAsked = encoding.kind == Kind::Utf8 || !bytes.starts_with("\xEF\xBB\xBF");
    QCOMPARE(quelltruhe::fitsEncoding(text, encoding), asAsked);
}

QTEST_APPLESS_MAIN(TextCodecTest)
#include "TextCodecTest.moc"
