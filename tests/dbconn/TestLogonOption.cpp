// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAccessDBLogonOption.h"
#include "UException.h"
#include "UMyIniFile.h"
#include "UPasswordCipher.h"
#include "URegistry.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QFile>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

// The registry key that every Access logon in these tests is stored under.
const QString AccessList = QStringLiteral("Software\\Corvella\\AccessList");

// Each test starts with an empty registry store of its own.
class LogonOption : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous store path is saved here and restored in TearDown, so other tests keep
        // their own store.
        FSaved = TRegistry::StoreFile();
        TRegistry::SetStoreFile(FDir.File(QStringLiteral("registry.ini")));
    }
    void TearDown() override { TRegistry::SetStoreFile(FSaved); }

    // Returns an option with every field set; UseUnicode is text, and the database path never has
    // to exist because these tests only save and read it.
    TAccessDBLogonOption Filled() const
    {
        TAccessDBLogonOption option;
        option.Username = QStringLiteral("Admin");
        option.Password = QStringLiteral("s3cret");
        option.Database = QStringLiteral("/data/sales.accdb");
        option.UseUnicode = QStringLiteral("True");
        return option;
    }

    TTestDir FDir;
    QString FSaved;
};

TEST_F(LogonOption, RegistryKeyOfAccessLogons)
{
    EXPECT_EQ(TAccessDBLogonOption().GetRegistryKey(), AccessList);
}

TEST_F(LogonOption, SubkeyNamesOfConnectionKeys)
{
    struct TRow { QString key; QString subkey; };
    const TRow rows[] = {
        {QStringLiteral("C:\\db\\new.accdb"), QStringLiteral("C://db//new.accdb")},
        {QStringLiteral("Admin@C:\\db\\new.accdb"), QStringLiteral("Admin@C://db//new.accdb")},
        {QStringLiteral("/home/u/db/new.accdb"), QStringLiteral("/home/u/db/new.accdb")},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        EXPECT_EQ(TRegistry::SubkeyNameOf(row.key), row.subkey);
        TAccessDBLogonOption option = Filled();
        // Saving creates the subkey under the list key, as the KeyExists check that follows
        // expects.
        option.SaveToRegistry(row.key);
        TRegistry reg;
        EXPECT_TRUE(reg.KeyExists(AccessList + QLatin1Char('\\') + row.subkey));
    }
    TStringList remembered;
    TAccessDBLogonOption().GetRememberedLogons(remembered);
    // Asserted before the entries are indexed; the list must give back the original keys, not the
    // subkey names, in the order they were saved: a sorted list would put "/home…" first.
    ASSERT_EQ(remembered.Count(), 3);
    EXPECT_EQ(remembered[0], rows[0].key);
    EXPECT_EQ(remembered[1], rows[1].key);
    EXPECT_EQ(remembered[2], rows[2].key);
}

TEST_F(LogonOption, RememberedListSkipsLastTime)
{
    TRegistry reg;
    // Passing true to OpenKey creates a "LastTime" subkey beside a real logon; the remembered list
    // must leave it out.
    reg.OpenKey(AccessList + QStringLiteral("\\LastTime"), true);
    reg.WriteString(QStringLiteral("x"), QStringLiteral("1"));
    Filled().SaveToRegistry(QStringLiteral("/a.mdb"));
    TStringList remembered;
    TAccessDBLogonOption().GetRememberedLogons(remembered);
    EXPECT_EQ(remembered.List(), QStringList{QStringLiteral("/a.mdb")});
}

TEST_F(LogonOption, ConnectionKeyAddsTheUsername)
{
    TUniConnection connection;
    connection.SetDatabase(QStringLiteral("/db/new.accdb"));
    TAccessDBLogonOption option;
    // Without a username the key is the database alone, with one it is "user@database"; the host
    // form puts the port after a colon, and the empty last argument adds nothing.
    EXPECT_EQ(option.GetConnectionKey(connection), QStringLiteral("/db/new.accdb"));
    connection.SetUsername(QStringLiteral("Admin"));
    EXPECT_EQ(option.GetConnectionKey(connection), QStringLiteral("Admin@/db/new.accdb"));
    EXPECT_EQ(TDBLogonOption::ComposeConnectionKey(QStringLiteral("u"), QStringLiteral("host"), 5432, QString()),
              QStringLiteral("u@host:5432"));
}

