// SPDX-License-Identifier: MIT
#include "URowPrinter.h"

#include "UUniField.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

// The integer, floating, currency and BCD kinds. They decide right-justification in the table
// format, and whether a string value may be written as a bare JSON number.
bool IsNumberField(TFieldType type)
{
    switch (type) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD: case ftAutoInc:
    case ftLargeint: case ftFMTBcd: case ftLongWord: case ftShortint: case ftByte: case ftExtended: case ftSingle:
        return true;
    default:
        return false;
    }
}

// A number's text as JSON writes it; "" when the text is no JSON number.
QString JsonNumber(const QString& text)
{
    // JSON's number grammar allows no plus sign, no leading zero before digits and no bare dot. So
    // "1.5e3" passes, while "007", "+1" and "1." fail and end up quoted.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch() ? text : QString();
}

QString JsonString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Null and non-finite doubles give null, since JSON has no NaN or Infinity. Booleans go by
// nonzero. A numeric value, or a string held in a number field, stays bare only when its printed
// text fits JSON's number grammar; anything else is quoted.
QString JsonValue(const QVariant& value, TFieldType type)
{
    if (value.isNull())
        return QStringLiteral("null");
    if (type == ftBoolean)
        return value.toLongLong() != 0 ? QStringLiteral("true") : QStringLiteral("false");
    if (value.typeId() == QMetaType::Double && !std::isfinite(value.toDouble()))
        return QStringLiteral("null");
    const QString text = PrintedText(value, type);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int
        || (IsNumberField(type) && value.typeId() == QMetaType::QString)) {
        if (const QString number = JsonNumber(text); !number.isEmpty())
            return number;
    }
    return JsonString(text);
}

// Rows are buffered in blocks of KBlock. The header is written at the first flush, with widths
// taken from that first block only.
class TTablePrinter : public TRowPrinter {
public:
    using TRowPrinter::TRowPrinter;

    void Row(const QVariantList& values) override
    {
        QStringList cells;
        // A line a row, whatever the texts hold.
        for (int i = 0; i < values.size(); ++i)
            cells.append(PrintedText(values[i], FFields[i].Type)
                             .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                             .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
                             .replace(QLatin1Char('\t'), QStringLiteral("\\t")));
        ++FCount;
        // Widths come from the rows of the first block; later rows that are
        // longer push their own line out, but the output never waits for the end.
        FBlock.append(cells);
        // A full block is written out at once, so at most KBlock rows wait in memory.
        if (FBlock.size() == KBlock)
            Flush();
    }

    void End() override
    {
        Flush();
        if (!FHeaderDone)
            WriteHeader();
        // The footer counts every row, not just the last block: "(1 row)", otherwise "(N rows)",
        // including "(0 rows)".
        FOut << (FCount == 1 ? QStringLiteral("(1 row)\n") : QStringLiteral("(%1 rows)\n").arg(FCount));
    }

private:
    static constexpr int KBlock = 1000;

    // Each width starts at the field name's length and grows to the longest cell in the block. A
    // field "id" with cells "7" and "12345" gets width 5 and a rule of five dashes. The "-+-"
    // joiner lines up with the " | " between cells.
    void WriteHeader()
    {
        FWidths.clear();
        for (const TPrintedField& field : FFields)
            FWidths.append(int(field.Name.size()));
        for (const QStringList& cells : FBlock)
            for (int i = 0; i < cells.size(); ++i)
                FWidths[i] = std::max(FWidths[i], int(cells[i].size()));
        QStringList names, rules;
        for (int i = 0; i < FFields.size(); ++i) {
            names.append(FFields[i].Name.leftJustified(FWidths[i]));
            rules.append(QString(FWidths[i], QLatin1Char('-')));
        }
        FOut << Line(names) << rules.join(QStringLiteral("-+-")) << '\n';
        FHeaderDone = true;
    }

    void Flush()
    {
        if (!FHeaderDone)
            WriteHeader();
        for (const QStringList& cells : FBlock) {
            QStringList line;
            for (int i = 0; i < cells.size(); ++i)
                line.append(IsNumberField(FFields[i].Type) ? cells[i].rightJustified(FWidths[i])
                                                           : cells[i].leftJustified(FWidths[i]));
            FOut << Line(line);
        }
        FBlock.clear();
        FOut.flush();
    }

    // Trailing spaces are trimmed, so the padding of a left-justified last column does not end the
    // line.
    static QString Line(const QStringList& cells)
    {
        QString line = cells.join(QStringLiteral(" | "));
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        return line + QLatin1Char('\n');
    }

    QList<QStringList> FBlock;
    QList<int> FWidths;
    bool FHeaderDone = false;
    qint64 FCount = 0;
};

// A header line of the names, then a line a row: the values between
// separators, each written by the format's own rule, NULL as its own text.
class TDelimitedPrinter : public TRowPrinter {
public:
    using TEscape = QString (*)(QString);
    TDelimitedPrinter(QTextStream& out, QChar separator, TEscape escape, QString nullText)
        : TRowPrinter(out), FSeparator(separator), FEscape(escape), FNullText(std::move(nullText)) {}

