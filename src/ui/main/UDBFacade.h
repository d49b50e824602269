// SPDX-License-Identifier: MIT
#pragma once
// The main window's view of the target database: log on, log off, and whether
// the connection is open. The logon window shows its own messages; the
// facade only reports the outcome.

class TDBObjectFactory;

class TDBFacade {
public:
    explicit TDBFacade(TDBObjectFactory& factory) : FFactory(factory) {}

    // Through the logon window; true when the connection is open afterwards.
    // The first logon of a run starts on the kind of database of the last
    // successful one ("LastDBType" of "Software\Corvella\Ambertide").
    bool Logon();
    // True when the connection is closed afterwards.
    bool Logoff();
    bool IsConnected() const;
    TDBObjectFactory& Factory() const { return FFactory; }

private:
    TDBObjectFactory& FFactory;
    bool FKindRestored = false;
};
