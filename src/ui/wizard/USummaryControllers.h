// SPDX-License-Identifier: MIT
#pragma once
// The parts on the summary page: which rows to convert, the error limit and
// the log file, and the preview grid of the source sample under the
// destination's field names.

#include "UDataConvertController.h"

class QComboBox;
class QLineEdit;
class QTableWidget;
class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TDestOptions;
class TSourceOptions;

class TConvertRowsSelectUIPackage : public TPartUIPackage {
    AMBERTIDE_CLASS(TConvertRowsSelectUIPackage)
public:
    void BindControls(QWidget* form) override;
    QComboBox* cbbConvertRows = nullptr;
    QLineEdit* edtConvertRows = nullptr;
    QLineEdit* edtSkipRows = nullptr;
};

class TConvertMiscUIPackage : public TPartUIPackage {
    AMBERTIDE_CLASS(TConvertMiscUIPackage)
public:
    void BindControls(QWidget* form) override;
    QLineEdit* edtErrorsToAllow = nullptr;
    QLineEdit* edtLogFile = nullptr;
};

class TGridPreviewUIPackage : public TPartUIPackage {
    AMBERTIDE_CLASS(TGridPreviewUIPackage)
public:
    void BindControls(QWidget* form) override;
    QTableWidget* grdPreview = nullptr;
};

// "All" or "Part"; the row count is editable only for "Part".
class TConvertRowsSelectController : public TDataConvertController {
    AMBERTIDE_CLASS(TConvertRowsSelectController)
public:
    void CreateView() override;
    void UpdateView() override;
    void UpdateOptions() override;

private:
    TConvertRowsSelectOptions& RowsOptions() const;
    TConvertRowsSelectUIPackage* FControls = nullptr;
};

class TConvertMiscController : public TDataConvertController {
    AMBERTIDE_CLASS(TConvertMiscController)
public:
    void CreateView() override;
    // An empty log file shows the proposal: today's "yyyymmdd.log" in the data folder.
    void UpdateView() override;
    void UpdateOptions() override;
    static QString ProposedLogFile();

private:
    TConvertMiscOptions& MiscOptions() const;
    TConvertMiscUIPackage* FControls = nullptr;
};

// The sample rows of the source with a row-number column in front; each
// column is headed by the destination field it goes to, and the columns not
// converted are hidden.
class TGridPreviewController : public TDataConvertController {
    AMBERTIDE_CLASS(TGridPreviewController)
public:
    void CreateView() override;
    void UpdateView() override;
    void SetItemOptions(TSourceOptions* source, TDestOptions* dest) override;
    void PartChanged(TChangedPart part) override { UpdateView(); }

private:
    TGridPreviewUIPackage* FControls = nullptr;
    TSourceOptions* FSource = nullptr;
    TDestOptions* FDest = nullptr;
};
