// SPDX-License-Identifier: MIT
#pragma once
// What the JSON source page reads of a file: the children of a tree node and
// the preview of a data item, each time with the reader set up anew and
// closed afterwards (parsed files stay in the reader's node cache).

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TJsonReader;

// The first rows of a data item as the reader delivers them.
struct TJsonPreview {
    QString ValueNodeText;
    // -1 while the records of a JSON-lines file are not counted yet: the
    // preview does not wait for a pass over the file.
    int RowCount = 0;
    // Blank names when the reader has none.
    QStringList ColumnNames;
    QList<QStringList> Rows;
};

class TJsonNodeBrowser {
public:
    static constexpr int PreviewRows = 10;

    TJsonNodeBrowser();
    ~TJsonNodeBrowser();

    // A child of a node: a member name, or "{}" for an element of an array
    // of objects; whether it has children of its own.
    struct TChild {
        QString Name;
        bool HasChildren = false;
    };
    QList<TChild> Children(const QString& fileName, const QString& nodePath);
    TJsonPreview Preview(const QString& fileName, const QString& dataItem, int sublevel, int maxRows = PreviewRows);
    // The folder's "FileName As Column" choice: the preview ends with that column, as the run does.
    void SetFileNameColumn(bool asColumn, bool withoutExt);

    // The text of the root node: "[]" for a top-level array or a file of many objects, else "{}".
    static QString RootNodeText(const QString& fileName);
    // The text view's content: the file's first lines (and its last ones),
    // read from its head and its end, without a pass over the file.
    static QString PreviewText(const QString& fileName);

private:
    void OpenReader(const QString& fileName, const QString& dataItem, int sublevel);

    std::unique_ptr<TJsonReader> FReader;
    bool FFileNameAsColumn = false;
    bool FFileNameWithoutExt = false;
};
