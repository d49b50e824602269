// SPDX-License-Identifier: MIT
#pragma once
// "Sql Message": the outcome of a table creation and the statements that were
// run for it, shown modally.

#include <QDialog>

class QLabel;
class QPlainTextEdit;

class TSqlMessageForm : public QDialog {
    Q_OBJECT
public:
    explicit TSqlMessageForm(QWidget* parent = nullptr);

    // "Table created." or "Table create failed." above the statements.
    void SetOutcome(bool created, const QString& statements);
    // Shows the outcome modally and returns when it is closed.
    static void Execute(bool created, const QString& statements, QWidget* parent = nullptr);

private:
    QLabel* FResult;
    QPlainTextEdit* FSql;
};
