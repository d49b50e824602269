// SPDX-License-Identifier: MIT
#include "UJsonNodeBrowser.h"

#include "UFileLineCountCache.h"
#include "UJsonReader.h"
#include "UJsonSourceOptions.h"
#include "UTextFileUtil.h"

TJsonNodeBrowser::TJsonNodeBrowser() : FReader(std::make_unique<TJsonReader>()) {}
TJsonNodeBrowser::~TJsonNodeBrowser() = default;

void TJsonNodeBrowser::OpenReader(const QString& fileName, const QString& dataItem, int sublevel)
{
    FReader->Close();
    FReader->SetFileNameAsColumn(FFileNameAsColumn);
    FReader->SetFileNameWithoutExt(FFileNameWithoutExt);
    FReader->OpenFile(fileName);
    FReader->SetDataItem(dataItem);
    FReader->SetSublevel(sublevel);
    FReader->Open();
}

QStringList TJsonNodeBrowser::ChildNames(const QString& fileName, const QString& nodePath)
{
    OpenReader(fileName, nodePath, FReader->Sublevel());
    const QStringList names = FReader->TopItemNames();
    FReader->Close();
    return names;
}

TJsonPreview TJsonNodeBrowser::Preview(const QString& fileName, const QString& dataItem, int sublevel, int maxRows)
{
    OpenReader(fileName, dataItem, sublevel);
    TJsonPreview preview;
    preview.ValueNodeText = FReader->ValueNodeText();
    preview.RowCount = FReader->RowCount();
    const int columns = FReader->ColumnCount();
    for (int c = 0; c < columns; ++c)
        preview.ColumnNames.append(FReader->HasColumnNames() ? FReader->ColumnName(c) : QString());
    preview.Rows = ReadFirstRows(*FReader, maxRows);
    FReader->Close();
    return preview;
}

void TJsonNodeBrowser::SetFileNameColumn(bool asColumn, bool withoutExt)
{
    FFileNameAsColumn = asColumn;
    FFileNameWithoutExt = withoutExt;
}

QString TJsonNodeBrowser::RootNodeText(const QString& fileName)
{
    return TJsonSourceOptions::RootNodeText(fileName);
}

QString TJsonNodeBrowser::PreviewText(const QString& fileName)
{
    return FilePreviewText(fileName, TFileLineCountCache::GetLineCount(fileName));
}
