// SPDX-License-Identifier: MIT
#pragma once
// "Rename Tab Name": the current name and a box for the new one.

#include <QDialog>

class QLineEdit;

class TTabRenameDlg : public QDialog {
    Q_OBJECT
public:
    TTabRenameDlg(const QString& currentName, QWidget* parent = nullptr);
    QString NewName() const;

private:
    QLineEdit* FNewName;
};
