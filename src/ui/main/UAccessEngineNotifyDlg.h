// SPDX-License-Identifier: MIT
#pragma once
// The notice shown when the engine has no driver for a kind of file.

#include <QDialog>

class TAccessEngineNotifyDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAccessEngineNotifyDlg(const QString& fileName, QWidget* parent = nullptr);
    // "Can not open file: " + file + ". No ODBC driver for " + extension + " file.".
    static QString MessageText(const QString& fileName);
};

void ShowEngineNotice(const QString& fileName, QWidget* parent = nullptr);
