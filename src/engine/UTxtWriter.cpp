// SPDX-License-Identifier: MIT
#include "UTxtWriter.h"

TTxtWriter::TTxtWriter(const QString& encoding)
{
    // The encoding is stored on the base writer's Encoding member.
    Encoding = encoding;
}

bool TTxtWriter::IsNumericColumn(int column) const
{
    // An index outside the structure's columns counts as not numeric, so the field is quoted.
    if (column < 0 || column >= StructColumnNames.Count())
        return false;
    const auto it = ColumnTypes.constFind(StructColumnNames[column]);
    return it != ColumnTypes.constEnd() && IsNumericType(*it);
}

QString TTxtWriter::EncodeField(const QString& value) const
{
    QString text = value;
    // The quote is doubled inside the text: a"b becomes "a""b"; with an empty quote the text is
    // neither escaped nor wrapped.
    if (!Quote.isEmpty())
        text.replace(Quote, Quote + Quote);
    if (FlattenLineBreaks) {
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        // CR becomes a blank and LF is dropped, so "a\r\nb" becomes "a b".
        text.remove(QLatin1Char('\n'));
    }
    return Quote + text + Quote;
}

void TTxtWriter::AddField(const QString& value)
{
    if (FFieldCount > 0)
        FLine += Delimiter;
    // A numeric column goes bare only when QuoteAll is off.
    if (QuoteAll || !IsNumericColumn(FFieldCount))
        FLine += EncodeField(value);
    else
        FLine += value;
    ++FFieldCount;
}

void TTxtWriter::WriteLine()
{
    if (TrailingDelimiter)
        FLine += Delimiter;
    WriteText(FLine + QStringLiteral("\r\n"));
}

void TTxtWriter::WriteHeader()
{
    if (!WriteHeaderLine)
        return;
    QString line;
    for (int i = 0; i < OutputColumnNames.Count(); ++i) {
        if (i > 0)
            line += Delimiter;
        // Header names are wrapped in the quote, but quotes inside them are not doubled.
        line += Quote + OutputColumnNames[i] + Quote;
    }
    WriteText(line + QStringLiteral("\r\n"));
}
