// SPDX-License-Identifier: MIT
#include "UFoldedIndex.h"

#include <QChar>

QString TFoldedIndex::Key(QStringView text)
{
    // Each code unit yields one unit and a surrogate pair yields a pair, so the key has exactly
    // the text's length and is filled completely.
    QString key(text.size(), Qt::Uninitialized);
    QChar* out = key.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A surrogate without its partner falls to the branch below and is folded as a single
        // unit.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i + 1]));
            // Simple folding keeps a code point outside the basic plane there.
            *out++ = QChar(QChar::highSurrogate(folded));
            *out++ = QChar(QChar::lowSurrogate(folded));
            ++i;
        } else {
            *out++ = c.toCaseFolded();
        }
    }
    return key;
}

int TFoldedIndex::Find(QStringView text) const
{
    const auto it = FFirst.constFind(Key(text));
    return it == FFirst.cend() ? -1 : *it;
}

void TFoldedIndex::Add(QStringView text, int position)
{
    QString key = Key(text);
    // A later text with the same key is ignored: after Add("Name", 2) and Add("NAME", 5),
    // Find("name") gives 2.
    if (!FFirst.contains(key))
        FFirst.insert(std::move(key), position);
}
