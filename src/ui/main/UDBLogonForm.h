// SPDX-License-Identifier: MIT
#pragma once
// The logon window of a database kind. This part is common to every kind:
// the use mode, the connect label and the connect request; a kind's window
// supplies its controls through the hooks. The window is created by name by
// the database's logon (TDBLogon::LogonByForm).

#include "ULogonFormIntf.h"

#include <QDialog>

class QBoxLayout;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;

class TDBLogonForm : public QDialog, public TLogonFormIntf {
    Q_OBJECT
    AMBERTIDE_CLASS(TDBLogonForm)
public:
    explicit TDBLogonForm(QWidget* parent = nullptr);

    void SetConnection(TUniConnection* connection) override;
    void SetDBLogonOption(TDBLogonOption* option) override;
    // Raises "Can not find '" + name + "' in '" + form + "'" when the window
    // lacks "lblConnect", "btnConnect" or "btnHelp".
    void SetFormUseMode(TFormUseMode mode) override;
    void ShowLogon() override;
    QString ChosenDBType() const override { return FChosenDBType; }
    TFormUseMode FormUseMode() const { return FMode; }

    // The kind box on the option's kind, hidden when there is no other kind.
    void ShowKind();
    // Option to controls, controls to option.
    virtual void ShowOption() {}
    virtual void ReadOption() {}

    // The Connect button: check the input, read it into the option, open the
    // connection and remember the logon. A failure shows "Cannot Connect." and
    // raises the error followed by the window's hint.
    void Connect();

protected:
    // After the connection was set.
    virtual void InitControls() {}
    virtual void DoConnect();
    // False (after telling the user why) keeps the window open.
    virtual bool ValidateInput() { return true; }
    virtual void BeforeConnect() {}
    virtual QString GetErrorHint() const { return QString(); }
    // The help topic of the kind.
    virtual QString HelpTopic() const { return QString(); }

    TUniConnection* Connection() const { return FConnection; }
    TDBLogonOption* Option() const { return FOption; }

    // The window's frame: its name, the caption "Logon - Ambertide", the
    // first row "Database Type" ("cbbDBType") and the row "Recent Databases"
    // ("cbbRecentDatabases"). A kind adds its own rows to the form returned
    // and ends with AddConnectRow.
    QFormLayout* StartForm(const QString& name);
    // Lists the remembered logons with the last one chosen and the focus on
    // them; when the option holds no logon yet (the first of a run), it is
    // loaded with the last one. Whether there are any.
    bool FillRecentLogons(bool optionEmpty);
    // The last row: the connect state ("lblConnect"), "Help" ("btnHelp", the
    // guide at the topic) and "Connect" ("btnConnect", the default button).
    void AddConnectRow(const QString& helpTopic);
    // A caption label of this window that names its input to screen readers.
    QLabel* Caption(const QString& text, QWidget* buddy);

private:
    // "Database Type": the registered kinds whose provider and logon window
    // are there. Choosing another kind closes the window so that the logon
    // shows that kind's; with one kind the row is hidden.
    void AddKindRow(QFormLayout* form);
    // "Recent Databases": the logons remembered for this kind; choosing one
    // loads it into the option and the controls.
    void AddRecentRow(QFormLayout* form);
    template <class T>
    T* RequireControl(const QString& name) const;
    void ShowConnectState(const QString& text, const QColor& color);

    TUniConnection* FConnection = nullptr;
    TDBLogonOption* FOption = nullptr;
    TFormUseMode FMode = fumSingleLogon;
    bool FConnectWidened = false;
    QBoxLayout* FLayout = nullptr;
    QFormLayout* FKindForm = nullptr;
    QComboBox* FKind = nullptr;
    QComboBox* FRecent = nullptr;
    QString FChosenDBType;
};
