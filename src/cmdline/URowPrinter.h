// SPDX-License-Identifier: MIT
#pragma once
// The rows of a query as query= prints them on standard output, one printer
// a format: "table" (aligned columns, for a terminal), "csv", "tsv", "json"
// (one array of objects) and "jsonl" (an object a line). A printer is made by
// its format's name.

#include "UFieldType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QTextStream;

struct TPrintedField {
    QString Name;
    TFieldType Type = ftUnknown;
};

class TRowPrinter {
public:
    explicit TRowPrinter(QTextStream& out) : FOut(out) {}
    virtual ~TRowPrinter() = default;

    virtual void Begin(const QList<TPrintedField>& fields) { FFields = fields; }
    // One row: a value a field, an invalid QVariant for NULL.
    virtual void Row(const QVariantList& values) = 0;
    virtual void End() {}

    // The format names, in the order help shows them.
    static QStringList FormatNames();
    // Null for a name that is no format.
    static std::unique_ptr<TRowPrinter> Create(const QString& format, QTextStream& out);

protected:
    QTextStream& FOut;
    QList<TPrintedField> FFields;
};

// A value as the text formats print it: "" for NULL, true/false, numbers in
// their shortest exact form, dates as the database wrote them.
QString PrintedText(const QVariant& value, TFieldType type);
