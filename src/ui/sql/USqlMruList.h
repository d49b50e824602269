// SPDX-License-Identifier: MIT
#pragma once
// The SQL files the user opened or saved last, newest first (at most 10), on
// the registry key "Software\Corvella\Ambertide\SqlFileList".

#include "URecentFileList.h"

class TSqlMruList {
public:
    static constexpr const char* ListName = "SqlFileList";

    void Add(const QString& fileName) { FList.Add(fileName); }
    QStringList Items() const { return FList.Items(); }

private:
    TRecentFileList FList{QLatin1String(ListName)};
};
