// SPDX-License-Identifier: MIT
#include "USetTableDlg.h"

#include "UDestTableView.h"
#include "UFieldMapView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

template <class T>
T* Named(T* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

QToolButton* SpeedButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& hint)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    return button;
}

}  // namespace

TSetTableDlg::TSetTableDlg(QWidget* parent) : TWizardDlg(parent)
{
    setObjectName(QStringLiteral("SetTableDlg"));
    QWidget* area = WorkArea();

    auto* head = new QGridLayout;
    auto* schema = Named(new QComboBox(area), "cbbDestSchema");
    auto* schemaLabel = Named(Caption(QStringLiteral("&Schema"), schema, area), "lblDestSchema");
    auto* table = Named(new QComboBox(area), "cbbDestTable");
    table->setMinimumWidth(220);
    auto* newTable = SpeedButton(area, "btnNewTable", QStyle::SP_FileDialogNewFolder, QStringLiteral("Create New Table"));
    auto* refresh = SpeedButton(area, "btnRefreshTables", QStyle::SP_BrowserReload, QStringLiteral("Refresh Tables"));
    auto* loadType = Named(new QComboBox(area), "cbbLoadType");
    loadType->addItems(TDestTableView::LoadTypes);
    loadType->setCurrentIndex(0);
    auto* updateKey = Named(new QComboBox(area), "cbbUpdateKey");
    updateKey->setEditable(true);
    // The typing box inside the drop-down is what a screen reader reaches.
    updateKey->lineEdit()->setAccessibleName(QStringLiteral("Update Key"));
    updateKey->setMinimumWidth(140);
    auto* updateKeyLabel = Named(Caption(QStringLiteral("Update &Key"), updateKey, area), "lblUpdateKey");
    updateKeyLabel->hide();
    updateKey->hide();

    head->addWidget(schemaLabel, 0, 0);
    head->addWidget(schema, 0, 1);
    head->addWidget(Caption(QStringLiteral("&Table"), table, area), 1, 0);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(table, 1);
    tableRow->addWidget(newTable);
    tableRow->addWidget(refresh);
    head->addLayout(tableRow, 1, 1);
    head->addWidget(Caption(QStringLiteral("&Load Type "), loadType, area), 2, 0);
    auto* loadRow = new QHBoxLayout;
    loadRow->addWidget(loadType);
    loadRow->addSpacing(12);
    loadRow->addWidget(updateKeyLabel);
    loadRow->addWidget(updateKey);
    loadRow->addStretch(1);
    head->addLayout(loadRow, 2, 1);
    head->setColumnStretch(1, 1);
    WorkLayout()->addLayout(head);

    auto* grid = Named(new QTableWidget(0, 5, area), "grdFields");
    // Tab leaves the grid in one step; the arrow keys move inside it.
    grid->setTabKeyNavigation(false);
    grid->setHorizontalHeaderLabels({QStringLiteral("Include"), QStringLiteral("File Column"), QStringLiteral("Table Field"),
                                     QStringLiteral("Date/Number Format"), QStringLiteral("NULLIF")});
    grid->setAccessibleName(QStringLiteral("Columns Map"));
    // The two name columns share what the page gives beside the check, the
    // format (wide enough for the longest date format) and NULLIF columns, so
    // that all five fit the page and grow with it.
    QHeaderView* header = grid->horizontalHeader();
    header->setMinimumSectionSize(40);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int c : {1, 2})
        header->setSectionResizeMode(c, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::Fixed);
    grid->setColumnWidth(3, 180);
    header->setSectionResizeMode(4, QHeaderView::Fixed);
    grid->setColumnWidth(4, 64);
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    WorkLayout()->addWidget(Caption(QStringLiteral("Columns &Map"), grid, area));
    WorkLayout()->addWidget(grid, 1);

    auto* buttons = new QHBoxLayout;
    auto* all = Named(new QPushButton(QStringLiteral("Select &All"), area), "btnSelectAll");
    auto* none = Named(new QPushButton(QStringLiteral("Select N&one"), area), "btnSelectNone");
    for (QPushButton* b : {all, none}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    WorkLayout()->addLayout(buttons);
    // The child tables the source's arrays go to: filled with each row, not mapped here.
    // Its text is what a screen reader reads: a name of its own would be read instead.
    auto* children = Named(new QLabel(area), "lblChildTables");
    children->setWordWrap(true);
    children->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    children->hide();
    WorkLayout()->addWidget(children);
    setTabOrder(table, newTable);
    setTabOrder(newTable, refresh);
    setTabOrder(refresh, loadType);
    setTabOrder(loadType, updateKey);
    setTabOrder(updateKey, grid);
    setTabOrder(grid, all);
    setTabOrder(all, none);
}
