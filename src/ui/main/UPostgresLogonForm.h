// SPDX-License-Identifier: MIT
#pragma once
// "Logon - Ambertide" for a PostgreSQL server: server, port, database,
// username, password and save-password, and the remembered logons of this
// kind. A field left empty is left to libpq (the PG* environment variables,
// ~/.pgpass, the local socket).

#include "UDBLogonForm.h"

class QCheckBox;
class QLineEdit;
class TPostgresDBLogonOption;

class TPostgresLogonForm : public TDBLogonForm {
    Q_OBJECT
    AMBERTIDE_CLASS(TPostgresLogonForm)
public:
    explicit TPostgresLogonForm(QWidget* parent = nullptr);

    void ShowOption() override;
    void ReadOption() override;

protected:
    void InitControls() override;
    // A port that is not a number from 1 to 65535 stops the connect.
    bool ValidateInput() override;

private:
    TPostgresDBLogonOption& PostgresOption() const;

    QLineEdit* FServer;
    QLineEdit* FPort;
    QLineEdit* FDatabase;
    QLineEdit* FUsername;
    QLineEdit* FPassword;
    QCheckBox* FSavePassword;
};

// "UPostgresLogonForm.TPostgresLogonForm", the name the PostgreSQL logon creates its window by.
void RegisterPostgresLogonForm();
