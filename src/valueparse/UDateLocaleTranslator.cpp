// SPDX-License-Identifier: MIT
#include "UDateLocaleTranslator.h"

#include "UUserLocale.h"
#include "UValueText.h"

namespace {

// An empty local name would "occur" in every text; such names are ignored.
bool ContainsName(const QString& value, const QString& name)
{
    return !name.isEmpty() && value.contains(name);
}

}  // namespace

// The locale's AM/PM designators and short month names are copied once, here. Later calls use
// these copies.
TDateLocaleTranslator::TDateLocaleTranslator()
{
    const TUserLocaleData& locale = TUserLocale::Current();
    FLocalAmPm = {locale.TimeAMString, locale.TimePMString};
    FLocalMonths = locale.ShortMonthNames;
    // This pads the list to twelve names, so TranslateMonths can index 0 to 11 even when the
    // locale supplies fewer. The padded empty names are never matched or replaced.
    while (FLocalMonths.size() < 12)
        FLocalMonths.append(QString());
}

const QStringList& TDateLocaleTranslator::EnglishMonths()
{
    static const QStringList months = {
        QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
        QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
        QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    return months;
}

bool TDateLocaleTranslator::ContainsLocalAmPm(const QString& value) const
{
    // FLocalAmPm always holds exactly two entries, because the constructor builds it from the AM
    // and PM strings.
    return ContainsName(value, FLocalAmPm[0]) || ContainsName(value, FLocalAmPm[1]);
}

QString TDateLocaleTranslator::TranslateAmPm(const QString& value) const
{
    QString result = value;
    // An empty designator is skipped, so a locale without one leaves the text as it is.
    if (!FLocalAmPm[0].isEmpty())
        result = ValueText::ReplaceFirst(result, FLocalAmPm[0], QStringLiteral("AM"));
    if (!FLocalAmPm[1].isEmpty())
        result = ValueText::ReplaceFirst(result, FLocalAmPm[1], QStringLiteral("PM"));
    return result;
}

bool TDateLocaleTranslator::ContainsLocalMonth(const QString& value) const
{
    // Padded empty names never count, so this is true only when a real local abbreviation occurs.
    for (const QString& month : FLocalMonths)
        if (ContainsName(value, month))
            return true;
    return false;
}

QString TDateLocaleTranslator::TranslateMonths(const QString& value) const
{
    QString result = value;
    const QStringList& english = EnglishMonths();
    // Months are replaced in order from January. An English abbreviation put in earlier can
    // therefore be matched again by a later month's local name.
    for (int m = 0; m < 12; ++m)
        if (!FLocalMonths[m].isEmpty())
            result = ValueText::ReplaceFirst(result, FLocalMonths[m], english[m]);
    return result;
}
