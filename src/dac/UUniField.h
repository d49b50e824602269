// SPDX-License-Identifier: MIT
#pragma once
// Result fields of an open data set. A field describes one column and reads
// the value of the data set's current row.

#include "UFieldType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

// What a field reads its value from: the current row of its data set.
class TFieldValueSource {
public:
    // The current row's value of field index (invalid QVariant for NULL).
    virtual QVariant FieldValue(int index) const = 0;

protected:
    ~TFieldValueSource() = default;
};

class TUniField {
public:
    TUniField(const TFieldValueSource* dataSet, int index, QString name, TFieldType type, int size = 0,
              int precision = 0, int scale = 0)
        : FDataSet(dataSet), FIndex(index), FFieldName(std::move(name)), FDataType(type),
          FSize(size), FPrecision(precision), FScale(scale) {}

    const QString& FieldName() const { return FFieldName; }
    // The caption a grid shows; the field name unless set.
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& label) { FDisplayLabel = label; }
    TFieldType DataType() const { return FDataType; }
    int Index() const { return FIndex; }
    int Size() const { return FSize; }          // text length for text fields
    int Precision() const { return FPrecision; }
    int Scale() const { return FScale; }

    // NULL is an invalid QVariant. Integers are qint64, numbers double,
    // texts QString, binary data QByteArray; dates are texts on Access and
    // QDate, QTime or QDateTime on PostgreSQL (a time without zone as UTC,
    // so that it reads as written).
    QVariant Value() const;
    bool IsNull() const { return Value().isNull(); }
    // Empty for NULL; booleans read "True"/"False"; numbers in C-locale form;
    // dates "yyyy-mm-dd hh:nn:ss" (milliseconds and an offset where there are some).
    QString AsString() const { return ValueText(Value(), FDataType); }
    // A value of a field of that type as AsString writes it.
    static QString ValueText(const QVariant& value, TFieldType type);
    qint64 AsLargeInt() const;
    int AsInteger() const { return static_cast<int>(AsLargeInt()); }
    double AsFloat() const;
    bool AsBoolean() const;
    // Invalid for NULL or a text that is not a date.
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

private:
    const TFieldValueSource* FDataSet;  // not owned; the data set owns its fields
    int FIndex;
    QString FFieldName;
    QString FDisplayLabel;
    TFieldType FDataType;
    int FSize;
    int FPrecision;
    int FScale;
};
