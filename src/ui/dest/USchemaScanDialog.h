// SPDX-License-Identifier: MIT
#pragma once
// The pass over every record of a wizard's source, with a progress dialog
// whose Stop ends it early; the proposal then comes from the records read.

class QWidget;
class TSourceSetOptions;

// Nothing when the source's columns and types already come from such a pass.
void ScanSourceRecords(QWidget* parent, TSourceSetOptions& set);
