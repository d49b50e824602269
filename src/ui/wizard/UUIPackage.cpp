// SPDX-License-Identifier: MIT
#include "UUIPackage.h"

// Records the form, then binds each part that was set to that same form. Parts never set are
// skipped.
void TConvertUIPackage::BindControls(QWidget* form)
{
    TUIPackage::BindControls(form);
    for (auto& part : FParts)
        if (part)
            part->BindControls(form);
}