    // The names are escaped by the same rule as the values.
    void Begin(const QList<TPrintedField>& fields) override
    {
        TRowPrinter::Begin(fields);
        QStringList names;
        for (const TPrintedField& field : fields)
            names.append(FEscape(field.Name));
        FOut << names.join(FSeparator) << '\n';
    }

    void Row(const QVariantList& values) override
    {
        QStringList cells;
        for (int i = 0; i < values.size(); ++i)
            cells.append(values[i].isNull() ? FNullText : FEscape(PrintedText(values[i], FFields[i].Type)));
        FOut << cells.join(FSeparator) << '\n';
    }

private:
    QChar FSeparator;
    TEscape FEscape;
    QString FNullText;
};

// Comma-separated as RFC 4180 quotes it; NULL is an empty field and an empty
// text a quoted one, so that the two stay apart.
QString CsvQuoted(QString text)
{
    // Quoting happens when the text is empty or holds a quote, comma, CR or LF. Inner quotes are
    // doubled: a"b becomes "a""b".
    static const QRegularExpression special(QStringLiteral("[\",\\r\\n]"));
    if (!text.isEmpty() && !text.contains(special))
        return text;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Tab-separated as PostgreSQL's text format writes it: backslash, tab,
// line feed and carriage return escaped, NULL as \N.
QString TsvEscaped(QString text)
{
    // Backslashes are escaped first so the backslashes added for tab, LF and CR are not doubled. A
    // tab becomes \t, not \\t.
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}

// One object a row, keyed by the field names; a name that repeats (two
// tables' "id") is told apart as "id_2".
class TJsonPrinter : public TRowPrinter {
public:
    TJsonPrinter(QTextStream& out, bool lines) : TRowPrinter(out), FLines(lines) {}

    void Begin(const QList<TPrintedField>& fields) override
    {
        TRowPrinter::Begin(fields);
        // Names are compared case-insensitively, and numbering goes on until the lowered key is
        // free. "ID", "id", "Id" become "ID", "id_2", "Id_3", because "Id_2" collides with "id_2".
        // Keys are prebuilt with their quotes and colon.
        std::set<QString> taken;
        for (const TPrintedField& field : fields) {
            QString key = field.Name;
            for (int n = 2; !taken.insert(key.toLower()).second; ++n)
                key = field.Name + QLatin1Char('_') + QString::number(n);
            FKeys.append(JsonString(key) + QLatin1Char(':'));
        }
        if (!FLines)
            FOut << '[';
    }

    void Row(const QVariantList& values) override
    {
        QString object = QStringLiteral("{");
        for (int i = 0; i < values.size(); ++i) {
            if (i > 0)
                object += QLatin1Char(',');
            object += FKeys[i] + JsonValue(values[i], FFields[i].Type);
        }
        object += QLatin1Char('}');
        if (FLines)
            FOut << object << '\n';
        else
            FOut << (FRows++ > 0 ? ",\n" : "\n") << object;
    }

    void End() override
    {
        if (!FLines)
            FOut << (FRows > 0 ? "\n]\n" : "]\n");
    }

private:
    bool FLines;
    QStringList FKeys;
    qint64 FRows = 0;
};

// The order of this list is the order FormatNames reports.
struct TFormat {
    const char* Name;
    std::function<std::unique_ptr<TRowPrinter>(QTextStream&)> Make;
};

const std::vector<TFormat>& Formats()
{
    static const std::vector<TFormat> formats{
        {"table", [](QTextStream& out) { return std::make_unique<TTablePrinter>(out); }},
        {"csv", [](QTextStream& out) { return std::make_unique<TDelimitedPrinter>(out, QLatin1Char(','), CsvQuoted, QString()); }},
        {"tsv",
         [](QTextStream& out) {
             return std::make_unique<TDelimitedPrinter>(out, QLatin1Char('\t'), TsvEscaped, QStringLiteral("\\N"));
         }},
        {"json", [](QTextStream& out) { return std::make_unique<TJsonPrinter>(out, false); }},
        {"jsonl", [](QTextStream& out) { return std::make_unique<TJsonPrinter>(out, true); }},
    };
    return formats;
}

}  // namespace

// A null gives an empty text, and a boolean gives true or false by nonzero. A double uses the
// shortest text that reads back the same, so 0.1 gives "0.1". Bytes become \x plus lowercase hex,
// so 0x01 0xAB gives \x01ab. Everything else uses the field's own value text.
QString PrintedText(const QVariant& value, TFieldType type)
{
    if (value.isNull())
        return QString();
    if (type == ftBoolean)
        return value.toLongLong() != 0 ? QStringLiteral("true") : QStringLiteral("false");
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("\\x") + QString::fromLatin1(value.toByteArray().toHex());
    return TUniField::ValueText(value, type);
}

QStringList TRowPrinter::FormatNames()
{
    QStringList names;
    for (const TFormat& format : Formats())
        names.append(QString::fromLatin1(format.Name));
    return names;
}

// Names match case-insensitively, so "CSV" works. An unknown name gives nullptr for the caller to
// report.
std::unique_ptr<TRowPrinter> TRowPrinter::Create(const QString& format, QTextStream& out)
{
    for (const TFormat& f : Formats())
        if (format.compare(QLatin1String(f.Name), Qt::CaseInsensitive) == 0)
            return f.Make(out);
    return nullptr;
}
