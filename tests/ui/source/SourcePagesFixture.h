// SPDX-License-Identifier: MIT
#pragma once
// The source pages inside real wizards: the wizard fixture's application,
// database and stand-ins for the target page, with the real source pages
// registered first (the first registration of a name wins).

#include "WizardFixture.h"

#include <QTreeWidget>

class TSourcePagesFixture : public TWizardFixture {
public:
    void SetUp() override;

    // A new "Import 1 File to 1 Table" wizard (from a file or, with fromUrl, a URL).
    std::unique_ptr<T1To1Wizard> NewFileWizard(bool fromUrl = false);
    std::unique_ptr<TNTo1Wizard> NewFolderWizard();
    QString WriteText(const QString& name, const QByteArray& text);

    // Runs action and returns the texts of the message boxes it raised (each answered with OK).
    static QStringList Messages(const std::function<void()>& action);
    // The texts of a tree's nodes, depth first, expanded ones marked with "+"
    // and the current one with "*": "[]+*", "  {}+", "    id".
    static QStringList TreeLines(const QTreeWidget* tree);
    static QStringList GridRow(QWidget* page, const QString& grid, int row);
    static QStringList GridHeader(QWidget* page, const QString& grid);
};
