// SPDX-License-Identifier: MIT
#pragma once
// Plain pages and controllers in the roles of the pages built elsewhere (the
// JSON source page, the folder page, the target page with its field map), so
// that the screenshots and the bench can open a wizard on a saved session
// before those pages exist. A class registered before this call keeps its
// registration: once the real pages register at start-up, they win.

void RegisterWizardStandIns();