// A registry round trip brings back every field, with the password stored only in its enciphered
// form.
TEST_F(LogonOption, RegistryRoundTripKeepsThePasswordEnciphered)
{
    TAccessDBLogonOption option = Filled();
    option.SavePassword = true;
    option.SaveToRegistry(QStringLiteral("Admin@/data/sales.accdb"));

    TAccessDBLogonOption loaded;
    loaded.LoadFromRegistry(QStringLiteral("Admin@/data/sales.accdb"));
    EXPECT_EQ(loaded.Username, QStringLiteral("Admin"));
    EXPECT_EQ(loaded.Password, QStringLiteral("s3cret"));
    EXPECT_EQ(loaded.Database, QStringLiteral("/data/sales.accdb"));
    EXPECT_EQ(loaded.UseUnicode, QStringLiteral("True"));
    EXPECT_TRUE(loaded.SavePassword);
    EXPECT_TRUE(loaded.PasswordEncrypted);
    EXPECT_FALSE(loaded.UseSSH);

    const QString store = ReadFileText(TRegistry::StoreFile());
    EXPECT_FALSE(store.contains(QStringLiteral("s3cret")));
    // Enciphering the same password again gives the text that was stored, so the test can look for
    // it directly.
    EXPECT_TRUE(store.contains(EncryptPassword(QStringLiteral("s3cret"))));
}

TEST_F(LogonOption, RegistryKeepsNoPasswordWithoutSavePassword)
{
    TAccessDBLogonOption option = Filled();
    option.SavePassword = false;
    option.SaveToRegistry(QStringLiteral("/x.mdb"));
    TAccessDBLogonOption loaded;
    loaded.Password = QStringLiteral("old");
    loaded.LoadFromRegistry(QStringLiteral("/x.mdb"));
    // Loading replaces the earlier "old" password with an empty one instead of keeping it.
    EXPECT_EQ(loaded.Password, QString());
    EXPECT_FALSE(ReadFileText(TRegistry::StoreFile()).contains(QStringLiteral("s3cret")));
}

TEST_F(LogonOption, RegistryDefaultsForMissingValues)
{
    TRegistry reg;
    // A key written by hand with only Database and Password, to see the defaults for the missing
    // values.
    reg.OpenKey(AccessList + QStringLiteral("\\/old.mdb"), true);
    reg.WriteString(QStringLiteral("Database"), QStringLiteral("/old.mdb"));
    reg.WriteString(QStringLiteral("Password"), QStringLiteral("plain"));
    TAccessDBLogonOption loaded;
    loaded.LoadFromRegistry(QStringLiteral("/old.mdb"));
    EXPECT_FALSE(loaded.SavePassword);
    EXPECT_FALSE(loaded.PasswordEncrypted);
    EXPECT_EQ(loaded.Password, QStringLiteral("plain"));  // not enciphered, so read as it is
    // The registry default for UseUnicode is "0", while a session section defaults to "False" (see
    // SessionSectionWithAClearPassword).
    EXPECT_EQ(loaded.UseUnicode, QStringLiteral("0"));
    EXPECT_EQ(loaded.Database, QStringLiteral("/old.mdb"));

    TAccessDBLogonOption never;
    // Loading a key that does not exist still gives the defaults and adds nothing, so the
    // remembered list keeps only "/old.mdb".
    never.LoadFromRegistry(QStringLiteral("/never.mdb"));  // reading remembers nothing
    EXPECT_EQ(never.UseUnicode, QStringLiteral("0"));
    TStringList remembered;
    never.GetRememberedLogons(remembered);
    EXPECT_EQ(remembered.List(), QStringList{QStringLiteral("/old.mdb")});
}

TEST_F(LogonOption, DamagedRegistryPasswordIsReported)
{
    TRegistry reg;
    reg.OpenKey(AccessList + QStringLiteral("\\/bad.mdb"), true);
    // Marks the password as enciphered while it is not hex, so loading has to decode it and fails.
    reg.WriteString(QStringLiteral("PasswordEncrypted"), QStringLiteral("-1"));
    reg.WriteString(QStringLiteral("Password"), QStringLiteral("zz"));
    TAccessDBLogonOption loaded;
    try {
        loaded.LoadFromRegistry(QStringLiteral("/bad.mdb"));
        // Reached only if loading did not throw; FAIL() ends the test there.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Error: not a Hex String"));
    }
}

TEST_F(LogonOption, LastLogonOfTheRole)
{
    TAccessDBLogonOption option;
    EXPECT_EQ(option.ReadLastLogon(), QString());
    // The last logon is stored as value "LastServer" directly under the list key; before any write
    // it reads back empty.
    option.WriteLastLogon(QStringLiteral("Admin@/db/a.mdb"));
    EXPECT_EQ(option.ReadLastLogon(), QStringLiteral("Admin@/db/a.mdb"));
    TRegistry reg;
    // Opened with false, so the read does not create the key.
    reg.OpenKey(AccessList, false);
    EXPECT_EQ(reg.ReadString(QStringLiteral("LastServer")), QStringLiteral("Admin@/db/a.mdb"));
}

