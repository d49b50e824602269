// SPDX-License-Identifier: MIT
#include "UItemMapOptions.h"

#include "UDestSetOptions.h"
#include "UException.h"
#include "USourceSetOptions.h"

bool TItemMapOptions::IsEqual(const TDataConvertModel& other) const
{
    // The base has no state of its own, so any two item maps compare equal.
    return true;
}

int TItemMapOptions::GetItemCount() const
{
    // Without a source set there are zero items.
    return FSourceSet ? FSourceSet->GetItemCount() : 0;
}

void TNTo1ItemMapOptions::SelectItem(int index)
{
    if (SourceSet())
        SourceSet()->SelectItem(index);
    // For n items, index 0 is first and index n-1 is last; with a single item both flags are true.
    if (DestSet())
        DestSet()->DestOptions().SetItemFlags(true, index == 0, index == GetItemCount() - 1);
}

bool TNToNItemMapOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const TNToNItemMapOptions*>(&other);
    return o && FItems == o->FItems;
}

int TNToNItemMapOptions::GetItemCount() const
{
    int count = 0;
    // Unselected pairs are skipped, so run indexes count only the selected items.
    for (const TItemMapItem& item : FItems)
        count += item.Selected ? 1 : 0;
    return count;
}

int TNToNItemMapOptions::GetOriginIndex(int n) const
{
    int seen = -1;
    for (int i = 0; i < static_cast<int>(FItems.size()); ++i)
        if (FItems[i].Selected && ++seen == n)
            return i;
    throw Exception(QStringLiteral("TNToNItemMapOptions.GetOriginIndex(%1)").arg(n));
}

void TNToNItemMapOptions::SelectItem(int index)
{
    // Maps the run index to the position in Items before the source set selects that item; the
    // destination set is not told.
    const int origin = GetOriginIndex(index);
    if (SourceSet())
        SourceSet()->SelectItem(origin);
}
