// SPDX-License-Identifier: MIT
#pragma once
// TOpenJsonDlg: the JSON source page of "Import 1 File to 1 Table", and the
// first-file page of "Import N Files to 1 Table". It only lays out the
// controls; TJsonSourceView runs them.

#include "UWizardDlg.h"

class TOpenJsonDlg : public TWizardDlg {
    Q_OBJECT
    AMBERTIDE_CLASS(TOpenJsonDlg)
public:
    static inline const QString FileFilter = QStringLiteral(
        "JSON files (*.json)|*.json|JSON Lines files (*.jsonl)|*.jsonl|Data files (*.dat)|*.dat|"
        "Compressed files (*.gz *.zst *.bz2 *.xz)|*.gz;*.zst;*.bz2;*.xz|All files (*.*)|*.*");

    explicit TOpenJsonDlg(QWidget* parent = nullptr);
};