TEST_F(LogonOption, SessionSectionCarriesTheEncipheredPasswordWhateverTheSaveFlag)
{
    const QString file = FDir.File(QStringLiteral("s.jif"));
    TAccessDBLogonOption option = Filled();
    // SavePassword is off, yet the section is still expected to carry the enciphered password.
    option.SavePassword = false;
    {
        TMyIniFile ini(file);
        option.SaveToIni(ini, QStringLiteral("TargetDB"));
    }
    const QString text = ReadFileText(file);
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
    TStringList values;
    TMyIniFile(file).ReadSectionValues(QStringLiteral("TargetDB"), values);
    TStringList names;
    // Names are collected in file order, so the comparison below checks their order as well as
    // their set.
    for (int i = 0; i < values.Count(); ++i)
        names.Add(values.Names(i));
    EXPECT_EQ(names.List(), (QStringList{"SavePassword", "PasswordEncrypted", "Password", "UseUnicode", "UseSSH",
                                         "DBType", "Username", "Database"}));
    EXPECT_EQ(values.Values(QStringLiteral("Password")), EncryptPassword(QStringLiteral("s3cret")));
    EXPECT_EQ(values.Values(QStringLiteral("DBType")), QStringLiteral("Access"));

    TAccessDBLogonOption loaded;
    // Loading gives back the clear password and the flags as saved: SavePassword false,
    // PasswordEncrypted true.
    loaded.LoadFromIni(TMyIniFile(file), QStringLiteral("TargetDB"));
    EXPECT_EQ(loaded.Password, QStringLiteral("s3cret"));
    EXPECT_EQ(loaded.Username, QStringLiteral("Admin"));
    EXPECT_EQ(loaded.Database, QStringLiteral("/data/sales.accdb"));
    EXPECT_EQ(loaded.UseUnicode, QStringLiteral("True"));
    EXPECT_FALSE(loaded.SavePassword);
    EXPECT_TRUE(loaded.PasswordEncrypted);
}

// An enciphered password only hides the password from a casual look: a file
// that holds one is readable by its owner only, whatever it was before.
TEST_F(LogonOption, FilesHoldingAnEncipheredPasswordAreTheOwnersOnly)
{
    // The expected permission bits for each case: a file that gets a password ends at 0600, even
    // if it was 0644 before, while one without a password keeps 0644.
    const struct {
        const char* name;
        bool password;
        bool existedReadable;
        mode_t mode;
    } rows[] = {
        {"new session file with a password", true, false, 0600},
        {"readable session file gets a password", true, true, 0600},
        {"readable session file without a password stays as it was", false, true, 0644},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString file = FDir.File(QString::fromLatin1(r.name) + QStringLiteral(".jif"));
        if (r.existedReadable) {
            WriteFileText(file, QStringLiteral("[Load]\r\n"));
            // Asserted so that the mode check below starts from a known 0644 and not from the
            // umask.
            ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0644), 0);
        }
        TAccessDBLogonOption option = Filled();
        // Clearing the password makes the third row save a section with no password at all.
        if (!r.password)
            option.Password.clear();
        {
            TMyIniFile ini(file);
            option.SaveToIni(ini, QStringLiteral("TargetDB"));
        }
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
        // Masking with 0777 keeps only the permission bits and drops the file-type bits from
        // st_mode.
        EXPECT_EQ(st.st_mode & 0777, r.mode);
    }
    TAccessDBLogonOption option = Filled();
    option.SavePassword = true;
    option.SaveToRegistry(QStringLiteral("Admin@/data/sales.accdb"));
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(TRegistry::StoreFile()).constData(), &st), 0);
    // The registry store file is also expected to be owner-only once it holds an enciphered
    // password.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LogonOption, SessionSectionWithAClearPassword)
{
    const QString file = FDir.File(QStringLiteral("s.jif"));
    // With no PasswordEncrypted value, the password is read as it is, UseUnicode defaults to
    // "False" and SavePassword to false.
    WriteFileText(file, QStringLiteral("[TargetDB]\r\nPassword=plain\r\nDatabase=/d/x.mdb\r\n"));
    TAccessDBLogonOption loaded;
    loaded.LoadFromIni(TMyIniFile(file), QStringLiteral("TargetDB"));
    EXPECT_EQ(loaded.Password, QStringLiteral("plain"));
    EXPECT_EQ(loaded.UseUnicode, QStringLiteral("False"));
    EXPECT_FALSE(loaded.SavePassword);
}

