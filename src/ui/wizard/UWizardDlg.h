// SPDX-License-Identifier: MIT
#pragma once
// TWizardDlg: the base of every wizard page: the step list on the left, the
// page's work area, and Back, Next and Cancel at the bottom. A page raises
// OnBack, OnNext and OnWizardClose to its wizard; Cancel closes the page.
// Pages are created by name (TRttiUtil), so each is also a TObject; its
// objectName is its class name without the leading "T".

#include "UObject.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// One step of a wizard: its key (the page title) and its comment.
using TWizardStep = QPair<QString, QString>;

// "JSON files (*.json)|*.json|All files (*.*)|*.*" in the file dialog's form.
QString FileDialogFilter(const QString& filter);

class TWizardDlg : public QWidget, public TObject {
    Q_OBJECT
    AMBERTIDE_CLASS(TWizardDlg)
public:
    explicit TWizardDlg(QWidget* parent = nullptr);
    ~TWizardDlg() override;

    // The steps of the whole wizard and this page's place among them; the
    // page's title becomes the key of its step.
    void SetSteps(const QList<TWizardStep>& steps, int index);
    // Folder pages offer these file masks; other pages ignore them.
    virtual void SetFileMask(const QString& mask) {}

    std::function<void()> OnBack;
    std::function<void()> OnNext;
    std::function<void()> OnWizardClose;
    // Asked before the page closes; false keeps it open.
    std::function<bool()> OnCloseQuery;

    QPushButton* BackButton() const { return FBack; }
    QPushButton* NextButton() const { return FNext; }
    QPushButton* CancelButton() const { return FCancel; }
    QWidget* WorkArea() const { return FWorkArea; }

    // Runs a handler; an error goes to the application's exception hook and
    // the page stays usable.
    static void Guarded(const std::function<void()>& handler);
    // A page's input message: a modal warning box "MessageDlg".
    static void ShowMessage(QWidget* parent, const QString& text);

    // What the browse button of a path box asks for.
    enum class TPathKind { SaveFile, OpenFile, Folder };

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A page that opens puts the focus in its first input.
    void showEvent(QShowEvent* event) override;
    QVBoxLayout* WorkLayout() const { return FWorkLayout; }
    QHBoxLayout* ButtonRow() const { return FButtonRow; }
    QPushButton* AddButton(const QString& name, const QString& caption);
    // A caption label that names buddy to the keyboard and to screen readers.
    static QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent);
    // A path box: the line edit named name and its browse button name + "Browse".
    QLineEdit* AddFileEdit(QWidget* parent, const QString& name, const QString& caption, const QString& filter,
                           TPathKind kind = TPathKind::SaveFile);

private:
    void FocusFirstInput();

    QListWidget* FSteps;
    QWidget* FWorkArea;
    QVBoxLayout* FWorkLayout;
    QHBoxLayout* FButtonRow;
    QPushButton* FBack;
    QPushButton* FNext;
    QPushButton* FCancel;
};

// The summary page: the session's description and the row-selection and
// miscellaneous controls. Next runs the conversion.
class TSummaryDlg : public TWizardDlg {
    Q_OBJECT
    AMBERTIDE_CLASS(TSummaryDlg)
public:
    explicit TSummaryDlg(QWidget* parent = nullptr);
    void FillSummary(const QString& description);
};

class TPreviewSummaryDlg : public TSummaryDlg {
    Q_OBJECT
    AMBERTIDE_CLASS(TPreviewSummaryDlg)
public:
    explicit TPreviewSummaryDlg(QWidget* parent = nullptr);
};

// The summary of a destination without a preview grid.
class TSimpleSummaryDlg : public TSummaryDlg {
    Q_OBJECT
    AMBERTIDE_CLASS(TSimpleSummaryDlg)
public:
    explicit TSimpleSummaryDlg(QWidget* parent = nullptr) : TSummaryDlg(parent) { setObjectName(QStringLiteral("SimpleSummaryDlg")); }
};

// The convert page: the progress of the run and its output; its buttons are
// Back, Stop, Close, Save Session and View.
class TConvertDlg : public TWizardDlg {
    Q_OBJECT
    AMBERTIDE_CLASS(TConvertDlg)
public:
    explicit TConvertDlg(QWidget* parent = nullptr);
    // Back, Close, Save Session and View off, Stop on; AfterConvert the reverse.
    void BeforeConvert();
    void AfterConvert();

    std::function<void()> OnStop;
    std::function<void()> OnSaveSession;
    std::function<void()> OnView;

    QPushButton* StopButton() const { return FStop; }
    QPushButton* CloseButton() const { return FClose; }
    QPushButton* SaveSessionButton() const { return FSaveSession; }
    QPushButton* ViewButton() const { return FView; }

protected:
    // Where TOutputAllDlg puts the item progress.
    QVBoxLayout* ItemArea() const { return FItemArea; }

private:
    QPushButton* FStop;
    QPushButton* FClose;
    QPushButton* FSaveSession;
    QPushButton* FView;
    QVBoxLayout* FItemArea;
};

class TOutputDlg : public TConvertDlg {
    Q_OBJECT
    AMBERTIDE_CLASS(TOutputDlg)
public:
    explicit TOutputDlg(QWidget* parent = nullptr) : TConvertDlg(parent) { setObjectName(QStringLiteral("OutputDlg")); }
};

// The convert page of a set: a second bar with its labels for the items.
class TOutputAllDlg : public TConvertDlg {
    Q_OBJECT
    AMBERTIDE_CLASS(TOutputAllDlg)
public:
    explicit TOutputAllDlg(QWidget* parent = nullptr);
};
