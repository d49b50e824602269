// SPDX-License-Identifier: MIT
#pragma once
// Registers the source pages with their bundles and controllers under their
// unit-qualified names ("UJsonSourceUIPackage.TJsonSourceUIPackage"), so that
// the wizards create them by name. Call before anything registers stand-ins:
// the first registration of a name wins.

void RegisterSourcePages();
