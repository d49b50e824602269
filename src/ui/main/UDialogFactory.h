// SPDX-License-Identifier: MIT
#pragma once
// The side dialogs of the main window: the launch dialog (at most once per
// run on its own, any time from "Select Task") and the About box.

#include "UStartTaskDlg.h"

class QWidget;

class TDialogFactory {
public:
    TDialogFactory(TLaunchRoads roads, QWidget* parent) : FRoads(std::move(roads)), FParent(parent) {}

    // The launch dialog, unless it was shown in this run or "Do not show on start" was ticked.
    void ShowLaunchOnStart();
    void ShowLaunch();
    bool LaunchShown() const { return FLaunchShown; }
    void ShowAbout();

private:
    TLaunchRoads FRoads;
    QWidget* FParent;
    bool FLaunchShown = false;
};
