// SPDX-License-Identifier: MIT
#pragma once
// The convert page of a session of many files: a second bar with its labels
// shows the items, through a batch outputer handed to the executor.

#include "UConvertSessionExecuteController.h"

class TBatchOutputer;
class TItemGridControl;

class TNItemConvertExecuteUIPackage : public TConvertExecuteUIPackage {
    AMBERTIDE_CLASS(TNItemConvertExecuteUIPackage)
public:
    TNItemConvertExecuteUIPackage();
    ~TNItemConvertExecuteUIPackage() override;
    void BindControls(QWidget* form) override;
    void ShowPending() override;

    QProgressBar* pbItems = nullptr;
    QLabel* lblItemMessage = nullptr;
    QLabel* lblItemPercent = nullptr;
    QLabel* lblItemNotify = nullptr;

    TProgressBarControl* ItemBar() const { return FItemBar.get(); }
    TLabelControl* ItemStatusLabel() const { return FItemStatus.get(); }
    TLabelControl* ItemPercentLabel() const { return FItemPercent.get(); }
    TLabelControl* ItemNoticeLabel() const { return FItemNotice.get(); }
    // The pages of this product show no item grid.
    TItemGridControl* ItemGrid() const { return nullptr; }

private:
    std::unique_ptr<TQtProgressBarControl> FItemBar;
    std::unique_ptr<TQtLabelControl> FItemStatus;
    std::unique_ptr<TQtLabelControl> FItemPercent;
    std::unique_ptr<TQtLabelControl> FItemNotice;
};

class TNItemConvertSessionExecuteController : public TConvertSessionExecuteController {
    AMBERTIDE_CLASS(TNItemConvertSessionExecuteController)
public:
    TNItemConvertSessionExecuteController();
    ~TNItemConvertSessionExecuteController() override;
    // The bundle must be a TNItemConvertExecuteUIPackage.
    void CreateView() override;
    TBatchOutputer* BatchOutputer() const { return FBatchOutputer.get(); }

private:
    std::unique_ptr<TBatchOutputer> FBatchOutputer;
};
