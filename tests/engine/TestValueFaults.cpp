// SPDX-License-Identifier: MIT
// Values that used to be stored wrong, or dropped without a word, run end to
// end: a JSON file, a session file, the executor and a table of the engine.
// Each row states what the table must hold afterwards, how many records go to
// the bad file and what the log must say.

#include "RealSessionFixture.h"

namespace {

// One end-to-end case: the row's own table, the bytes of its input file and what the run must
// leave behind; StoresWhatTheFileSaysOrRefusesTheRecord runs each entry of Rows once, and Name
// also becomes the test's name.
struct TFaultRow {
    const char* Name;
    const char* Ddl;          // the table t
    QByteArray Json;          // JSON lines unless DataItem says otherwise
    QStringList Keys;         // further session keys: DestFields, Sublevel, DataItem
    const char* Select;       // read back, each row's values joined by "|"
    // Compared whole and in order with what Select returns; a null value reads back as nothing
    // after its bar, as "10|" and "3|" show.
    QStringList Stored;
    int Rejected;             // records in the bad file
    QStringList LogHas;       // lines the log holds
};

// Test lists name a row, not its bytes.
void PrintTo(const TFaultRow& row, std::ostream* os)
{
    *os << row.Name;
}

// Builds count lines from one template, each with every "#" replaced by its 1-based number; for
// example, Lines(3, R"({"id":10#})") gives ids 101, 102 and 103.
QByteArray Lines(int count, const QByteArray& line)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += QByteArray(line).replace("#", QByteArray::number(i)) + "\n";
    return text;
}

// Each entry becomes one instance of the parameterized test. Where a row checks a count, its input
// is sized to match: the late-members row has 2 + 98 + 2 = 102 lines, which is why it expects
// "102|x".
const TFaultRow Rows[] = {
    {"day-first dates keep day and month",
     "create table t (id Long, a DateTime, b DateTime, c DateTime, d DateTime)",
     R"({"id":1,"a":"01.02.2020","b":"01/02/2020","c":"01-02-2020","d":"01/02/2020 13:14"})" "\n",
     {"DestFields=id*Long**|a*DateTime*dd.mm.yyyy*|b*DateTime*dd/mm/yyyy*|c*DateTime*dd-mm-yyyy*"
      "|d*DateTime*dd/mm/yyyy hh:mi*"},
     "select id, a, b, c, d from t",
     {"1|2020-02-01 00:00:00|2020-02-01 00:00:00|2020-02-01 00:00:00|2020-02-01 13:14:00"}, 0, {}},
    {"a yes/no word made a Long column: other words are refused, numbers kept",
     "create table t (id Long, n Long)",
     R"({"id":1,"n":"true"})" "\n" R"({"id":2,"n":"abc"})" "\n" R"({"id":3,"n":"no"})" "\n"
         R"({"id":4,"n":"5"})" "\n",
     {"DestFields=id*Long**|n*Long**"}, "select id, n from t order by id", {"1|1", "3|0", "4|5"}, 1,
     {"Set Value Error, at  Row 2, Col: 1 [n], Value: abc"}},
    {"fractions are refused by integer columns on their exact digits",
     "create table t (id Long, n Long)",
     R"({"id":1,"n":"0.30000000000000004"})" "\n" R"({"id":2,"n":"2.9999999999999999999"})" "\n"
         R"({"id":3,"n":12345678901.5})" "\n" R"({"id":4,"n":"3"})" "\n",
     {"DestFields=id*Long**|n*Long**"}, "select id, n from t order by id", {"4|3"}, 3,
     {"Set Value Error, at  Row 1, Col: 1 [n], Value: 0.30000000000000004",
      "Set Value Error, at  Row 2, Col: 1 [n], Value: 2.9999999999999999999"}},
    {"a decimal keeps every digit its column holds",
     "create table t (id Long, d Decimal(28,10), e Decimal(5,2))",
     R"({"id":1,"d":"123456789.0123456789","e":1.25})" "\n"
         R"({"id":2,"d":99999999999999999.9999999999,"e":"-999.994"})" "\n"
         R"({"id":3,"d":"1e-10","e":"1000"})" "\n",
     {"DestFields=id*Long**|d*Decimal**|e*Decimal**"}, "select id, d, e from t order by id",
     {"1|123456789.0123456789|1.25", "2|99999999999999999.9999999999|-999.99"}, 1, {}},
    {"a flattened name that clashes gets a counter",
     "create table t (ab Text(10), ab2 Text(10), c Long)",
     R"({"a.b":"dotted","a":{"b":"nested"},"c":1})" "\n",
     {"Sublevel=2", "DestFields=ab*Text**|ab2*Text**|c*Long**"}, "select ab, ab2, c from t",
     {"dotted|nested|1"}, 0, {}},
    {"members first met after the first line become columns; later ones are logged",
     "create table t (id Long, late Text(10), never Text(10))",
     R"({"id":1})" "\n" R"({"id":2,"late":"x"})" "\n" + Lines(98, R"({"id":10#})")
         + R"({"id":200,"later":"y"})" "\n" R"({"id":201,"later":"z","latest":1})" "\n",
     {"DestFields=id*Long**|late*Text**"}, "select count(*), max(late) from t", {"102|x"}, 0,
     {"Member \"later\" is not a column: 2 records carried it and its values were not imported; import= with alter=1 adds a field for it.",
      "Member \"latest\" is not a column: 1 records carried it and its values were not imported; import= with alter=1 adds a field for it."}},
    {"any column name makes a parameter",
     "create table t ([+1] Long, [a+b] Text(5), [c=d] Text(5), [e;f] Text(5), [g,h] Text(5), [{i}] Text(5), [-1] Long)",
     R"({"+1":1,"a+b":"ab","c=d":"cd","e;f":"ef","g,h":"gh","{i}":"i","-1":2})" "\n",
     {}, "select [+1], [a+b], [c=d], [e;f], [g,h], [{i}], [-1] from t", {"1|ab|cd|ef|gh|i|2"}, 0, {}},
    {"ISO 8601 date-times keep their clock time",
     "create table t (id Long, d DateTime)",
     R"({"id":1,"d":"2024-10-01T12:00:00Z"})" "\n" R"({"id":2,"d":"2024-10-01T12:00:00.250+02:00"})" "\n"
         R"({"id":3,"d":"2024-10-01T23:30:00-0500"})" "\n" R"({"id":4,"d":"2024-10-01T12:00:00.123456789+05:30"})" "\n",
     {"DestFields=id*Long**|d*DateTime**"}, "select id, d from t order by id",
     {"1|2024-10-01 12:00:00", "2|2024-10-01 12:00:00", "3|2024-10-01 23:30:00", "4|2024-10-01 12:00:00"}, 0, {}},
    {"yes/no columns read yes/no words and refuse any other value",
     "create table t (id Long, b YesNo)",
     R"({"id":1,"b":true})" "\n" R"({"id":2,"b":"yes"})" "\n" R"({"id":3,"b":"on"})" "\n" R"({"id":4,"b":" N "})" "\n"
         R"({"id":5,"b":-1})" "\n" R"({"id":6,"b":0})" "\n" R"({"id":7,"b":2.5})" "\n" R"({"id":8,"b":"maybe"})" "\n"
         R"({"id":9,"b":false})" "\n" R"({"id":10,"b":null})" "\n",
     {"DestFields=id*Long**|b*YesNo**"}, "select id, b from t order by id",
     {"1|True", "2|True", "3|True", "4|False", "5|True", "6|False", "9|False", "10|"}, 2,
     {"Set Value Error, at  Row 7, Col: 1 [b], Value: 2.5", "Set Value Error, at  Row 8, Col: 1 [b], Value: maybe"}},
    {"memo values are stored as they came",
     "create table t (id Long, m Memo)",
     R"({"id":1,"m":")" + QByteArray(100000, 'x') + R"("})" "\n" R"({"id":2,"m":""})" "\n" R"({"id":3,"m":null})" "\n"
         R"({"id":4,"m":"\u00e9t\u00e9 \u4e2d \ud83d\ude00 \"quoted\" line\nbreak"})" "\n",
     {"DestFields=id*Long**|m*Memo**"}, "select id, m from t order by id",
     {"1|" + QString(100000, QLatin1Char('x')), "2|", "3|",
      "4|\u00e9t\u00e9 \u4e2d \U0001F600 \"quoted\" line\nbreak"}, 0, {}},
};

