// SPDX-License-Identifier: MIT
#pragma once
// TSourceSetChoiceOptions: the list of items of a source set (the files of a
// folder, for instance), and how each item is handed to the source options.

#include "UDataConvertModel.h"

class TSourceOptions;

// The file mask of a set: "Filter", or when it is empty the legacy "Ext" of
// older versions: a value other than "all" gives "*." + the value, anything
// else (no value, "all") gives "*.*".
QString ReadFilterOrLegacyExt(const TMyIniFile& ini, const QString& section);
QString FilterOfLegacyExt(const QString& ext);

class TSourceSetChoiceOptions : public TDataConvertModel {
    AMBERTIDE_CLASS(TSourceSetChoiceOptions)
public:
    // An item's path as its name in the list and back.
    virtual QString RelativeName(const QString& path) const { return path; }
    virtual QString FullPath(const QString& itemName) const { return itemName; }
    // The first item as SetSourceName takes it (a full path for
    // files); "" when there is no item.
    virtual QString FirstItemName() const = 0;
    virtual int ItemCount() const = 0;
    // Points the source options at item i.
    virtual void ConfigureItem(TSourceOptions& options, int index) = 0;
    // -1 when absent.
    virtual int IndexOfItemName(const QString& name) const = 0;
    virtual QStringList ItemNames() const = 0;
    virtual QString ItemName(int index) const = 0;
    virtual QString DisplayItemName(const QString& name) const { return name; }
    // The set's own name (a folder's), for a table all its items go to; "" for none.
    virtual QString SetName() const { return QString(); }
    // After a run, on the items converted successfully.
    virtual void AfterRun(const QStringList& processedItems) {}
};
