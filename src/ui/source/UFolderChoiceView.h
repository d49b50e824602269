// SPDX-License-Identifier: MIT
#pragma once
// TFolderChoiceView runs the folder page: a change of what is scanned resets
// the preview and points at the Preview button; the preview scans with a
// scanner of the view's own, which also decides whether Next may go on.

#include "UDataConvertView.h"
#include "UFolderScanner.h"

class TFolderChoiceUIPackage;

// The texts and checks of the folder page that need no control.
class TFolderChoiceRules {
public:
    static inline const QString HintText = QStringLiteral("Click \"Preview\" button to see the chanage");
    static constexpr int HintMilliseconds = 5000;

    static QString FileCountText(int count) { return QStringLiteral("Files : ") + QString::number(count); }
    static QString FirstFileText(const QString& file) { return QStringLiteral("First File : ") + file; }
    static QString NoFileMessage(const QString& filter);
    // Why the move-to folder cannot take the converted files of dataFolder; empty when it can.
    static QString MoveToFolderProblem(const QString& dataFolder, const QString& moveToFolder);
};

class TFolderChoiceView : public TDataConvertView {
    AMBERTIDE_CLASS(TFolderChoiceView)
public:
    explicit TFolderChoiceView(TFolderChoiceUIPackage& controls);

    // The Preview button.
    void PreviewFolder();
    bool IsViewValid() override;

    QString DataFolder() const;
    QString Filter() const;
    QString MoveToFolder() const;
    // Without events: the move-files box also enables its folder box, the
    // file-name box its extension box.
    void SetMoveFiles(bool value);
    void SetFileNameAsColumn(bool value);
    void SetFilter(const QString& filter);
    void ShowCount(int count, const QString& firstFile);
    const TFolderScanner& Scanner() const { return FScanner; }

private:
    void OnScanInputChanged(QObject* sender);
    void ShowMessage(const QString& text) const;

    TFolderChoiceUIPackage& FControls;
    TFolderScanner FScanner;
};
