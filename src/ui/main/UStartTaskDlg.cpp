// SPDX-License-Identifier: MIT
#include "UStartTaskDlg.h"

#include "UAppSettings.h"
#include "URecentFileList.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TStartTaskDlg::TStartTaskDlg(const TLaunchRoads& roads, QWidget* parent) : QDialog(parent), FRoads(roads)
{
    setObjectName(QStringLiteral("StartTaskDlg"));
    setWindowTitle(QStringLiteral("Start a task - Ambertide"));
    auto* layout = new QVBoxLayout(this);
    FGrid = new QGridLayout;
    FGrid->setVerticalSpacing(10);
    FGrid->setColumnStretch(0, 1);
    layout->addLayout(FGrid);
    // Links fill rows 0 to 3 of column 0. The two recent buttons go in column 1 of rows 2 and 3,
    // beside the session links they belong to.
    AddLink(QStringLiteral("lnkWizard1To1"), QStringLiteral("Wizard - 1 File To 1 Table"), roads.Wizard1To1, 0);
    AddLink(QStringLiteral("lnkWizardNTo1"), QStringLiteral("Wizard - N Files To 1 Table "), roads.WizardNTo1, 1);
    AddLink(QStringLiteral("lnkSession1To1"), QStringLiteral("Session - 1 File To 1 Table"), roads.Session1To1, 2);
    AddLink(QStringLiteral("lnkSessionNTo1"), QStringLiteral("Session - N Files To 1 Table"), roads.SessionNTo1, 3);
    AddRecentButton(QStringLiteral("btnRecent1To1"), QStringLiteral("1To1SessionList"), 2);
    AddRecentButton(QStringLiteral("btnRecentNTo1"), QStringLiteral("NTo1SessionList"), 3);
    layout->addSpacing(12);
    auto* notShow = new QCheckBox(QStringLiteral("&Do not show on start"), this);
    notShow->setObjectName(QStringLiteral("chkNotShowOnStart"));
    // The box shows the opposite of the show-launch setting.
    notShow->setChecked(!GetShowLaunch());
    // Each toggle is written to the settings at once, even if the dialog is then closed without
    // choosing a task.
    connect(notShow, &QCheckBox::toggled, this, [](bool checked) {
        SetShowLaunch(!checked);
        SaveAppSettings();
    });
    layout->addWidget(notShow);
    setMinimumWidth(360);
}

void TStartTaskDlg::AddLink(const QString& name, const QString& caption, QAction* action, int row)
{
    // A button drawn as a link: one Tab stop, Return or Space presses it, and
    // assistive technology sees a button with its press action.
    auto* link = new QPushButton(caption, this);
    link->setObjectName(name);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-decoration: underline; text-align: left;"
                                       " border: none; padding: 2px; }"
                                       " QPushButton:focus { outline: 1px dotted palette(text); }"));
    // The action is not triggered here. Choose only records it, and it fires after exec has
    // returned.
    connect(link, &QPushButton::clicked, this, [this, action] { Choose([action] { action->trigger(); }); });
    FGrid->addWidget(link, row, 0);
}

void TStartTaskDlg::AddRecentButton(const QString& name, const QString& listName, int row)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setArrowType(Qt::DownArrow);
    button->setAccessibleName(QStringLiteral("Recent sessions"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->setObjectName(name + QStringLiteral("Menu"));
    // The recent list is read once, when the dialog is built.
    const QStringList files = TRecentFileList(listName).Items();
    for (const QString& file : files)
        connect(menu->addAction(file), &QAction::triggered, this,
                [this, file] { Choose([this, file] { FRoads.OpenSessionFile(file); }); });
    button->setMenu(menu);
    // With no recent files the button is disabled, since its menu would be empty.
    button->setEnabled(!files.isEmpty());
    FGrid->addWidget(button, row, 1);
}

void TStartTaskDlg::Choose(std::function<void()> road)
{
    // A new choice replaces any earlier one, and accept ends the exec in Execute.
    FChosen = std::move(road);
    accept();
}

void TStartTaskDlg::Execute()
{
    // Clearing first means closing the dialog without a choice, such as with Escape, runs nothing,
    // even when the dialog is shown again.
    FChosen = nullptr;
    exec();
    // The choice runs only after the modal loop has ended, so the dialog is closed before the
    // wizard or session starts.
    if (FChosen)
        FChosen();
}
