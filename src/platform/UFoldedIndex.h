// SPDX-License-Identifier: MIT
#pragma once
// TFoldedIndex: the first position of each text, letter case ignored exactly
// as QString::compare with Qt::CaseInsensitive ignores it (code point by code
// point, simple case folding), so a look-up agrees with a scan that compares.

#include <QHash>
#include <QString>
#include <QStringView>

class TFoldedIndex {
public:
    static QString Key(QStringView text);

    // -1 when no text of that key was added.
    int Find(QStringView text) const;
    // Keeps the first position added for a key.
    void Add(QStringView text, int position);
    void Reserve(qsizetype size) { FFirst.reserve(size); }

private:
    QHash<QString, int> FFirst;
};
