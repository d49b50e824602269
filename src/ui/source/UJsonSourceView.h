// SPDX-License-Identifier: MIT
#pragma once
// TJsonSourceView runs the JSON source page: it loads a file into the node
// tree (children are read when a node is first expanded), keeps the path of
// the selected node as the data item, and previews the rows that data item
// gives at the chosen depth. The reading itself is TJsonNodeBrowser's.

#include "UDataConvertView.h"
#include "UJsonNodeBrowser.h"

#include <memory>

class QTimer;
class QTreeWidgetItem;
class TJsonRecordCounter;
class TJsonSourceUIPackage;

class TJsonSourceView : public TDataConvertView {
    AMBERTIDE_CLASS(TJsonSourceView)
public:
    explicit TJsonSourceView(TJsonSourceUIPackage& controls);
    ~TJsonSourceView() override;

    // Sets the file box and loads the file; a missing file is said so. An
    // empty name clears the page.
    void LoadJsonFile(const QString& fileName);
    void SetFileNameColumn(bool asColumn, bool withoutExt) { FBrowser.SetFileNameColumn(asColumn, withoutExt); }
    // Stores the path, then SelectPath.
    void SetDataItem(const QString& path);
    const QString& DataItem() const { return FSelectedPath; }
    // Picks the depth n, or says that there is no such choice and keeps the
    // current one; either way the preview is refreshed.
    void SetSublevelValue(int n);
    int SublevelValue() const;
    QString FileName() const;
    bool IsViewValid() override;

    // Reads the node's children once; a node without any shows no expander.
    void ExpandNode(QTreeWidgetItem* node);
    QString NodePath(const QTreeWidgetItem* node) const;
    // Opens the tree along path and selects its node; a missing member or
    // element is said so and the walk stops there.
    void SelectPath(const QString& path);
    void RefreshPreview();

private:
    void LoadFile(const QString& fileName);
    void ClearFile();
    // Expands the node from the program, without the user's select-on-expand.
    void OpenNode(QTreeWidgetItem* node);
    void ShowDefaultExpansion(QTreeWidgetItem* root);
    void Select(QTreeWidgetItem* node);
    void ShowMessage(const QString& text) const;
    void OnFileBoxChanged();
    void OnNodeSelected();
    void OnSublevelChanged(QObject* sender);
    void OnShowAsChanged();
    // The file's text in the text view, once it shows.
    void ShowFileContent();
    // The records label of a preview whose records are not counted yet: the
    // count goes on on its own thread, the label shows how far it is.
    void CountRecords();
    void ShowCountProgress();

    // The count of the loaded file's records (a JSON-lines file's, counted once).
    std::unique_ptr<TJsonRecordCounter> FCounter;
    std::unique_ptr<QTimer> FCountTimer;
    bool FRowsPending = false;  // the records label waits for FCounter

    TJsonSourceUIPackage& FControls;
    TJsonNodeBrowser FBrowser;
    QString FLoadedFile;
    QString FContentShown;  // the file whose text the text view holds
    QString FSelectedPath;
    bool FOpeningByCode = false;
};
