// SPDX-License-Identifier: MIT
#pragma once
// "Start a task - Ambertide": the four ways into an import, the recent
// session files of each wizard, and "Do not show on start". A link only
// records what was chosen and closes the dialog; the choice runs after it has
// closed.

#include <QDialog>
#include <functional>

class QAction;
class QGridLayout;

struct TLaunchRoads {
    QAction* Wizard1To1 = nullptr;
    QAction* WizardNTo1 = nullptr;
    QAction* Session1To1 = nullptr;
    QAction* SessionNTo1 = nullptr;
    // Opens a session file in its wizard.
    std::function<void(const QString& fileName)> OpenSessionFile;
};

class TStartTaskDlg : public QDialog {
    Q_OBJECT
public:
    TStartTaskDlg(const TLaunchRoads& roads, QWidget* parent = nullptr);
    // Shows the dialog modally, then runs the chosen road.
    void Execute();

private:
    void AddLink(const QString& name, const QString& caption, QAction* action, int row);
    void AddRecentButton(const QString& name, const QString& listName, int row);
    void Choose(std::function<void()> road);

    QGridLayout* FGrid;
    TLaunchRoads FRoads;
    std::function<void()> FChosen;
};
