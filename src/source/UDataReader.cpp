// SPDX-License-Identifier: MIT
#include "UDataReader.h"

#include "UException.h"

#include <charconv>

QString TDataReader::PositionText() const
{
    QString text;
    AppendPositionText(text);
    return text;
}

void TDataReader::AppendPositionText(QString& text) const
{
    // Written for every queued record: digits without a string of their own.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, RowIndex()).ptr;
    text += u" Row ";
    text += QLatin1StringView(digits, end - digits);
}

QString TDataReader::DebugText() const
{
    return QStringLiteral("DataReader class ") + ClassName() + QStringLiteral("\r\n Desc: ") + SourceText();
}

void RaiseColumnIndexError(int index)
{
    throw Exception(QStringLiteral("Column index out of range: %1").arg(index));
}

QList<QStringList> ReadFirstRows(TDataReader& reader, int maxRows)
{
    QList<QStringList> rows;
    // A reader that has not counted its rows is not made to read the whole
    // source for a few of them: it says at each row whether there is one.
    const bool counted = !reader.RowCountUnknown();
    const int count = counted ? qMin(reader.RowCount(), maxRows) : maxRows;
    const int columns = reader.ColumnCount();
    for (int r = 0; r < count; ++r) {
        if (r > 0) {
            // A row that cannot be read ends the sample; the run reports it
            // where it meets it, if its row window reaches that far at all.
            try {
                reader.Next();
            } catch (const std::exception&) {
                break;
            }
        }
        if (!counted && !reader.HasNext())
            break;
        QStringList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values.append(reader.ColumnValue(c));
        rows.append(values);
    }
    return rows;
}
