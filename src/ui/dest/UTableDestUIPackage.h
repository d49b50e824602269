// SPDX-License-Identifier: MIT
#pragma once
// The controls of the target page's destination part: the schema bundle and
// the table bundle (table, new/refresh buttons, load type, update key).

#include "UUIPackage.h"

class QComboBox;
class QLabel;
class QToolButton;

class TDestSchemaUIPackage : public TPartUIPackage {
    AMBERTIDE_CLASS(TDestSchemaUIPackage)
public:
    void BindControls(QWidget* form) override;
    QLabel* lblDestSchema = nullptr;
    QComboBox* cbbDestSchema = nullptr;
};

class TDestTableUIPackage : public TPartUIPackage {
    AMBERTIDE_CLASS(TDestTableUIPackage)
public:
    void BindControls(QWidget* form) override;
    QComboBox* cbbDestTable = nullptr;
    QToolButton* btnNewTable = nullptr;
    QToolButton* btnRefreshTables = nullptr;
    QComboBox* cbbLoadType = nullptr;
    QLabel* lblUpdateKey = nullptr;
    QComboBox* cbbUpdateKey = nullptr;
};

// Binding it binds the schema bundle, then the table bundle.
class TTableDestUIPackage : public TPartUIPackage {
    AMBERTIDE_CLASS(TTableDestUIPackage)
public:
    void BindControls(QWidget* form) override;
    TDestSchemaUIPackage& Schema() { return FSchema; }
    TDestTableUIPackage& Table() { return FTable; }

private:
    TDestSchemaUIPackage FSchema;
    TDestTableUIPackage FTable;
};
