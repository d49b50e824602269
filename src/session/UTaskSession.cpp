// SPDX-License-Identifier: MIT
#include "UTaskSession.h"

void TTaskSession::ApplyFileSetting(const TSessionFileSetting& setting)
{
    // Fields are assigned one by one; an empty Section in the setting makes EffectiveSection fall
    // back to "Convert".
    FRecentList.SetListName(setting.RecentListName);
    FFilter = setting.Filter;
    FDefaultExt = setting.DefaultExt;
    FSection = setting.Section;
}

QString TTaskSession::EffectiveSection() const
{
    return FSection.isEmpty() ? QStringLiteral("Convert") : FSection;
}
