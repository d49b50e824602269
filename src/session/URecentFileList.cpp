// SPDX-License-Identifier: MIT
#include "URecentFileList.h"

#include "UAppSettings.h"
#include "UException.h"
#include "URegistry.h"

namespace {
const QString RootKey = QStringLiteral("Software\\Corvella\\Ambertide\\");

// Value names are "Item" plus the 0-based slot, so slot 0 ("Item0") holds the newest name.
QString ItemValueName(int i)
{
    return QStringLiteral("Item%1").arg(i);
}
}  // namespace

QString TRecentFileList::RegistryKeyOf(const QString& listName)
{
    return RootKey + listName;
}

QString TRecentFileList::RegistryKey() const
{
    return RegistryKeyOf(FListName);
}

QStringList TRecentFileList::Items() const
{
    QStringList items;
    // Without a list name, or when the key cannot be opened for reading, the result is an empty
    // list and nothing is created.
    if (FListName.isEmpty())
        return items;
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(RegistryKey()))
        return items;
    // A missing slot is skipped rather than ending the scan. Empty names and repeats are dropped,
    // keeping the newer copy: Item0 "a", no Item1, Item2 "a", Item3 "b" gives ["a", "b"].
    for (int i = 0; i < MaxItems; ++i) {
        if (!reg.ValueExists(ItemValueName(i)))
            continue;
        const QString name = reg.ReadString(ItemValueName(i));
        if (!name.isEmpty() && !items.contains(name))
            items.append(name);
    }
    return items;
}

void TRecentFileList::Write(const QStringList& items) const
{
    TRegistry reg;
    if (!reg.OpenKey(RegistryKey(), true))
        return;
    // The first items.size() slots get the names and every later slot that exists is deleted, so a
    // shorter list leaves no old names behind.
    for (int i = 0; i < MaxItems; ++i) {
        if (i < items.size())
            reg.WriteString(ItemValueName(i), items[i]);
        else if (reg.ValueExists(ItemValueName(i)))
            reg.DeleteValue(ItemValueName(i));
    }
}

void TRecentFileList::Add(const QString& fileName)
{
    if (FListName.isEmpty() || fileName.isEmpty())
        return;
    // Add("a") on ["b", "a", "c"] removes "a", then prepends it, giving ["a", "b", "c"].
    QStringList items = Items();
    items.removeAll(fileName);
    items.prepend(fileName);
    while (items.size() > MaxItems)
        items.removeLast();
    // A write failure goes to SettingsNotSaved with its message instead of leaving Add.
    try {
        Write(items);
    } catch (const EInOutError& e) {
        SettingsNotSaved(e.Message());
    }
}

void TRecentFileList::Remove(const QString& fileName)
{
    if (FListName.isEmpty())
        return;
    QStringList items = Items();
    // Writes only when the name was present; a write failure is not caught here.
    if (items.removeAll(fileName) > 0)
        Write(items);
}
