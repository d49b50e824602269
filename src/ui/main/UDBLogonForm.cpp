// SPDX-License-Identifier: MIT
#include "UDBLogonForm.h"

#include "UAccessibility.h"

#include "UDBKinds.h"
#include "UDBLogon.h"
#include "UDBLogonOption.h"
#include "UDBTypeNames.h"
#include "UException.h"
#include "UHelp.h"
#include "URttiUtil.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDBLogonForm::TDBLogonForm(QWidget* parent) : QDialog(parent) {}

void TDBLogonForm::SetConnection(TUniConnection* connection)
{
    // A kind's InitControls may compare Connection() with other connections, so it runs only after
    // the pointer is stored.
    FConnection = connection;
    InitControls();
}

void TDBLogonForm::SetDBLogonOption(TDBLogonOption* option)
{
    FOption = option;
}

// Searches all descendants by object name and raises an error instead of returning null.
template <class T>
T* TDBLogonForm::RequireControl(const QString& name) const
{
    auto* control = findChild<T*>(name);
    if (!control)
        throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '") + objectName()
                        + QLatin1Char('\''));
    return control;
}

// All three controls are looked up before anything changes, so a missing one raises with the mode
// unchanged. Switch mode hides the connect label and both buttons. Config mode clears the state
// text and widens the button once, 16 pixels past the size hint of its text at that moment.
void TDBLogonForm::SetFormUseMode(TFormUseMode mode)
{
    auto* label = RequireControl<QLabel>(QStringLiteral("lblConnect"));
    auto* connect = RequireControl<QPushButton>(QStringLiteral("btnConnect"));
    auto* help = RequireControl<QWidget>(QStringLiteral("btnHelp"));
    FMode = mode;
    if (mode == fumConfig && !FConnectWidened) {
        connect->setMinimumWidth(connect->sizeHint().width() + 16);
        FConnectWidened = true;
    }
    // Only single-logon mode resets the title; the other modes keep whatever title the window has.
    if (mode == fumSingleLogon)
        setWindowTitle(QStringLiteral("Logon - Ambertide"));
    const bool switching = mode == fumSwitchLogon;
    connect->setVisible(!switching);
    help->setVisible(!switching);
    label->setVisible(!switching);
    ShowConnectState(mode == fumConfig ? QString() : QStringLiteral("Not Connected."),
                     palette().color(QPalette::WindowText));
    connect->setText(mode == fumConfig ? QStringLiteral("Test Connection") : QStringLiteral("Connect"));
}

void TDBLogonForm::ShowConnectState(const QString& text, const QColor& color)
{
    // Unchecked lookup: AddConnectRow must have created "lblConnect" before this runs.
    auto* label = findChild<QLabel*>(QStringLiteral("lblConnect"));
    label->setText(text);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
}

// A kind's constructor must call this first, since FLayout is null until then and AddConnectRow
// appends to it.
QFormLayout* TDBLogonForm::StartForm(const QString& name)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Logon - Ambertide"));
    FLayout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FLayout->addLayout(form);
    AddKindRow(form);
    AddRecentRow(form);
    return form;
}

void TDBLogonForm::AddKindRow(QFormLayout* form)
{
    FKindForm = form;
    FKind = new QComboBox(this);
    FKind->setObjectName(QStringLiteral("cbbDBType"));
    // A kind is offered only when both its logon window and its provider are registered. The item
    // data holds the type text that ShowKind and the activated handler compare with.
    for (const TDBKind& kind : DBKinds())
        if (TRttiUtil::IsRegistered(DBClassName(kind.Type, DBRoles::LogonForm))
            && TRttiUtil::IsRegistered(DBProviderClassName(kind.Type)))
            FKind->addItem(kind.Caption, kind.Type);
    form->addRow(Caption(QStringLiteral("Database &Type"), FKind), FKind);
    connect(FKind, &QComboBox::activated, this, [this](int index) {
        const QString type = FKind->itemData(index).toString();
        // Picking the kind already in use, or picking with no option set, does nothing.
        if (!FOption || type == FOption->GetDBType())
            return;
        FChosenDBType = type;
        // Rejecting closes the window with FChosenDBType set, so the caller can open the chosen
        // kind's window instead.
        reject();
    });
}

