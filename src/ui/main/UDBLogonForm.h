#pragma once
// The logon window of a database kind. This part is common to every kind:
// the use mode, the connect label and the connect request; a kind's window
// supplies its controls through the hooks. The window is created by name by
// the database's logon (TDBLogon::LogonByForm).

#include "ULogonFormIntf.h"

#include <QDialog>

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
    TFormUseMode FormUseMode() const { return FMode; }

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
    // Option to controls, controls to option.
    virtual void ShowOption() {}
    virtual void ReadOption() {}
    // The help topic of the kind.
    virtual QString HelpTopic() const { return QString(); }

    TUniConnection* Connection() const { return FConnection; }
    TDBLogonOption* Option() const { return FOption; }

private:
    template <class T>
    T* RequireControl(const QString& name) const;
    void ShowConnectState(const QString& text, const QColor& color);

    TUniConnection* FConnection = nullptr;
    TDBLogonOption* FOption = nullptr;
    TFormUseMode FMode = fumSingleLogon;
    bool FConnectWidened = false;
};
