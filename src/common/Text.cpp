/*
 * Holds the program's Turkish text helpers, SQL quoting and a strict integer conversion that
 * throws ConversionError.
 */
#include "Text.h"

ConversionError::ConversionError(const QString &text)
    : std::runtime_error(QStringLiteral("'%1' geçerli bir tamsayı değeri değil").arg(text).toStdString()),
      m_text(text) {}

const QString &TurkishAlphabet(bool upper)
{
    // The alphabets are index-aligned letter for letter, which TurkishUpper relies on; q, w and x
    // are included.
    static const QString lowerCase = QStringLiteral("abcçdefgğhıijklmnoöpqrsştuüvwxyz");
    static const QString upperCase = QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ");
    return upper ? upperCase : lowerCase;
}

QString TurkishUpper(const QString &text)
{
    const QString &lower = TurkishAlphabet(false);
    const QString &upper = TurkishAlphabet(true);
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Finds the character's position in the lower-case alphabet and takes the letter at the
        // same position in the upper one. Example "ıi" becomes "Iİ"; digits, existing capitals and
        // other letters stay unchanged.
        const qsizetype p = lower.indexOf(out[i]);
        if (p >= 0)
            out[i] = upper[p];
    }
    return out;
}

bool IsAllDigits(const QString &text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString SqlEscape(const QString &text)
{
    QString out = text;
    // Example "O'Neil" becomes "O''Neil".
    out.replace(u'\'', QStringLiteral("''"));
    return out;
}

QString SqlQuoted(const QString &text)
{
    return u'\'' + SqlEscape(text) + u'\'';
}

int StrToInt(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // toInt accepts surrounding spaces, so the trimmed comparison rejects " 5" as well. The empty
    // text fails toInt and also throws.
    if (!ok || text.trimmed() != text)
        throw ConversionError(text);
    return v;
}
