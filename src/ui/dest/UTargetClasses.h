// SPDX-License-Identifier: MIT
#pragma once
// Registers the target page, its bundles and its controllers under their
// unit names, so that the wizards create them by name (and they win over
// the wizard's stand-ins). The program's start-up and the screenshots call it.

void RegisterTargetClasses();
