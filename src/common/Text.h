#pragma once
#include <QString>
#include <stdexcept>

// A strict string-to-integer conversion failed (a letter in a category code, for example).
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString &text);
    QString text() const { return m_text; }
private:
    QString m_text;
};

// Replaces each Turkish lower-case letter by its upper-case partner (ı→I, i→İ); everything else passes.
QString TurkishUpper(const QString &text);

// The Turkish alphabet in its own order (a b c ç … ı i … z), lower or upper case;
// TurkishUpper maps the one onto the other.
const QString &TurkishAlphabet(bool upper);

// True when every character is 0..9; the empty text counts as all digits.
bool IsAllDigits(const QString &text);

// Operator text for a single-quoted SQL literal: single quotes doubled, nothing else changed.
QString SqlEscape(const QString &text);

// '...' around SqlEscape(text).
QString SqlQuoted(const QString &text);

// Strict conversion: optional sign and digits only, else ConversionError.
int StrToInt(const QString &text);
