// SPDX-License-Identifier: MIT
#pragma once
// A workspace file (".xtw"): one line per open page that can be reopened, in
// tab order. What a line means is the form manager's business.

#include <QString>

class TFormManager;

class TWorkspace {
public:
    explicit TWorkspace(TFormManager& manager) : FManager(manager) {}

    // Raises "Cannot write workspace file \"...\": " + the reason.
    void Save(const QString& fileName);
    // Raises "Cannot read workspace file \"...\": " + the reason. Blank lines
    // are skipped; a line the form manager cannot open raises its error before
    // any page opens.
    void Open(const QString& fileName);

private:
    TFormManager& FManager;
};
