// SPDX-License-Identifier: MIT
#pragma once
// What every record of a source holds in one column, and the column type that
// keeps each of those values exactly as written. Filled value by value by the
// pass over the whole source; nothing of the values is kept but what the
// decision needs (counts, lengths, digits, one date format).

#include "UFieldType.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TDateFormatParser;

// The JSON kinds the decision tells apart.
enum class TColumnValueKind { Null, Boolean, Number, String, Nested };

// The type a column needs: a field kind and, for a decimal, its digits.
struct TProposedColumnType {
    TFieldType Kind = ftString;
    int Precision = 0;  // ftFMTBcd only: digits in all
    int Scale = 0;      // ftFMTBcd only: digits after the point

    // The kind as GetFieldTypeNames writes it: "ftInteger", "ftFMTBcd(20,2)".
    QString KindText() const;
    bool operator==(const TProposedColumnType&) const = default;
};

class TColumnProfile {
public:
    // parser (not owned) recognises the dates among the strings; null: none are.
    explicit TColumnProfile(TDateFormatParser* parser = nullptr) : FParser(parser) {}

    void Add(TColumnValueKind kind, QStringView text);
    // The same for a value as its UTF-8 bytes, utf16Size the length of its text.
    void AddUtf8(TColumnValueKind kind, std::string_view text, qsizetype utf16Size);

    // Integers: Integer (32 bits) or Largeint (64 bits), more digits Decimal;
    // fractions: Float, or Decimal when a double would change a value;
    // strings: DateTime when every non-empty one is a recognised date and not
    // all of them are digits alone (codes and ids), else text; true/false:
    // Boolean; a mix of kinds: text as written. Text is String up to 255
    // characters, Memo beyond; nested JSON alone (objects and arrays, maybe
    // null) is Json, mixed with other kinds Memo.
    TProposedColumnType Propose() const;
    // The dates of a date column come in more than one form: each must be
    // recognised on its own when the rows are stored.
    bool MixedDateForms() const { return FMixedDateForms; }

    int ValueCount() const { return FValues; }
    // Grows whenever a value changes something Propose or MixedDateForms
    // reads: a check after each value costs one comparison, and the
    // proposal is worked out again only when it may differ.
    quint32 Changes() const { return FChanges; }

private:
    void AddNumber(std::string_view text);
    void AddString(std::string_view text);
    TProposedColumnType ProposeNumber() const;
    TProposedColumnType ProposeText() const;

    // Sets flag to value, counting a change.
    void Set(bool& flag, bool value);
    // Raises max to value, counting a change.
    template <typename T> void Raise(T& max, T value);

    TDateFormatParser* FParser;
    quint32 FChanges = 0;
    int FValues = 0;  // not null
    int FBooleans = 0;
    int FNumbers = 0;
    int FStrings = 0;
    int FNested = 0;
    qsizetype FMaxLength = 0;  // of any value's cell text

    // Numbers, digits counted without sign and leading zeros.
    bool FOnlyIntegers = true;
    bool FFits32 = true;
    bool FFits64 = true;
    bool FExponent = false;      // some value has one: no exact decimal digits to keep
    int FMaxWholeDigits = 0;     // before the point
    int FMaxFractionDigits = 0;  // after the point
    int FMaxSignificant = 0;     // a double keeps 15

    // Strings: still all dates; the first one's format, whether others differ,
    // whether any is more than digits.
    bool FAllDates = true;
    bool FWordyDate = false;
    bool FMixedDateForms = false;
    QString FDateFormat;
    // Where a date's numbers stand in the values of one shape, so that each
    // value's calendar can be checked from its bytes.
    struct TDateField {
        quint8 Start;
        quint8 Length;
        char Role;  // y year, m month, d day, H hour, M minute, S second
    };
    struct TShapeForm {
        QString Format;  // "" for a shape that is no date
        // False when the format's numbers could not be placed: each value of
        // the shape is then detected on its own.
        bool Placed = false;
        std::vector<TDateField> Fields;
    };
    // Places form's numbers in text, a value of its shape.
    static void PlaceFields(TShapeForm& form, std::string_view text);
    // Whether text (of form's shape) is a date the format reads.
    bool IsDateOfForm(std::string_view text, const TShapeForm& form) const;

    // Digits as '9' (in UTF-8): the same shape, the same format (decided
    // once per shape, not per value).
    std::unordered_map<std::string, TShapeForm> FFormOfShape;
    std::string FShape;                       // the last value's shape
    const TShapeForm* FLastForm = nullptr;    // its form
};

// The type names a user types in SQL for a proposed column type: Long,
// BigInt, Double, Decimal(p,s), DateTime, YesNo, Text(n), Memo; "" for
// anything else, which keeps the database's own text.
QString UserTypeName(const QString& accessTypeText);
