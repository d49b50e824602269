// SPDX-License-Identifier: MIT
#include "UOpenFolderDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The timer is created as a child of the label and is single-shot. Its timeout hides the hint, so
// each ShowAt gives the hint one limited showing.
TBalloonHint::TBalloonHint(QWidget* parent) : QLabel(parent), FTimer(new QTimer(this))
{
    setStyleSheet(QStringLiteral("background: #ffffe1; color: black; border: 1px solid #767676; "
                                 "border-radius: 4px; padding: 4px;"));
    // Mouse events pass through to whatever lies under the hint, so a hint covering a control does
    // not block clicks on it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, &QWidget::hide);
    // The hint starts hidden; only ShowAt makes it visible.
    hide();
}

void TBalloonHint::ShowAt(QWidget* anchor, const QString& text, int milliseconds)
{
    setText(text);
    // The size is fitted to the new text first, because the clamp below uses width() and would
    // otherwise use the old text's width.
    adjustSize();
    QWidget* host = parentWidget();
    // The point is two pixels below the anchor's bottom-left corner, in the parent's coordinates.
    // mapTo expects the anchor to lie inside the hint's parent widget.
    QPoint at = anchor->mapTo(host, QPoint(0, anchor->height() + 2));
    // This keeps the hint inside the parent's width. For example, with a parent 400 wide, a hint
    // 150 wide and an anchor at x 320, the upper bound is 250, so x becomes 250. If the hint is
    // wider than the parent, the bound is 0 and the hint sits at the left edge.
    at.setX(qBound(0, at.x(), qMax(0, host->width() - width())));
    move(at);
    show();
    // raise() puts the hint above sibling widgets created after it, such as the controls it points
    // at.
    raise();
    // Restarting the timer on every call means a second ShowAt before the timeout shows the new
    // text for its own full duration.
    FTimer->start(milliseconds);
}

void TBalloonHint::Cancel()
{
    // The timer is stopped as well as the label hidden, so a pending timeout cannot fire after a
    // later show.
    FTimer->stop();
    hide();
}

// Every control gets an object name, and other code finds controls by that name, as SetFileMask
// does with cbbFilter. Renaming a control breaks those lookups.
TOpenFolderDlg::TOpenFolderDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("OpenFolderDlg"));
    QWidget* area = WorkArea();
    auto* grid = new QGridLayout;

    QLineEdit* folder = AddFileEdit(area, QStringLiteral("edtDataFolder"), QStringLiteral("Data Folder"), QString(),
                                    TPathKind::Folder);
    grid->addWidget(Caption(QStringLiteral("&Data Folder"), folder, area), 0, 0);
    // AddFileEdit puts the edit inside a container. The container, not the edit, goes into the
    // grid and spans columns 1 to 3.
    grid->addWidget(folder->parentWidget(), 0, 1, 1, 3);

    auto* filter = new QComboBox(area);
    filter->setObjectName(QStringLiteral("cbbFilter"));
    filter->addItems({QStringLiteral("*.json"), QStringLiteral("*.dat"), QStringLiteral("*.*")});
    auto* recursive = new QCheckBox(QStringLiteral("&Recursive Folders"), area);
    recursive->setObjectName(QStringLiteral("chkRecursive"));
    auto* preview = new QPushButton(QStringLiteral("&Preview"), area);
    preview->setObjectName(QStringLiteral("btnPreview"));
    // With autoDefault off, the Preview button does not become the default button and take the
    // Enter key while the folder box is being edited.
    preview->setAutoDefault(false);
    grid->addWidget(Caption(QStringLiteral("&Filter"), filter, area), 1, 0);
    grid->addWidget(filter, 1, 1);
    grid->addWidget(recursive, 1, 2);
    grid->addWidget(preview, 1, 3, Qt::AlignRight);

    auto* count = new QLabel(QStringLiteral("Files:"), area);
    count->setObjectName(QStringLiteral("lblFileCount"));
    auto* first = new QLabel(QStringLiteral("First File: "), area);
    first->setObjectName(QStringLiteral("lblFirstFile"));
    // The first file's path can be selected with the mouse and copied.
    first->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(count, 2, 1, 1, 3);
    grid->addWidget(first, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    WorkLayout()->addLayout(grid);

    auto* after = new QGroupBox(QStringLiteral("After Converting"), area);
    auto* afterLayout = new QGridLayout(after);
    auto* move = new QCheckBox(QStringLiteral("After Converting, move successful files to another folder"), after);
    move->setObjectName(QStringLiteral("chkMoveFiles"));
    QLineEdit* moveTo = AddFileEdit(after, QStringLiteral("edtMoveToFolder"), QStringLiteral("Move To Folder"),
                                    QString(), TPathKind::Folder);
    QLabel* moveToLabel = Caption(QStringLiteral("&Move To Folder"), moveTo, after);
    moveToLabel->setObjectName(QStringLiteral("lblMoveToFolder"));
    // The whole container is disabled, not just the edit, so everything AddFileEdit put beside the
    // edit starts disabled too.
    moveTo->parentWidget()->setEnabled(false);
    afterLayout->addWidget(move, 0, 0, 1, 2);
    afterLayout->addWidget(moveToLabel, 1, 0);
    afterLayout->addWidget(moveTo->parentWidget(), 1, 1);
    afterLayout->setColumnStretch(1, 1);
    WorkLayout()->addWidget(after);

    auto* columns = new QGroupBox(QStringLiteral("File Name"), area);
    auto* columnsLayout = new QHBoxLayout(columns);
    auto* fileName = new QCheckBox(QStringLiteral("FileName &As Column"), columns);
    fileName->setObjectName(QStringLiteral("chkFileNameAsColumn"));
    auto* withoutExt = new QCheckBox(QStringLiteral("&Without File Ext"), columns);
    withoutExt->setObjectName(QStringLiteral("chkWithoutExt"));
    // Like Move To Folder, this option starts disabled.
    withoutExt->setEnabled(false);
    columnsLayout->addWidget(fileName);
    columnsLayout->addWidget(withoutExt);
    columnsLayout->addStretch(1);
    WorkLayout()->addWidget(columns);
    // The final stretch pushes both group boxes up against the grid.
    WorkLayout()->addStretch(1);

    // The hint is a child of the dialog, not of the work area. ShowAt therefore maps anchors into
    // dialog coordinates and clamps to the dialog's width. Other code finds the hint by the name
    // hintPreview.
    auto* hint = new TBalloonHint(this);
    hint->setObjectName(QStringLiteral("hintPreview"));
}

void TOpenFolderDlg::SetFileMask(const QString& mask)
{
    // There is no null check: this relies on the constructor having made cbbFilter.
    auto* filter = findChild<QComboBox*>(QStringLiteral("cbbFilter"));
    filter->clear();
    // Empty pieces are skipped, so "*.json;;*.dat;" gives two items. The constructor's default
    // items are replaced. An empty mask leaves the box with no items, and then setCurrentIndex(0)
    // selects nothing.
    filter->addItems(mask.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    filter->setCurrentIndex(0);
}
