// SPDX-License-Identifier: MIT
#include "UDestOptions.h"

#include "UException.h"

namespace {
const QString KeyDestFields = QStringLiteral("DestFields");
const QString KeyFields = QStringLiteral("Fields");

// Picks the separator for an entry's parts. '*' is chosen whenever it appears, and ',' is tried
// before '#'. Text with none of them falls back to '*', so each entry stays one part and parsing
// raises.
QChar PartSeparatorOf(const QString& text)
{
    if (text.contains(QLatin1Char('*')))
        return QLatin1Char('*');
    for (QChar c : {QLatin1Char(','), QLatin1Char('#')})
        if (text.contains(c))
            return c;
    return QLatin1Char('*');
}
}  // namespace

// Every entry is written with four '*'-separated parts, and an empty date format still keeps its
// slot. For example, {Id, Integer, "", NULL} becomes "Id*Integer**NULL", which a reload reads
// through the four-part branch.
QString FormatDestFields(const QList<TDestFieldEntry>& entries)
{
    QStringList items;
    for (const TDestFieldEntry& e : entries)
        items.append(QStringList{e.Name, e.DBType, e.DateFormat, e.NullMarker}.join(QLatin1Char('*')));
    return JoinBarList(items);
}

QList<TDestFieldEntry> ParseDestFields(const QString& text)
{
    QList<TDestFieldEntry> entries;
    const QString value = text.trimmed();
    if (value.isEmpty())
        return entries;
    const QChar separator = PartSeparatorOf(value);
    // Each '|' piece is one entry. An empty piece, such as the one after a trailing '|', has a
    // single part and raises.
    for (const QString& item : value.split(QLatin1Char('|'))) {
        const QStringList parts = item.split(separator);
        if (parts.size() < 3)
            throw Exception(QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error."));
        TDestFieldEntry e;
        e.Name = parts[0];
        e.DBType = parts[1];
        // Three parts mean no date format: "a*b*N" gives NullMarker N and an empty DateFormat.
        // Parts beyond the fourth are ignored.
        if (parts.size() == 3) {
            e.NullMarker = parts[2];
        } else {
            e.DateFormat = parts[2];
            e.NullMarker = parts[3];
        }
        entries.append(e);
    }
    return entries;
}

// The base matcher is installed from the start, so DateFormatMatcher() never dereferences null
// before a destination supplies its own.
TDestOptions::TDestOptions() : FDateFormatMatcher(std::make_unique<TDateFormatMatcher>()) {}
TDestOptions::~TDestOptions() = default;

void TDestOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    ini.WriteString(section, KeyDestFields, FormatDestFields(FieldEntries()));
}

void TDestOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    // The value is parsed into a local list before ClearFields runs, so a thrown parse error
    // leaves the map untouched. DBType is dropped, because AddField keeps only the name, date
    // format and NULL marker.
    const QList<TDestFieldEntry> entries =
        ParseDestFields(ReadSessionStringOrLegacy(ini, section, KeyDestFields, KeyFields));
    ClearFields();
    for (const TDestFieldEntry& e : entries)
        AddField(e.Name, e.DateFormat, e.NullMarker);
}

// Names are compared in order through one joined text, and formats and markers through their list
// texts. An object of any other type compares unequal.
bool TDestOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const TDestOptions*>(&other);
    return o && FFieldNames.join(QLatin1String("\r\n")) == o->FFieldNames.join(QLatin1String("\r\n"))
        && FDateFormats.Text() == o->FDateFormats.Text() && FNullMarkers.Text() == o->FNullMarkers.Text();
}

void TDestOptions::PrepareConvert()
{
    // The order is fixed: Refresh runs first, so a derived PrepareWriter sees the refreshed
    // options.
    Refresh();
    PrepareWriter();
}

void TDestOptions::AddField(const QString& name, const QString& dateFormat, const QString& nullMarker, bool marked)
{
    FFieldNames.append(name);
    // Empty values are not stored at all; FieldDateFormat and FieldNullMarker look the field up by
    // name and read back what the list holds.
    if (!dateFormat.isEmpty())
        FDateFormats.SetValue(name, dateFormat);
    if (!nullMarker.isEmpty())
        FNullMarkers.SetValue(name, nullMarker);
    if (marked)
        FMarkedFields.append(name);
}

void TDestOptions::AddFieldChecked(const QString& name, const QString& dateFormat, const QString& nullMarker,
                                   bool marked)
{
    // Keeps the date format only for fields the matcher takes as date fields, so with the base
    // matcher every format is dropped.
    AddField(name, FDateFormatMatcher->IsDateField(name) ? dateFormat : QString(), nullMarker, marked);
}

void TDestOptions::ClearFields()
{
    // All four lists are cleared together so that names, formats, markers and marks stay in step.
    FFieldNames.clear();
    FDateFormats.Clear();
    FNullMarkers.Clear();
    FMarkedFields.clear();
}

QList<TDestFieldEntry> TDestOptions::FieldEntries() const
{
    QList<TDestFieldEntry> entries;
    // The date format and NULL marker are looked up by the field's name, and the type comes from
    // the virtual FieldDBTypeText.
    for (int i = 0; i < FFieldNames.size(); ++i)
        entries.append({FFieldNames[i], FieldDBTypeText(FFieldNames[i]), FieldDateFormat(i), FieldNullMarker(i)});
    return entries;
}

void TDestOptions::SetDateFormatMatcher(std::unique_ptr<TDateFormatMatcher> matcher)
{
    // A null argument restores the base matcher, which keeps the pointer non-null for
    // DateFormatMatcher().
    FDateFormatMatcher = matcher ? std::move(matcher) : std::make_unique<TDateFormatMatcher>();
}

void TDestOptions::SetItemFlags(bool multiItem, bool firstItem, bool lastItem)
{
    FMultiItem = multiItem;
    FFirstItem = firstItem;
    FLastItem = lastItem;
}
