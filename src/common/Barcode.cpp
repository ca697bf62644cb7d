/*
 * Builds the program's barcode numbers, digits plus one mod-10 check digit.
 */
#include "Barcode.h"
#include "Text.h"

QString CheckDigitAppend(const QString &digits)
{
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        // Each character goes through StrToInt, so a non-digit (or a sign) throws ConversionError.
        // Example "12": 2×3 + 1×1 = 7, check 10−7 = 3, giving "123".
        sum += StrToInt(QString(digits[i])) * weight;
        weight = weight == 3 ? 1 : 3;
    }
    const int check = sum % 10 == 0 ? 0 : 10 - sum % 10;
    return digits + QString::number(check);
}

QString BarcodeNumber(const QString &groupCode, qint64 recordNumber)
{
    QString group = groupCode.isEmpty() ? QStringLiteral("0000") : groupCode;
    if (group.size() < 4)
        group = group.rightJustified(4, u'0');
    QString record = QString::number(recordNumber);
    if (record.size() < 5)
        record = record.rightJustified(5, u'0');
    // Example group "12", record 7: "869"+"0012"+"00007" sums to 61 with the weights, so the check
    // digit is 9 and the result "8690012000079".
    return CheckDigitAppend(QStringLiteral("869") + group + record);
}
