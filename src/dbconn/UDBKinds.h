// SPDX-License-Identifier: MIT
#pragma once
// The kinds of database a user can log on to, in the order they are offered,
// each with the caption the logon window shows for it ("Access File",
// "PostgreSQL") and the command-line parameters of its logon. A kind
// registers itself with its classes.

#include "UCmdLineParam.h"

#include <QList>
#include <QString>

struct TDBKind {
    QString Type;  // the normalised type ("Access", "Postgres")
    QString Caption;
    TCmdLineParamGroup LogonParams;  // any one of them given makes this kind the target
};

// A second registration of a type keeps the first.
void RegisterDBKind(const QString& type, const QString& caption, const TCmdLineParamGroup& logonParams = {});
const QList<TDBKind>& DBKinds();
