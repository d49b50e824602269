// SPDX-License-Identifier: MIT
#include "UAccessLogonForm.h"

#include "UAccessibility.h"

#include "UAccessCreator.h"
#include "UAccessDBLogonOption.h"
#include "UAccessEngineNotifyDlg.h"
#include "UDBGlobalStore.h"
#include "UDBObjectFactory.h"
#include "URttiUtil.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Shared by the open and new-file dialogs; only .mdb and .accdb files are listed.
const QString KAccessFilter = QStringLiteral("Access files (*.mdb *.accdb)");
}  // namespace

// StartForm must come first: it creates the window's layout and its kind and recent rows. The
// file, user and check rows follow, and AddConnectRow has to be last so the connect row sits at
// the bottom.
TAccessLogonForm::TAccessLogonForm(QWidget* parent) : TDBLogonForm(parent)
{
    QFormLayout* form = StartForm(QStringLiteral("AccessLogonForm"));

    auto* fileRow = new QHBoxLayout;
    FFile = new QLineEdit(this);
    FFile->setObjectName(QStringLiteral("edtAccessFile"));
    // Room for an ordinary path beside the browse and "New" buttons.
    FFile->setMinimumWidth(320);
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("edtAccessFileBrowse"));
    browse->setText(QStringLiteral("..."));
    browse->setAccessibleName(QStringLiteral("Access File Browse"));
    FNew = new QPushButton(QStringLiteral("New "), this);
    FNew->setObjectName(QStringLiteral("btnNew"));
    // Stays hidden until InitControls finds that this window logs on to the target connection.
    FNew->setVisible(false);
    // Stretch factor 1 gives the spare width to the edit, not to the buttons.
    fileRow->addWidget(FFile, 1);
    fileRow->addWidget(browse);
    fileRow->addWidget(FNew);
    form->addRow(Caption(QStringLiteral("Access &File"), FFile), fileRow);

    FUsername = new QLineEdit(this);
    FUsername->setObjectName(QStringLiteral("edtUsername"));
    form->addRow(Caption(QStringLiteral("&Username"), FUsername), FUsername);
    FPassword = new QLineEdit(this);
    FPassword->setObjectName(QStringLiteral("edtPassword"));
    FPassword->setEchoMode(QLineEdit::Password);
    FPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    form->addRow(Caption(QStringLiteral("&Password"), FPassword), FPassword);

    FUseUnicode = new QCheckBox(QStringLiteral("Use Unicode"), this);
    FUseUnicode->setObjectName(QStringLiteral("chkUseUnicode"));
    // Only the starting state; ShowOption sets the box from the option before the window is shown.
    FUseUnicode->setChecked(true);
    FSavePassword = new QCheckBox(QStringLiteral("&Save Password"), this);
    FSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
    auto* checks = new QHBoxLayout;
    checks->addWidget(FUseUnicode);
    checks->addWidget(FSavePassword);
    checks->addStretch(1);
    // The empty label puts both check boxes in the field column, under the inputs.
    form->addRow(QString(), checks);

    AddConnectRow(QStringLiteral("access-logon"));

    // The browse button picks existing files only; "New " uses save mode instead.
    ConnectOpening(browse, [this] { ChooseFile(QStringLiteral("Access File"), QStringLiteral("dlgOpenAccessFile"), false); });
    // The new file is made on connect; an existing one is simply opened then.
    connect(FNew, &QPushButton::clicked, this,
            [this] { ChooseFile(QStringLiteral("New Access File"), QStringLiteral("dlgNewAccessFile"), true); });
}

// Dereferences Option() unchecked and assumes it is a TAccessDBLogonOption, so it may only be
// called once an option of that class has been set. ShowOption and ReadOption rely on this.
TAccessDBLogonOption& TAccessLogonForm::AccessOption() const
{
    return static_cast<TAccessDBLogonOption&>(*Option());
}

void TAccessLogonForm::InitControls()
{
    // The first logon of a run starts from the last database used.
    const bool any = FillRecentLogons(Option() && AccessOption().Database.isEmpty());
    const TDBObjectFactory* target = TDBGlobalStore::TargetDBObjectFactory();
    // The two connections are compared by address. With no target factory, or when the window
    // serves another connection, the button stays hidden.
    FNew->setVisible(target && &target->Connection() == Connection());
    // The first input: the file box when there is no database to pick from.
    if (!any)
        FFile->setFocus();
}

// The dialog starts at the current text and uses Qt's own dialog. Overwrite is not confirmed
// because the file is only chosen here and made on connect. A name typed without a suffix gets
// "mdb", so "orders" becomes "orders.mdb". A cancelled dialog, or one with no selection, leaves
// the box unchanged.
void TAccessLogonForm::ChooseFile(const QString& title, const QString& name, bool newFile)
{
    QFileDialog dialog(this, title, FFile->text(), KAccessFilter);
    dialog.setObjectName(name);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QStringLiteral("mdb"));
    dialog.setAcceptMode(newFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(newFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        FFile->setText(dialog.selectedFiles().first());
}

// The checks run in order and stop at the first failure. Each failure shows its own message, moves
// the focus back to the file box and returns false, so Connect stops before ReadOption. A name of
// only spaces counts as empty.
bool TAccessLogonForm::ValidateInput()
{
    const QString file = FFile->text().trimmed();
    if (file.isEmpty()) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("Please input Access file name."));
        FFile->setFocus();
        return false;
    }
    // When the driver check fails, the engine notice names the file and its extension.
    if (!IsOdbcDriverInstalledFor(file)) {
        ShowEngineNotice(file, this);
        FFile->setFocus();
        return false;
    }
    return true;
}

// Connect appends this to the connect error. For "a.mdb" it gives '  Please close Access file
// "a.mdb" if it opened in other program.', with two leading spaces to separate it from the error
// text.
QString TAccessLogonForm::GetErrorHint() const
{
    return QStringLiteral("  Please close Access file \"") + FFile->text().trimmed()
        + QStringLiteral("\" if it opened in other program.");
}

void TAccessLogonForm::ShowOption()
{
    const TAccessDBLogonOption& option = AccessOption();
    FUsername->setText(option.Username);
    FPassword->setText(option.Password);
    FFile->setText(option.Database);
    // The option holds Unicode as text. Only "True" in any case ticks the box; any other value,
    // empty included, clears it.
    FUseUnicode->setChecked(option.UseUnicode.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    FSavePassword->setChecked(option.SavePassword);
}

void TAccessLogonForm::ReadOption()
{
    TAccessDBLogonOption& option = AccessOption();
    // The username and file are trimmed, but the password is kept as typed, so spaces at its ends
    // count.
    option.Username = FUsername->text().trimmed();
    option.Password = FPassword->text();
    option.Database = FFile->text().trimmed();
    // Written back as "True" or "False", the same text that ShowOption reads.
    option.UseUnicode = FUseUnicode->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    option.SavePassword = FSavePassword->isChecked();
}

void RegisterAccessLogonForm()
{
    // Must run before the Access logon asks for this window by name.
    TRttiUtil::RegisterClass<TAccessLogonForm>(QStringLiteral("UAccessLogonForm"));
}
