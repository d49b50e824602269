// SPDX-License-Identifier: MIT
#include "UConvertSessionSaveLoadAgent.h"

#include "UConvertSession.h"
#include "USessionManager.h"

// Returns true to let the wizard close without saving when the user declines; the catch also
// returns true, so a failure in copying, asking or saving never blocks closing.
bool TConvertSessionSaveLoadAgent::SaveOnClose()
{
    try {
        // The pages are copied before the manager is asked, so the session handed to
        // AskSaveIfChanged and SaveAs holds what the pages show now.
        FMapper.PagesToOptions();
        if (!FManager.AskSaveIfChanged(FSession))
            return true;
        const bool valid = FMapper.ValidatePages();
        if (valid)
            FManager.SaveAs(FSession);
        return valid;
    } catch (...) {
        return true;
    }
}

// Validation comes first here, so invalid pages leave the option objects untouched and nothing is
// written.
bool TConvertSessionSaveLoadAgent::Save()
{
    if (!FMapper.ValidatePages())
        return false;
    FMapper.PagesToOptions();
    return FManager.SaveAs(FSession);
}

void TConvertSessionSaveLoadAgent::Load(const QString& fileName)
{
    FSession.LoadFromFile(fileName);
    FMapper.OptionsToPages();
}
