// SPDX-License-Identifier: MIT
#include "UDBKinds.h"

namespace {

QList<TDBKind>& Kinds()
{
    // Created on first call, so it exists whenever a registration runs.
    static QList<TDBKind> kinds;
    return kinds;
}

}  // namespace

void RegisterDBKind(const QString& type, const QString& caption, const TCmdLineParamGroup& logonParams)
{
    // Types are compared exactly, in letter case. Registration order is the order offered.
    for (const TDBKind& kind : Kinds())
        if (kind.Type == type)
            return;
    Kinds().append({type, caption, logonParams});
}

const QList<TDBKind>& DBKinds()
{
    return Kinds();
}
