// SPDX-License-Identifier: MIT
#pragma once
// TAccessDateFormatParser: the date rewrite for Access. Formats that Access
// does not read as they are get rewritten into yyyy-mm-dd forms; then every
// value is cleaned of what Access cannot read (local month names and AM/PM
// designators, ISODate wrappers, zone offsets, fractions of seconds,
// weekday names, the "T" between date and time). Times are never shifted: a
// zone part is cut off and the clock time stays as written.

#include "UDateFormatParser.h"

class TAccessDateFormatParser : public TDateFormatParser {
    AMBERTIDE_CLASS(TAccessDateFormatParser)

public:
    TAccessDateFormatParser();

    // "hh24" becomes "hh", then every "f" becomes "n".
    QString TranslateFormat(const QString& format) const override;
    bool KeepsIsoText(const QString& format) const override;
    // A closing Z is cut off and the first T becomes a blank, as CleanValue does.
    bool CleanKeptText(std::string_view& text, std::string& buffer) const override;

protected:
    void FillConvertFormats(QStringList& formats) const override;
    void ConvertValue() override;
    void CleanValue() override;

private:
    // What CleanValue looks for in a format, worked out once per format: a
    // run cleans every value of a column with the same one.
    struct TFormatTraits {
        QString Format;
        bool Valid = false;
        bool MonthWord = false;  // "MON", any letter case
        bool AmPm = false;
        bool IsoDate = false;
        bool Zone = false;       // "TZR"
        bool Fraction = false;   // "f"
        bool Weekday = false;    // "dy"
        bool WeekdayComma = false;
    };
    const TFormatTraits& Traits();
    static TFormatTraits TraitsOf(const QString& format);
    TFormatTraits FTraits;
};
