// SPDX-License-Identifier: MIT
#pragma once
// The paths of the source page's node tree. A path joins member names with
// "|" and the position of an array element with "^": the member "name" of
// the first element of the array "items" under the root object is
// "{}|items^0|name". The tree's root carries "{}" or "[]", an element of an
// array of objects carries "{}".

#include <QList>
#include <QString>

// One tree node on the way from the root: its text and its position among its siblings.
struct TJsonNodeLink {
    QString Text;
    int Position = 0;
};

// One step of a path after the root: the child named Name (the node itself
// when Name is empty), then its element at Index when Index >= 0.
struct TJsonPathStep {
    QString Name;
    int Index = -1;
    bool operator==(const TJsonPathStep& other) const { return Name == other.Name && Index == other.Index; }
};

class TJsonNodePath {
public:
    static inline const QString ObjectText = QStringLiteral("{}");
    static inline const QString ArrayText = QStringLiteral("[]");

    // The path of the last node of chain (the root first).
    static QString Of(const QList<TJsonNodeLink>& chain);
    // The steps that lead from the root to the node of path; the root markers
    // are skipped, except that an index on the root ("[]^3", the fourth
    // object of a JSON-lines file) becomes a step into the root's own elements.
    static QList<TJsonPathStep> Steps(const QString& path);

    static QString MissingNodeMessage(const QString& name);
    static QString ChildCountMessage(const QString& name, int childCount, int index);
};
