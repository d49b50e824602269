// SPDX-License-Identifier: MIT
#include "USessionSaveDlg.h"

#include "UAccessibility.h"

#include "UConvertSession.h"
#include "USessionSaver.h"
#include "UWizardDlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the label, the file row and the three buttons. The label text comes from a temporary
// TSessionSaver over the session, the label is the edit's buddy, and the edit starts with the
// session's current file name.
TSessionSaveDlg::TSessionSaveDlg(TConvertSession& session, QWidget* parent) : QDialog(parent), FSession(session)
{
    setObjectName(QStringLiteral("SessionSaveDlg"));
    setWindowTitle(QStringLiteral("Save Session"));
    resize(560, 130);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(TSessionSaver(session).DialogLabel(), this);
    label->setObjectName(QStringLiteral("lblSession"));
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    FEdit = new QLineEdit(session.FileName(), this);
    FEdit->setObjectName(QStringLiteral("edtFileName"));
    FEdit->setAccessibleName(QStringLiteral("Session file"));
    label->setBuddy(FEdit);
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("edtFileNameBrowse"));
    browse->setText(QStringLiteral("..."));
    browse->setAccessibleName(QStringLiteral("Session file Browse"));
    row->addWidget(FEdit, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    // The doubled ampersand shows one literal '&' in the caption instead of making the next letter
    // a mnemonic.
    auto* batch = new QPushButton(QStringLiteral("Save && Make Batch File"), this);
    batch->setObjectName(QStringLiteral("btnSaveAndBatch"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Added after the stretch, so the three buttons sit at the right in this order.
    for (QPushButton* b : {ok, batch, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // Converted once here and captured by value, so each browse reuses the same filter string.
    const QString filter = FileDialogFilter(session.Filter());
    ConnectOpening(browse, [this, filter] {
        // Starts at whatever the edit holds. Without DontConfirmOverwrite, the Qt dialog asks
        // before an existing file is taken. An empty result, from a cancelled dialog, leaves the
        // edit as it was.
        const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Save Session"), FEdit->text(), filter,
                                                            nullptr, QFileDialog::DontUseNativeDialog);
        if (!chosen.isEmpty())
            FEdit->setText(chosen);
    });
    // OK and the batch button share TryAccept and differ only in the flag it records.
    connect(ok, &QPushButton::clicked, this, [this] { TryAccept(false); });
    connect(batch, &QPushButton::clicked, this, [this] { TryAccept(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSessionSaveDlg::TryAccept(bool makeBatchFile)
{
    QString error;
    // ResolveFileName fills either FFileName or error from the typed text and the session's
    // default extension. On failure the message is shown, the focus goes back to the edit and the
    // dialog stays open.
    if (!TSessionSaver::ResolveFileName(FEdit->text(), FSession.DefaultExt(), FFileName, error)) {
        TWizardDlg::ShowMessage(this, error);
        FEdit->setFocus();
        return;
    }
    // Set only on success, so a failed try changes neither output.
    FMakeBatchFile = makeBatchFile;
    accept();
}

bool TSessionPrompterDlg::Confirm(const QString& text)
{
    // Parented to the active window, or top-level when there is none. Any answer but Yes,
    // including closing the box, returns false.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Ambertide"), text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ConfirmDlg"));
    return box.exec() == QMessageBox::Yes;
}

bool TSessionPrompterDlg::ChooseSaveFile(TConvertSession& session, QString& fileName, bool& makeBatchFile)
{
    // Modal. fileName and makeBatchFile are written only when the dialog was accepted, and are
    // left untouched when this returns false.
    TSessionSaveDlg dialog(session, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    fileName = dialog.FileName();
    makeBatchFile = dialog.MakeBatchFile();
    return true;
}

void InstallSessionPrompter(TSessionManager& manager)
{
    // Function-local static: it is made on the first call and kept for the process, so every
    // manager passed here gets the same prompter object.
    static TSessionPrompterDlg prompter;
    manager.SetPrompter(&prompter);
}