// The real-session fixture supplies the database, the folder and Run; WithParamInterface gives
// each instance one TFaultRow through GetParam.
class TValueFaultTest : public TRealSessionTest, public ::testing::WithParamInterface<TFaultRow> {};

TEST_P(TValueFaultTest, StoresWhatTheFileSaysOrRefusesTheRecord)
{
    const TFaultRow& row = GetParam();
    // The table is created through the same connection that is later queried, so the run writes
    // into exactly the table the row describes.
    DBFactory->Connection().ExecSQL(QString::fromUtf8(row.Ddl));
    const QString json = Dir.File(QStringLiteral("data.json"));
    WriteFileBytes(json, row.Json);
    // data.json and run.log have fixed names, so the bad file to look for is always data_bad.txt.
    const QString log = Dir.File(QStringLiteral("run.log"));
    // The row's keys come first: a key read twice keeps its first value.
    const QStringList keys = row.Keys + QStringList{"ConvertType=JsonToTable", "SourceStoreType=File",
                                                    "SourceFile=" + json, "DataItem=[]", "Sublevel=1", "DestTable=t",
                                                    "LoadType=0", "ErrorsToAllow=10", "LogFile=" + log};
    // ASSERT stops the case here if the run cannot be done, so that the comparisons below never
    // read a table the run did not write.
    ASSERT_TRUE(Run(Write(QStringLiteral("s.jif"), keys), log));

    TUniQuery query(&DBFactory->Connection());
    query.SetSQL(QString::fromUtf8(row.Select));
    query.Open();
    QStringList stored;
    // Reads every row the query returns, turning each field to text with AsString, so stored
    // matches the "a|b|c" form of row.Stored.
    for (; !query.Eof(); query.Next()) {
        QStringList values;
        for (int c = 0; c < query.FieldCount(); ++c)
            values << query.Fields(c).AsString();
        stored << values.join(QLatin1Char('|'));
    }
    EXPECT_EQ(stored, row.Stored);

    const QString bad = Dir.File(QStringLiteral("data_bad.txt"));
    // Counts CRLF line ends and subtracts one for the header line, so a bad file with a header and
    // two records gives 2. No bad file counts as 0, which is what the rows that refuse nothing
    // expect. This count holds only while no record holds a CRLF of its own.
    const int badLines = QFileInfo::exists(bad) ? int(ReadFileText(bad).count(QStringLiteral("\r\n"))) - 1 : 0;
    EXPECT_EQ(badLines, row.Rejected);
    const QString text = LogLines(log).join(QLatin1Char('\n'));
    // Each expected line only has to appear somewhere in the joined log, so a line carrying a time
    // or other prefix still matches.
    for (const QString& line : row.LogHas)
        EXPECT_TRUE(text.contains(line)) << text.toStdString();
}

// Names each instance after its row, because a gtest parameter name may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, TValueFaultTest, ::testing::ValuesIn(Rows), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.Name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

}  // namespace
