// SPDX-License-Identifier: MIT
#include "UJsonNodeBrowser.h"

#include "UJsonReader.h"
#include "UJsonSourceOptions.h"
#include "UTextFileUtil.h"

// The browser owns one reader for its whole life and reuses it for every call.
TJsonNodeBrowser::TJsonNodeBrowser() : FReader(std::make_unique<TJsonReader>()) {}
TJsonNodeBrowser::~TJsonNodeBrowser() = default;

// The reader is closed first, then the file-name column settings are applied before OpenFile, and
// the data item and depth are set before Open, so each call reads with the current settings.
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

// The reader's current depth is kept, so listing children does not reset the depth of the last
// preview. Names and child flags are paired by index; value(i) yields false when the flag list is
// shorter.
QList<TJsonNodeBrowser::TChild> TJsonNodeBrowser::Children(const QString& fileName, const QString& nodePath)
{
    OpenReader(fileName, nodePath, FReader->Sublevel());
    QList<TChild> children;
    const QStringList& names = FReader->TopItemNames();
    for (qsizetype i = 0; i < names.size(); ++i)
        children.append({names[i], FReader->TopItemsWithChildren().value(i)});
    FReader->Close();
    return children;
}

TJsonPreview TJsonNodeBrowser::Preview(const QString& fileName, const QString& dataItem, int sublevel, int maxRows)
{
    OpenReader(fileName, dataItem, sublevel);
    TJsonPreview preview;
    preview.ValueNodeText = FReader->ValueNodeText();
    // For example, a JSON-lines file whose records are not yet counted yields -1 here.
    preview.RowCount = FReader->RowCountUnknown() ? -1 : FReader->RowCount();
    const int columns = FReader->ColumnCount();
    for (int c = 0; c < columns; ++c)
        preview.ColumnNames.append(FReader->HasColumnNames() ? FReader->ColumnName(c) : QString());
    preview.Rows = ReadFirstRows(*FReader, maxRows);
    FReader->Close();
    return preview;
}

// Only stored here; the settings take effect at the next OpenReader.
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
    return FilePreviewText(fileName);
}