void TDBLogonForm::AddRecentRow(QFormLayout* form)
{
    FRecent = new QComboBox(this);
    FRecent->setObjectName(QStringLiteral("cbbRecentDatabases"));
    FRecent->setMinimumWidth(360);
    form->addRow(Caption(QStringLiteral("&Recent Databases"), FRecent), FRecent);
    connect(FRecent, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || !FOption)
            return;
        // The list entry's text is the key of the remembered logon; the controls are refreshed
        // from the loaded option.
        FOption->LoadFromRegistry(FRecent->itemText(index));
        ShowOption();
    });
}

// Clears the list first, so repeated calls do not add duplicates. MatchFixedString compares
// without case, so a last logon "HR" selects an entry "hr". If the last logon is not found, the
// first entry is chosen. With no option or no remembered logons it returns false.
bool TDBLogonForm::FillRecentLogons(bool optionEmpty)
{
    FRecent->clear();
    if (!FOption)
        return false;
    TStringList keys;
    FOption->GetRememberedLogons(keys);
    FRecent->addItems(keys.List());
    if (FRecent->count() == 0)
        return false;
    const int last = FRecent->findText(FOption->ReadLastLogon(), Qt::MatchFixedString);
    FRecent->setCurrentIndex(last >= 0 ? last : 0);
    FRecent->setFocus();
    if (optionEmpty)
        FOption->LoadFromRegistry(FRecent->currentText());
    return true;
}

void TDBLogonForm::AddConnectRow(const QString& helpTopic)
{
    auto* row = new QHBoxLayout;
    auto* state = new QLabel(QStringLiteral("Not Connected"), this);
    state->setObjectName(QStringLiteral("lblConnect"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    // Keeps Enter on the default Connect button even while Help has the focus.
    help->setAutoDefault(false);
    auto* connectButton = new QPushButton(QStringLiteral("Connect"), this);
    connectButton->setObjectName(QStringLiteral("btnConnect"));
    connectButton->setDefault(true);
    row->addWidget(state, 1);
    row->addWidget(help);
    row->addWidget(connectButton);
    FLayout->addLayout(row);
    // The topic is captured by value, so it outlives the caller's string.
    connect(help, &QPushButton::clicked, this, [this, helpTopic] { Help::OpenGuide(this, helpTopic); });
    connect(connectButton, &QPushButton::clicked, this, &TDBLogonForm::Connect);
}

QLabel* TDBLogonForm::Caption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, this);
    label->setBuddy(buddy);
    // Read before its box, as it stands left of it.
    ReadBefore(label, buddy);
    return label;
}

void TDBLogonForm::ShowKind()
{
    if (!FKind)
        return;
    // The row is hidden when there is one kind or none. An option type that is not listed gives -1
    // from findData, which clears the selection.
    FKindForm->setRowVisible(FKind, FKind->count() > 1);
    if (FOption)
        FKind->setCurrentIndex(FKind->findData(FOption->GetDBType()));
}

void TDBLogonForm::ShowLogon()
{
    // Cleared on each showing, so an earlier kind switch is not reported again after a plain
    // close.
    FChosenDBType.clear();
    ShowKind();
    ShowOption();
    exec();
}

void TDBLogonForm::DoConnect()
{
    TDBLogon::ConnectWith(*FOption, *FConnection);
}

// The steps run in this order: validate, show "Connecting ...", BeforeConnect, ReadOption,
// DoConnect. The wait cursor is restored on both paths. The logon is remembered only when the
// connection actually opened, and only single-logon mode closes the window. Config mode stays open
// to show "Successful!".
void TDBLogonForm::Connect()
{
    if (!ValidateInput())
        return;
    ShowConnectState(QStringLiteral("Connecting ..."), palette().color(QPalette::WindowText));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        BeforeConnect();
        ReadOption();
        DoConnect();
        if (FConnection->Connected()) {
            TDBLogon::RememberLogonOf(*FOption, *FConnection);
            ShowConnectState(FMode == fumConfig ? QStringLiteral("Successful!") : QStringLiteral("Connected."),
                             QColor(0, 128, 0));
        }
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        ShowConnectState(QStringLiteral("Cannot Connect."), QColor(255, 0, 0));
        // The kind's hint is appended to the error text, for example the Access text asking to
        // close the file.
        throw Exception(ExceptionMessage(e) + GetErrorHint());
    }
    QApplication::restoreOverrideCursor();
    if (FMode == fumSingleLogon && FConnection->Connected())
        accept();
}
