// SPDX-License-Identifier: MIT
#pragma once
// The application's target database on a fresh database of the test
// server (socket folder AMBERTIDE_PG_DIR, user and password "ambertide"),
// logged on from parameters, dropped and back to the Access kind afterwards.

#include "MainFixture.h"

#include "UUniConnection.h"

class TDBObjectFactory;

class TPgWindowsFixture : public TMainFixture {
public:
    void SetUp() override;
    void TearDown() override;

    // The pg_ parameters of the test server for a database.
    static TStringList LogonParams(const QString& database);
    int Exec(const QString& sql);

    TDBObjectFactory* Target = nullptr;
    QString Database;

private:
    TUniConnection FAdmin;
};
