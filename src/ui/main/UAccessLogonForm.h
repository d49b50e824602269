// SPDX-License-Identifier: MIT
#pragma once
// "Logon - Ambertide" for an Access database file: username, password, file,
// Unicode and save-password, the remembered logons, and "New " for a file that
// is created on connect.

#include "UDBLogonForm.h"

class QCheckBox;
class QLineEdit;
class TAccessDBLogonOption;

class TAccessLogonForm : public TDBLogonForm {
    Q_OBJECT
    AMBERTIDE_CLASS(TAccessLogonForm)
public:
    explicit TAccessLogonForm(QWidget* parent = nullptr);

protected:
    void InitControls() override;
    // An empty file name, or a kind of file the engine cannot open, stops the connect.
    bool ValidateInput() override;
    QString GetErrorHint() const override;
    void ShowOption() override;
    void ReadOption() override;

private:
    TAccessDBLogonOption& AccessOption() const;
    void ChooseFile(const QString& title, const QString& name, bool newFile);

    QLineEdit* FUsername;
    QLineEdit* FPassword;
    QLineEdit* FFile;
    QCheckBox* FUseUnicode;
    QCheckBox* FSavePassword;
    QPushButton* FNew;
};

// "UAccessLogonForm.TAccessLogonForm", the name the Access logon creates its window by.
void RegisterAccessLogonForm();
