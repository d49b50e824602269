// SPDX-License-Identifier: MIT
#pragma once
// TBoundRow: the parameter values of one row, held so that another thread can
// bind them without touching a string of the thread that made them: texts
// are copied as UTF-8 (the file's encoding) into one buffer of the row, or
// pointed at where their maker keeps them until the row is stored; numbers
// and booleans are kept as they are. A row is reused: Clear keeps
// its buffers, so a row in steady use allocates nothing.

#include "UUniParam.h"
#include "UUtf8Text.h"

#include <QStringEncoder>
#include <string>
#include <vector>

class TBoundRow {
public:
    // Kept small: a queue holds thousands of rows, written on one thread and
    // read on another.
    struct TValue {
        enum TKind : uint8_t { Null, Text, Int, LongLong, Double, Bool, Other };
        TKind Kind = Null;
        bool Refers = false;  // Text: the bytes are where their maker keeps them (Lasting), no NUL after
        bool NoNul = false;   // Text: known to hold no NUL byte (its reader looked at every byte)
        union {
            qint64 Integer;  // Int, LongLong, Bool (0 or 1)
            double Real;     // Double
            size_t OtherIndex = 0;  // Other: the value in the row's list of other values
            size_t Offset;          // Text: the UTF-8 bytes in the row's buffer, followed by a NUL
            const char* Lasting;    // Text that Refers
        };
        size_t Size = 0;
        qsizetype Utf16Size = 0;  // Text: the length in UTF-16 units, as QString counts it
    };

    // Count values, all NULL.
    void Clear(int count);
    // Value index from the parameter.
    void Set(int index, const TUniParam& param);
    void SetNull(int index) { FValues[size_t(index)].Kind = TValue::Null; }
    void SetText(int index, const QString& text);
    // A text already in UTF-8, copied as it is.
    void SetUtf8(int index, const TUtf8Text& text);
    // A UTF-8 text by its bytes, not copied: they must stay as they are
    // until the row is stored.
    void ReferUtf8(int index, const TUtf8Text& text);
    void SetVariant(int index, const QVariant& value);
    // A number or a boolean as SetVariant keeps it, without a QVariant.
    void SetInt(int index, int value) { SetNumber(index, TValue::Int, value); }
    void SetInteger(int index, qint64 value) { SetNumber(index, TValue::LongLong, value); }
    void SetBool(int index, bool value) { SetNumber(index, TValue::Bool, value ? 1 : 0); }
    void SetDouble(int index, double value)
    {
        FValues[size_t(index)].Kind = TValue::Double;
        FValues[size_t(index)].Real = value;
    }

    // Copies every value of from to index onwards, as from holds them.
    void CopyFrom(int index, const TBoundRow& from);

    int Count() const { return int(FValues.size()); }
    const TValue& At(int index) const { return FValues[size_t(index)]; }
    const char* TextOf(const TValue& value) const { return value.Refers ? value.Lasting : FBytes.data() + value.Offset; }
    // Whether a NUL follows the text's bytes.
    static bool Terminated(const TValue& value) { return !value.Refers; }
    // The value as the parameter held it (a text as a QString again), for
    // the conversions that need one.
    QVariant VariantOf(const TValue& value) const;

private:
    void SetNumber(int index, TValue::TKind kind, qint64 value)
    {
        FValues[size_t(index)].Kind = kind;
        FValues[size_t(index)].Integer = value;
    }

    std::vector<TValue> FValues;
    std::string FBytes;
    std::vector<QVariant> FOthers;
    QStringEncoder FEncoder{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};
