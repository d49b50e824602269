// SPDX-License-Identifier: MIT
#include "UTextViewerForm.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

TTextViewerForm::TTextViewerForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextViewerForm"));
    setWindowTitle(QStringLiteral("Text"));
    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName(QStringLiteral("memLog"));
    FMemo->setReadOnly(true);
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemo->setAccessibleName(QStringLiteral("Text"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FMemo);
    resize(600, 400);
}

// Looks for a visible main window among the top-level widgets (the last one found wins). Without
// one it uses the dialog's screen, and without a screen a fixed 800x600 area. exec() blocks until
// the dialog is closed.
void TTextViewerForm::ShowText(const QString& text)
{
    FMemo->setPlainText(text);
    QWidget* mainWindow = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            mainWindow = w;
    const QRect area = mainWindow ? mainWindow->frameGeometry()
                                  : (screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600));
    // For example, an area centred at (500,400) and a 600x400 dialog, whose rect centre is
    // (299,199), move the dialog to (201,201).
    move(area.center() - rect().center());
    exec();
}

QString TTextViewerForm::Text() const
{
    return FMemo->toPlainText();
}

// For example, the bytes 0x0a 0xff give "0AFF".
QString TTextViewerForm::HexText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}
