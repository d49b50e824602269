// SPDX-License-Identifier: MIT
#include "USqlMessageForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The result label sits on top, the statements take all spare height (stretch 1), and OK sits
// below; accepted closes the dialog through accept.
TSqlMessageForm::TSqlMessageForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SqlMessageForm"));
    setWindowTitle(QStringLiteral("Sql Message"));
    resize(560, 320);
    auto* layout = new QVBoxLayout(this);
    FResult = new QLabel(this);
    FResult->setObjectName(QStringLiteral("lblResult"));
    layout->addWidget(FResult);
    FSql = new QPlainTextEdit(this);
    FSql->setObjectName(QStringLiteral("memSql"));
    FSql->setAccessibleName(QStringLiteral("Statements"));
    FSql->setReadOnly(true);
    // Without wrapping, each statement line stays one line and long SQL scrolls sideways.
    FSql->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(FSql, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void TSqlMessageForm::SetOutcome(bool created, const QString& statements)
{
    FResult->setText(created ? QStringLiteral("Table created.") : QStringLiteral("Table create failed."));
    QString text = statements;
    // Windows line endings become single line feeds, so each break in the memo is one newline.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    FSql->setPlainText(text);
}

// The form lives on the stack: exec blocks in its own event loop until OK or close, and the form
// is destroyed when this returns.
void TSqlMessageForm::Execute(bool created, const QString& statements, QWidget* parent)
{
    TSqlMessageForm form(parent);
    form.SetOutcome(created, statements);
    form.exec();
}
