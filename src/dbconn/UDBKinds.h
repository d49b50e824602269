// SPDX-License-Identifier: MIT
#pragma once
// The kinds of database a user can log on to, in the order they are offered,
// each with the caption the logon window shows for it ("Access File",
// "PostgreSQL"). A kind registers itself with its classes.

#include <QList>
#include <QString>

struct TDBKind {
    QString Type;  // the normalised type ("Access", "Postgres")
    QString Caption;
};

// A second registration of a type keeps the first.
void RegisterDBKind(const QString& type, const QString& caption);
const QList<TDBKind>& DBKinds();
