// SPDX-License-Identifier: MIT
#pragma once
// "Text": a read-only view of a memo cell, or of a binary cell as hexadecimal.

#include <QDialog>

class QPlainTextEdit;

class TTextViewerForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextViewerForm(QWidget* parent = nullptr);

    // Shows the text modally, centred on the main window.
    void ShowText(const QString& text);
    QString Text() const;

    // Two upper-case hexadecimal digits per byte, no separators.
    static QString HexText(const QByteArray& bytes);

private:
    QPlainTextEdit* FMemo;
};
