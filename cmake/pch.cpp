// SPDX-License-Identifier: MIT
// Carrier of the shared precompiled header.