// "access_" names win over plain names, an empty "access_" value falls back to the plain one, the
// password is trimmed (" pw " gives "pw"), and a given unicode value comes back lower-cased
// ("TRUE" gives "true") while an absent one gives "False".
TEST_F(LogonOption, ParametersWithFallbacks)
{
    struct TRow { const char* name; QStringList params; QString username, password, database, unicode; };
    const TRow rows[] = {
        {"access names", {"access_username=Admin", "access_password= pw ", "access_database=/d/a.mdb", "access_unicode=TRUE"},
         "Admin", "pw", "/d/a.mdb", "true"},
        {"plain names", {"username=u", "password=p", "database=/d/b.accdb"}, "u", "p", "/d/b.accdb", "False"},
        {"access names win", {"database=/d/b.mdb", "access_database=/d/a.mdb"}, "", "", "/d/a.mdb", "False"},
        {"empty access name falls back", {"access_database=", "database=/d/b.mdb", "access_unicode=False"}, "", "",
         "/d/b.mdb", "false"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        TAccessDBLogonOption option;
        option.LoadFromParams(TStringList(row.params));
        EXPECT_EQ(option.Username, row.username);
        EXPECT_EQ(option.Password, row.password);
        EXPECT_EQ(option.Database, row.database);
        EXPECT_EQ(option.UseUnicode, row.unicode);
    }
}

// Each pair uses an "access_" name, has a leading space and a quoted value, in username, password,
// database, unicode order; the password appears in clear text here.
TEST_F(LogonOption, ParamsTextAndDescription)
{
    const TAccessDBLogonOption option = Filled();
    EXPECT_EQ(option.GetParamsText(),
              QStringLiteral(" access_username=\"Admin\" access_password=\"s3cret\" access_database=\"/data/sales.accdb\""
                             " access_unicode=\"True\""));
    EXPECT_EQ(option.GetDescription(), QStringLiteral("DBType: Access, UseSSH: 0, UseUnicode: True"));
    EXPECT_EQ(option.GetDBType(), QStringLiteral("Access"));
    EXPECT_EQ(option.GetDBTypeName(), QStringLiteral("Access"));
}

// Validate checks only that a database is chosen and that the file exists, so a file holding "x"
// passes; success clears LastMessage.
TEST_F(LogonOption, ValidateNamesTheProblem)
{
    TAccessDBLogonOption option;
    EXPECT_FALSE(option.Validate());
    EXPECT_EQ(option.LastMessage, QStringLiteral("Please choose Access file."));
    option.Database = FDir.File(QStringLiteral("none.mdb"));
    EXPECT_FALSE(option.Validate());
    EXPECT_EQ(option.LastMessage, QStringLiteral("File ") + option.Database + QStringLiteral(" not exists."));
    WriteFileText(option.Database, QStringLiteral("x"));
    EXPECT_TRUE(option.Validate());
    EXPECT_EQ(option.LastMessage, QString());
}

// Only a final ".accdb", in any case, gives "dvAccdb"; "/db/accdb" with no dot and "x.accdb.bak"
// give "dvAuto".
TEST_F(LogonOption, AppliesDriverVersionByExtension)
{
    struct TRow { const char* file; const char* version; };
    const TRow rows[] = {
        {"/db/new.accdb", "dvAccdb"}, {"/db/NEW.ACCDB", "dvAccdb"}, {"/db/x.AccDb", "dvAccdb"},
        {"/db/data.MDB", "dvAuto"},   {"/db/data.mdb", "dvAuto"},   {"/db/accdb", "dvAuto"},
        {"/db/x.accdb.bak", "dvAuto"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.file);
        TAccessDBLogonOption option = Filled();
        option.Database = QLatin1String(row.file);
        TUniConnection connection;
        option.ApplyToConnection(connection);
        EXPECT_EQ(connection.Database(), option.Database);
        EXPECT_EQ(connection.Username(), QStringLiteral("Admin"));
        EXPECT_EQ(connection.Password(), QStringLiteral("s3cret"));
        EXPECT_EQ(connection.SpecificOption(QStringLiteral("UseUnicode")), QStringLiteral("True"));
        EXPECT_EQ(connection.SpecificOption(QStringLiteral("DriverVersion")), QLatin1String(row.version));
        // Exactly two specific options are set, UseUnicode and DriverVersion, so applying adds
        // nothing else to the connection.
        EXPECT_EQ(connection.SpecificOptions().Count(), 2);

        TAccessDBLogonOption read;
        // Reading the connection back into a fresh option must return every field that was applied
        // to it.
        read.ReadFromConnection(connection);
        EXPECT_EQ(read.Database, option.Database);
        EXPECT_EQ(read.Username, option.Username);
        EXPECT_EQ(read.Password, option.Password);
        EXPECT_EQ(read.UseUnicode, option.UseUnicode);
    }
}

}  // namespace
