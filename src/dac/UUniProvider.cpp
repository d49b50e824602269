// SPDX-License-Identifier: MIT
#include "UUniProvider.h"

#include "UException.h"

TUniStatement::~TUniStatement() = default;

int TUniStatement::UpdateValue(const QVariantList&, int field, const QVariant&)
{
    // Raises for every write, naming the column when field is below ColumnCount, else giving its
    // number.
    throw Exception(QStringLiteral("Field '%1' cannot be modified").arg(field < ColumnCount() ? Column(field, true).Name : QString::number(field)));
}

TUniSession::~TUniSession() = default;

TUniProvider::~TUniProvider() = default;
