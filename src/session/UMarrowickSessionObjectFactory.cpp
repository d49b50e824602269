// SPDX-License-Identifier: MIT
#include "UMarrowickSessionObjectFactory.h"

TMarrowickSessionObjectFactory::TMarrowickSessionObjectFactory()
{
    // Virtual calls made from a constructor reach this class's overrides, not those of any class
    // derived from it.
    Initialize();
}

TSessionFileSetting TMarrowickSessionObjectFactory::OneFileSetting()
{
    // The filter text holds a label and its mask separated by '|'; the extension text repeats the
    // mask's extension without the dot.
    return {QStringLiteral("1To1SessionList"), QStringLiteral("1 To 1 Json Import Session (*.jif)|*.jif"),
            QStringLiteral("jif"), QStringLiteral("Load")};
}

TSessionFileSetting TMarrowickSessionObjectFactory::FolderSetting()
{
    return {QStringLiteral("NTo1SessionList"), QStringLiteral("N To 1 Json Import Session (*.jin)|*.jin"),
            QStringLiteral("jin"), QStringLiteral("Load")};
}

void TMarrowickSessionObjectFactory::RegisterExtensions()
{
    // These extensions include the dot, and each one maps to its convert type.
    RegisterExtension(QStringLiteral(".jif"), ConvertTypes::JsonToTable);
    RegisterExtension(QStringLiteral(".jin"), ConvertTypes::JsonSetToTable);
}

void TMarrowickSessionObjectFactory::RegisterSessionFileSettings()
{
    // One setting per convert type: JsonToTable gets the one-file setting and JsonSetToTable the
    // folder setting.
    RegisterSessionFileSetting(ConvertTypes::JsonToTable, OneFileSetting());
    RegisterSessionFileSetting(ConvertTypes::JsonSetToTable, FolderSetting());
}

void TMarrowickSessionObjectFactory::RegisterClasses()
{
    // "Json" and "Table" are the item types under which the class names are entered.
    const QString json = QStringLiteral("Json");
    const QString table = QStringLiteral("Table");
    RegisterSourceClass(json, SessionRoles::SourceUIPackage, QStringLiteral("JsonSourceUIPackage"));
    RegisterSourceClass(json, SessionRoles::SourceOptions, QStringLiteral("JsonSourceOptions"));
    RegisterSourceClass(json, SessionRoles::SourceController, QStringLiteral("JsonSourceController"));
    RegisterDestClass(table, SessionRoles::DestUIPackage, QStringLiteral("TableDestUIPackage"));
    RegisterDestClass(table, SessionRoles::DestOptions, QStringLiteral("TableDestOptions"));
    RegisterDestClass(table, SessionRoles::DestController, QStringLiteral("TableDestController"));
    // The folder-choice roles are entered on the Json source side, next to the plain source roles.
    RegisterSourceClass(json, SessionRoles::SourceSetChoiceUIPackage, QStringLiteral("FolderChoiceUIPackage"));
    RegisterSourceClass(json, SessionRoles::SourceSetChoiceOptions, QStringLiteral("FolderChoiceOptions"));
    RegisterSourceClass(json, SessionRoles::SourceSetChoiceController, QStringLiteral("FolderChoiceController"));
}

TWizardDialogChoice TMarrowickSessionObjectFactory::GetWizardDialogChoice(const QString& itemType,
                                                                         const QString& dialogName) const
{
    // Each row pairs a dialog name and an item type with a form and a file mask; an empty mask is
    // returned as given.
    const struct {
        const char* dialog;
        const char* item;
        const char* form;
        const char* mask;
    } choices[] = {
        {"Source", "Json", "TOpenJsonDlg", ""},
        {"SourceFirst", "JsonSet", "TOpenJsonDlg", ""},
        {"SourceSet", "JsonSet", "TOpenFolderDlg", "*.json;*.dat;*.*"},
        {"Dest", "Table", "TSetTableDlg", ""},
    };
    // Both names must match exactly and with case, and the first matching row wins. For example,
    // "SourceSet" with "JsonSet" gives TOpenFolderDlg, while "SourceSet" with "Json" falls through
    // to the base.
    for (const auto& c : choices)
        if (dialogName == QLatin1String(c.dialog) && itemType == QLatin1String(c.item))
            return {QLatin1String(c.form), QLatin1String(c.mask)};
    return TConvertSessionObjectFactory::GetWizardDialogChoice(itemType, dialogName);
}
