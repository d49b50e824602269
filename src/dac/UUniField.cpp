// SPDX-License-Identifier: MIT
#include "UUniField.h"

#include <cstdlib>

// Reads through the data set at this field's index, so the value always belongs to the data set's
// current row; each As… reader below calls it afresh rather than keeping a copy.
QVariant TUniField::Value() const
{
    return FDataSet->FieldValue(FIndex);
}

namespace {

// Seconds show their milliseconds only when there are some.
QString TimeText(const QTime& t)
{
    // For example 09:05:00 with no milliseconds writes "09:05:00", while 09:05:00.250 writes
    // "09:05:00.250".
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

}  // namespace

QString TUniField::ValueText(const QVariant& v, TFieldType type)
{
    if (v.isNull())
        return QString();
    // The field type is checked before the value's own type, so a boolean held as a number still
    // reads "True" or "False"; any nonzero value reads "True".
    if (type == ftBoolean)
        return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    switch (v.typeId()) {
    case QMetaType::Double:
        // Fifteen significant digits in 'g' form, so 0.1 writes "0.1" and very large or small
        // numbers switch to exponent form.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return TimeText(v.toTime());
    case QMetaType::QDateTime: {
        // As the database wrote it: the wall time, and its offset where it has one.
        const QDateTime d = v.toDateTime();
        QString text = d.date().toString(Qt::ISODate) + QLatin1Char(' ') + TimeText(d.time());
        // Only a value with a fixed offset gets a suffix: an offset of -19800 seconds gives -330
        // minutes, written "-05:30"; local and UTC values are written without one.
        if (d.timeSpec() == Qt::OffsetFromUTC) {
            const int minutes = d.offsetFromUtc() / 60;
            text += QStringLiteral("%1%2:%3").arg(minutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                        .arg(std::abs(minutes) / 60, 2, 10, QLatin1Char('0')).arg(std::abs(minutes) % 60, 2, 10, QLatin1Char('0'));
        }
        return text;
    }
    default:
        return v.toString();
    }
}

qint64 TUniField::AsLargeInt() const
{
    const QVariant v = Value();
    // A double is cut toward zero, so 3.9 gives 3 and -3.9 gives -3.
    if (v.typeId() == QMetaType::Double)
        return static_cast<qint64>(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        // The text is tried as an integer first so that large integers keep every digit; otherwise
        // it is read as a double and cut, so " 2.7 " gives 2, and a text that is neither number
        // gives 0.
        return ok ? n : static_cast<qint64>(v.toString().trimmed().toDouble());
    }
    return v.toLongLong();
}

double TUniField::AsFloat() const
{
    return Value().toDouble();
}

bool TUniField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // "true" in any letter case is true; any other text counts by its integer value, so "1" is
        // true and "yes" or "2.5" is false.
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        return s.toLongLong() != 0;
    }
    return v.toLongLong() != 0;
}

QDateTime TUniField::AsDateTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QDateTime();
    // A date without a time becomes that day's midnight.
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDateTime();
    const QString s = v.toString();
    // Texts are tried first as "yyyy-MM-dd HH:mm:ss" with a space, then as ISO with 'T' and
    // optional milliseconds; a text that fits neither gives an invalid value.
    QDateTime d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(s, Qt::ISODateWithMs);
    return d;
}

QByteArray TUniField::AsBytes() const
{
    const QVariant v = Value();
    // Text is returned as its UTF-8 bytes.
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}
