// SPDX-License-Identifier: MIT
#include "USmallDialogs.h"

#include "UAccessibility.h"

#include "UAppSettings.h"
#include "UDBConvertApp.h"
#include "UDBObjectFactory.h"
#include "UDebugHelper.h"
#include "UTableCreator.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The object name is set on each button so it can be found by name like the other widgets.
QPushButton* AddButton(QDialogButtonBox* box, const QString& name, const QString& caption, QDialogButtonBox::ButtonRole role)
{
    QPushButton* button = box->addButton(caption, role);
    button->setObjectName(name);
    return button;
}

}  // namespace

TSelectSourceFileTypeDlg::TSelectSourceFileTypeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectSourceFileTypeDlg"));
    setWindowTitle(QStringLiteral("Select Convert Type"));
    auto* layout = new QVBoxLayout(this);
    auto* from = new QGroupBox(QStringLiteral("From"), this);
    from->setObjectName(QStringLiteral("rgFrom"));
    auto* fromLayout = new QVBoxLayout(from);
    FFile = new QRadioButton(QStringLiteral("&File"), from);
    FFile->setObjectName(QStringLiteral("rbFile"));
    // File starts checked, so SourceKind gives "File" unless the user picks Url.
    FFile->setChecked(true);
    FUrl = new QRadioButton(QStringLiteral("&Url"), from);
    FUrl->setObjectName(QStringLiteral("rbUrl"));
    fromLayout->addWidget(FFile);
    fromLayout->addWidget(FUrl);
    layout->addWidget(from);
    FFormat = new QGroupBox(QStringLiteral("Format"), this);
    FFormat->setObjectName(QStringLiteral("rgFormat"));
    // The Format group is added empty and hidden, and appears only through SetFormatVisible.
    FFormat->setVisible(false);
    layout->addWidget(FFormat);
    auto* buttons = new QDialogButtonBox(this);
    // OK is the only button and the default, so Return accepts the dialog.
    AddButton(buttons, QStringLiteral("btnOK"), QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(280);
}

QString TSelectSourceFileTypeDlg::SourceKind() const
{
    // Any state other than Url being checked reads as "File".
    return FUrl->isChecked() ? QStringLiteral("Url") : QStringLiteral("File");
}

void TSelectSourceFileTypeDlg::SetFormatVisible(bool visible)
{
    FFormat->setVisible(visible);
}

TDBInfoDlg::TDBInfoDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DBInfoDlg"));
    setWindowTitle(QStringLiteral("Database Information"));
    auto* layout = new QVBoxLayout(this);
    FInfo = new QPlainTextEdit(this);
    FInfo->setObjectName(QStringLiteral("memInfo"));
    FInfo->setAccessibleName(QStringLiteral("Database Information"));
    FInfo->setReadOnly(true);
    // The descriptions are read once, when the dialog is built, and are not refreshed while it
    // stays open.
    const TDBConvertApp* app = TDBConvertApp::DBConvertInstance();
    FInfo->setPlainText(InfoText(app->GetSourceDBDescription(), app->GetTargetDBDescription()));
    layout->addWidget(FInfo);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* copy = AddButton(buttons, QStringLiteral("btnCopy"), QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    AddButton(buttons, QStringLiteral("btnClose"), QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    // Copy puts the whole text on the clipboard, not only the selection.
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(FInfo->toPlainText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(460, 260);
}

QString TDBInfoDlg::InfoText(const QString& sourceDescription, const QString& targetDescription)
{
    // Lines always end in CRLF, whatever the platform. Source "A" with an empty target gives
    // "[Source DB]\r\nA\r\n\r\n", and two empty descriptions give an empty string.
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (!sourceDescription.isEmpty())
        text += QStringLiteral("[Source DB]") + crlf + sourceDescription + crlf + crlf;
    if (!targetDescription.isEmpty())
        text += QStringLiteral("[Target DB]") + crlf + targetDescription + crlf + crlf;
    return text;
}

TLogViewerForm::TLogViewerForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LogViewerForm"));
    setWindowTitle(QStringLiteral("Log"));
    auto* layout = new QVBoxLayout(this);
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memLog"));
    memo->setAccessibleName(QStringLiteral("Log"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The log is a snapshot taken when the window opens. Moving the cursor to the end brings the
    // latest lines into view.
    memo->setPlainText(TDebugHelper::GetLogText());
    memo->moveCursor(QTextCursor::End);
    layout->addWidget(memo);
    resize(720, 460);
}

TLoadOptionDlg::TLoadOptionDlg(const QString& dbType, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoadOptionDlg"));
    setWindowTitle(QStringLiteral("Options"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FFieldType = new QComboBox(this);
    FFieldType->setObjectName(QStringLiteral("cbbDefaultFieldType"));
    auto* label = new QLabel(QStringLiteral("&Default Field Type"), this);
    label->setBuddy(FFieldType);
    form->addRow(label, FFieldType);
    layout->addLayout(form);
    // When the object is not a TTableCreator, the branch below is skipped and the combo stays
    // empty.
    std::unique_ptr<TObject> object = TDBObjectFactory::CreateTableCreator(dbType);
    if (auto* creator = dynamic_cast<TTableCreator*>(object.get())) {
        FFieldType->addItems(creator->PlainTextTypes().List());
        // The default may be a type typed into config.ini by hand.
        int index = FFieldType->findText(creator->DefaultFieldType(), Qt::MatchFixedString);
        if (index < 0) {
            // A default that is not in the list is put at the top and selected. For example, a
            // default of "MEMO" missing from the list becomes item 0.
            FFieldType->insertItem(0, creator->DefaultFieldType());
            index = 0;
        }
        FFieldType->setCurrentIndex(index);
    }
    auto* buttons = new QDialogButtonBox(this);
    AddButton(buttons, QStringLiteral("btnOK"), QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    AddButton(buttons, QStringLiteral("btnCancel"), QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    ReadInLayoutOrder(layout);
    setMinimumWidth(320);
}

void TLoadOptionDlg::accept()
{
    // Only OK stores the choice and writes the settings. Cancel leaves both unchanged.
    SetDefaultFieldType(FFieldType->currentText());
    SaveDBImportSettings();
    QDialog::accept();
}
