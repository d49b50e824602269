// SPDX-License-Identifier: MIT
#include "UDBWriter.h"

#include "USqlCreator.h"
#include "UTableStruct.h"

TDBWriter::TDBWriter() : FSqlCreator(std::make_unique<TSqlCreator>()) {}
TDBWriter::~TDBWriter() = default;

void TDBWriter::SetTableStruct(TDBTableStruct* tableStruct)
{
    FTableStruct = tableStruct;
    // The SQL creator shares the structure pointer, so its statements follow the structure set
    // here.
    FSqlCreator->SetTableStruct(tableStruct);
}

const TStringList& TDBWriter::GetFieldNames()
{
    // The static empty list keeps the returned reference valid without a structure; ColumnCount is
    // then 0.
    static const TStringList none;
    return FTableStruct ? FTableStruct->FieldNames : none;
}

bool TDBWriter::NeedReadSourceSample()
{
    return FTableStruct && FTableStruct->HasAutoDetectDateFormat();
}

void TDBWriter::ReadSourceSample(const QList<QStringList>& rows)
{
    // A structure must be set; NeedReadSourceSample is false without one.
    FTableStruct->ReadSourceSample(rows);
}

TLoadType TDBWriter::LoadType() const
{
    return FTableStruct ? FTableStruct->LoadType : TLoadType::Append;
}
