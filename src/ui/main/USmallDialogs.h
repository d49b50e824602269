// SPDX-License-Identifier: MIT
#pragma once
// The small dialogs of the main window: the convert type of a one-file import,
// the database information, the in-memory log, and the options.

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class QGroupBox;

// "Select Convert Type": where the one file comes from, "File" or "Url".
class TSelectSourceFileTypeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectSourceFileTypeDlg(QWidget* parent = nullptr);
    // "File" or "Url".
    QString SourceKind() const;
    void SetFormatVisible(bool visible);

private:
    QRadioButton* FFile;
    QRadioButton* FUrl;
    QGroupBox* FFormat;
};

// "Database Information": the source and target database descriptions, with Copy.
class TDBInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDBInfoDlg(QWidget* parent = nullptr);
    // "[Source DB]" / "[Target DB]" blocks for the descriptions that are not empty.
    static QString InfoText(const QString& sourceDescription, const QString& targetDescription);

private:
    QPlainTextEdit* FInfo;
};

// "Log": the text of the in-memory debug log.
class TLogViewerForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogViewerForm(QWidget* parent = nullptr);
};

// "Options": the default field type of new tables, written to config.ini on OK.
class TLoadOptionDlg : public QDialog {
    Q_OBJECT
public:
    // dbType: the database kind whose table creator offers the types.
    TLoadOptionDlg(const QString& dbType, QWidget* parent = nullptr);
    void accept() override;

private:
    QComboBox* FFieldType;
};
