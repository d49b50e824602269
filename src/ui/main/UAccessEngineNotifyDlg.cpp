// SPDX-License-Identifier: MIT
#include "UAccessEngineNotifyDlg.h"

#include "UHelp.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Parenting the label to the dialog makes Qt delete it with the dialog. The object name lets the
// label be found by name, and word wrap lets long text fold within the minimum width.
QLabel* AddLabel(QWidget* parent, QVBoxLayout* layout, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

}  // namespace

// The labels run top to bottom: what is needed, the file-specific message, step 1 with its link,
// and step 2. OK and Cancel only close the dialog, and OK is the default for Enter.
TAccessEngineNotifyDlg::TAccessEngineNotifyDlg(const QString& fileName, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AccessEngineNotifyDlg"));
    setWindowTitle(QStringLiteral("Install Microsoft Access Database Engine"));
    auto* layout = new QVBoxLayout(this);
    AddLabel(this, layout, QStringLiteral("lblNeed"), QStringLiteral("To open the file,  you need:"));
    AddLabel(this, layout, QStringLiteral("lblMessage"), MessageText(fileName));
    AddLabel(this, layout, QStringLiteral("lblNotify"),
             QStringLiteral("1. Download and install Microsoft Access Database Engine ")
                 + QStringLiteral("32 bit version (AccessDatabaseEngine.exe)."));
    QLabel* link = AddLabel(this, layout, QStringLiteral("lnkNotify"),
                            QStringLiteral("<a href=\"#\">Click to download Microsoft Access Database Engine</a>"));
    // With both flags the link can be reached and activated from the keyboard as well as by mouse.
    // The "#" target is never opened as a URL; the lambda below decides what the click does.
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The engine is built in: the guide says which files it opens.
    connect(link, &QLabel::linkActivated, this, [this] { Help::OpenGuide(this, QStringLiteral("database-files")); });
    AddLabel(this, layout, QStringLiteral("lblRestart"), QStringLiteral("2. Restart Ambertide"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Keeps the wrapped labels from being squeezed into a tall, narrow column.
    setMinimumWidth(460);
}

// The full path goes into the text, but the extension comes from the last dot of the bare file
// name. For "C:/data/old.mdb" the name is "old.mdb" and the dot is at 3, giving "Can not open
// file: C:/data/old.mdb. No ODBC driver for .mdb file." For "a.tar.gz" the extension is ".gz". A
// name with no dot leaves the extension empty.
QString TAccessEngineNotifyDlg::MessageText(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    return QStringLiteral("Can not open file: ") + fileName + QStringLiteral(". No ODBC driver for ") + extension
        + QStringLiteral(" file.");
}

// Modal and blocking; the dialog's result is ignored, so OK and Cancel both simply dismiss it.
void ShowEngineNotice(const QString& fileName, QWidget* parent)
{
    TAccessEngineNotifyDlg dialog(fileName, parent);
    dialog.exec();
}
