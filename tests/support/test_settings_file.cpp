// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SettingsFile.h"

#include "common/CaseName.h"
#include "common/FileBytes.h"
#include "common/FileSizeLimit.h"
#include "common/FolderEvents.h"
#include "common/OtherUser.h"
#include "common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ostream>
#include <string>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a save says: "saved", or the file and the reason it gives.
QString Told(const SaveResult& result)
{
    // The reason is read only after this test fails, because a saved result need not carry a
    // failure to look into.
    if (result.Saved())
        return QStringLiteral("saved");
    return result.failure->file + QStringLiteral(": ") + result.failure->reason;
}

// Every settings test works in a folder of its own.
class SettingsFolder
{
public:
    // QTemporaryDir does not throw when the folder cannot be made, so this is the sole sign of it.
    // SetUp asks before a test touches the folder.
    bool IsValid() const { return m_dir.isValid(); }
    // An empty name gives the folder itself, which several tests use to watch it, hand it over or
    // change its permissions. The name must be relative: QTemporaryDir answers an absolute one
    // with an empty path.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Every entry of the folder, hidden ones too: a temporary file left
    // behind by a failed rewrite shows here.
    QStringList Entries() const
    {
        // QDir::System brings in pipes and dangling links, which QDir leaves out by default. The
        // pipe test counts on it. Sorting by name keeps comparisons with a fixed list stable.
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    // The folder and whatever is in it are deleted when this member goes out of life, so tests do
    // not clean up after themselves.
    QTemporaryDir m_dir;
};

// gtest builds a new fixture object for each test, parameterised cases included, so no file of one
// case can be seen by another.
class SettingsFileTest : public testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body. The check stands here and not in a
    // constructor because ASSERT_TRUE returns from the function, which a constructor does not
    // allow.
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    // Must stay declared before m_file: members are initialised in order of declaration, and the
    // initialiser of m_file calls into this one.
    SettingsFolder m_folder;
    // Just an absolute path. No file stands there until a test writes one, so tests of a missing
    // file can use it untouched.
    const QString m_file = m_folder.Path(QStringLiteral("Rules.vollix"));
};

// ---- Round trips through a new file -----------------------------------

struct RoundTripCase
{
    const char* name;
    QString key;
    QString value;
    // The whole line as it should stand on disk, key and "=" included but without the closing line
    // feed, which the test adds.
    QByteArray line;
};

class SettingsFileRoundTrip : public SettingsFileTest, public testing::WithParamInterface<RoundTripCase>
{
};

// Each case starts with no file, stores one entry, and checks the bytes before reading back. A
// mistake that writing and reading share, such as both leaving out an escape, would pass the reads
// but not the comparison of bytes.
TEST_P(SettingsFileRoundTrip, NewFileHoldsOneLineAndReadsBack)
{
    const RoundTripCase& c = GetParam();
    SettingsFile::Write(m_file, c.key, c.value);
    // The whole file is compared, so a header, a byte order mark or a missing last line feed would
    // fail here too.
    EXPECT_EQ(Bytes(m_file), c.line + '\n');
    EXPECT_EQ(SettingsFile::Read(m_file, c.key), c.value);
    // Keys match without regard to case. The Cyrillic key among the cases shows that this goes
    // beyond ASCII.
    EXPECT_EQ(SettingsFile::Read(m_file, c.key.toUpper()), c.value);
    EXPECT_EQ(SettingsFile::Read(m_file, c.key.toLower()), c.value);

    // A second store of the key rewrites that one line.
    SettingsFile::Write(m_file, c.key, QStringLiteral("again"));
    // Cuts the expected line behind its first "=", which ends the key. For "edReplace1=a=b=c" that
    // is at index 10, so the first 11 bytes, "edReplace1=", stay and "again" follows. The later
    // "=" signs belong to the old value and go with it.
    EXPECT_EQ(Bytes(m_file), c.line.left(c.line.indexOf('=') + 1) + "again\n");
    EXPECT_EQ(SettingsFile::Read(m_file, c.key), QStringLiteral("again"));
}

// The literals are escaped once more for C++. LooksQuoted stores the seven characters $'a\nb',
// where \n is a backslash and a letter. On disk they become $'$\'a\\nb\'': each quote and
// backslash inside gains a backslash, while "$", "a", "n" and "b" stay. Unquoted, the value would
// read back with a real line feed in it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileRoundTrip,
    testing::Values(
        RoundTripCase{"Plain", QStringLiteral("Name"), QStringLiteral("Value"), "Name=Value"},
        RoundTripCase{"NegativeNumber", QStringLiteral("X"), QStringLiteral("-1"), "X=-1"},
        RoundTripCase{"Boolean", QStringLiteral("Save"), QStringLiteral("True"), "Save=True"},
        RoundTripCase{"ValueHoldsEquals", QStringLiteral("edReplace1"), QStringLiteral("a=b=c"),
                      "edReplace1=a=b=c"},
        RoundTripCase{"EmptyValue", QStringLiteral("LastProfile"), QString(), "LastProfile="},
        RoundTripCase{"BlanksKept", QStringLiteral("edAddPrefix"), QStringLiteral("  x "),
                      "edAddPrefix=  x "},
        RoundTripCase{"Path", QStringLiteral("LastProfile"), QStringLiteral("/home/ann/My Rules/a.vollix"),
                      "LastProfile=/home/ann/My Rules/a.vollix"},
        RoundTripCase{"UnicodeKeyAndValue", QStringLiteral("Ключ"), QStringLiteral("Ёж 😀 é"),
                      QStringLiteral("Ключ=Ёж 😀 é").toUtf8()},
        // A backslash without a line break is stored as it always was.
        RoundTripCase{"BackslashesAsTyped", QStringLiteral("edReplace1"), QStringLiteral("C:\\new\\x\\"),
                      "edReplace1=C:\\new\\x\\"},
        RoundTripCase{"BackslashNAsTyped", QStringLiteral("edReplace1"), QStringLiteral("a\\nb"),
                      "edReplace1=a\\nb"},
        RoundTripCase{"DollarQuoteNotClosed", QStringLiteral("edAddPrefix"), QStringLiteral("$'a"),
                      "edAddPrefix=$'a"},
        // A value with a line break is quoted; no part of it stands on a
        // line of its own.
        RoundTripCase{"LineFeed", QStringLiteral("edBuild"), QStringLiteral("A\nB"), "edBuild=$'A\\nB'"},
        RoundTripCase{"CrLf", QStringLiteral("edBuild"), QStringLiteral("A\r\nB"), "edBuild=$'A\\r\\nB'"},
        RoundTripCase{"LoneCarriageReturn", QStringLiteral("edBuild"), QStringLiteral("A\rB"),
                      "edBuild=$'A\\rB'"},
        RoundTripCase{"TrailingLineBreak", QStringLiteral("edBuild"), QStringLiteral("A\n"),
                      "edBuild=$'A\\n'"},
        RoundTripCase{"OnlyALineBreak", QStringLiteral("edBuild"), QStringLiteral("\n"), "edBuild=$'\\n'"},
        RoundTripCase{"LineThatLooksLikeAKey", QStringLiteral("edBuild"), QStringLiteral("x\nedFileName=y"),
                      "edBuild=$'x\\nedFileName=y'"},
        RoundTripCase{"BackslashBeforeLineBreak", QStringLiteral("edBuild"), QStringLiteral("A\\\nB\\"),
                      "edBuild=$'A\\\\\\nB\\\\'"},
        RoundTripCase{"QuoteWithLineBreak", QStringLiteral("edBuild"), QStringLiteral("it's\n"),
                      "edBuild=$'it\\'s\\n'"},
        // A value that would be read as quoted is quoted itself.
        RoundTripCase{"LooksQuoted", QStringLiteral("edAddPrefix"), QStringLiteral("$'a\\nb'"),
                      "edAddPrefix=$'$\\'a\\\\nb\\''"},
        RoundTripCase{"LooksQuotedTwice", QStringLiteral("edAddPrefix"), QStringLiteral("$'$\\'a\\\\nb\\''"),
                      "edAddPrefix=$'$\\'$\\\\\\'a\\\\\\\\nb\\\\\\'\\''"},
        // Without a line break behind it, the quoted form is a value like any other.
        RoundTripCase{"LooksQuotedEmpty", QStringLiteral("edAddPrefix"), QStringLiteral("$''"),
                      "edAddPrefix=$''"},
        RoundTripCase{"LooksQuotedWithoutALineBreak", QStringLiteral("edAddPrefix"),
                      QStringLiteral("$'x\\\\y'"), "edAddPrefix=$'x\\\\y'"}),
    CaseName<RoundTripCase>);

// ---- Reading what a file holds ----------------------------------------

struct ReadCase
{
    const char* name;
    // Put on disk as raw bytes, without going through SettingsFile, so that cases can hold line
    // endings and marks that its own writing does not produce.
    QByteArray content;
    QString key;
    // Empty for a missing key as well as for a key with an empty value. QString compares null and
    // empty as equal, so these cases do not tell the two apart.
    QString value;
};

class SettingsFileRead : public SettingsFileTest, public testing::WithParamInterface<ReadCase>
{
};

// The first line whose text before its first "=" matches the key gives the value. With "K=1" and
// "k=2" the answer is "1", and a line without "=" is passed over even when its whole text equals
// the key.
TEST_P(SettingsFileRead, FindsFirstMatchingLine)
{
    const ReadCase& c = GetParam();
    WriteBytes(m_file, c.content);
    EXPECT_EQ(SettingsFile::Read(m_file, c.key), c.value);
    // Even a file with a byte order mark, CRLF endings or no last line feed must not be tidied up
    // by a read.
    EXPECT_EQ(Bytes(m_file), c.content) << "a read changes nothing";
}

// A value is unquoted only when the whole of it is well formed and an escaped line break is
// inside. $'a\n\\b\'c' becomes "a", a line feed, then \b'c. An unknown escape such as \t, a bare
// quote inside, or a last quote that is itself escaped leaves the text as it stands, "$'"
// included. So does $'x\\y', which is well formed but holds no line break.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileRead,
    testing::Values(
        ReadCase{"ExactKey", "A=1\nX=3\n", QStringLiteral("X"), QStringLiteral("3")},
        ReadCase{"KeyOtherCase", "X=3\n", QStringLiteral("x"), QStringLiteral("3")},
        ReadCase{"UnicodeKeyOtherCase", QStringLiteral("ЁЖ=1\nSTRAẞE=2\n").toUtf8(), QStringLiteral("ёж"),
                 QStringLiteral("1")},
        ReadCase{"CapitalSharpSKey", QStringLiteral("STRAẞE=2\n").toUtf8(), QStringLiteral("straße"),
                 QStringLiteral("2")},
        ReadCase{"DoubleSIsOtherKey", "STRASSE=2\n", QStringLiteral("straße"), QString()},
        ReadCase{"MissingKey", "A=1\n", QStringLiteral("B"), QString()},
        ReadCase{"EmptyValue", "A=\nB=2\n", QStringLiteral("A"), QString()},
        ReadCase{"FirstOfTwoLines", "K=1\nk=2\n", QStringLiteral("K"), QStringLiteral("1")},
        ReadCase{"ValueHoldsEquals", "F=a=b\n", QStringLiteral("F"), QStringLiteral("a=b")},
        ReadCase{"BlankBeforeEqualsBelongsToKey", "Key =v\n", QStringLiteral("Key"), QString()},
        ReadCase{"KeyWithItsBlank", "Key = v\n", QStringLiteral("Key "), QStringLiteral(" v")},
        ReadCase{"BlankAfterEqualsBelongsToValue", "Key= v \n", QStringLiteral("Key"), QStringLiteral(" v ")},
        ReadCase{"LineWithoutEqualsIsNoEntry", "Key\nKey=2\n", QStringLiteral("Key"), QStringLiteral("2")},
        ReadCase{"WholeLineIsNoKey", "A=1\nnote\n", QStringLiteral("note"), QString()},
        ReadCase{"EmptyLinesPassedOver", "\n\nA=1\n\nB=2\n", QStringLiteral("B"), QStringLiteral("2")},
        ReadCase{"CrLfLineEndings", "A=1\r\nB=2\r\n", QStringLiteral("A"), QStringLiteral("1")},
        ReadCase{"CrLfLastLine", "A=1\r\nB=2\r\n", QStringLiteral("B"), QStringLiteral("2")},
        ReadCase{"NoLineBreakAtEnd", "A=1\nB=2", QStringLiteral("B"), QStringLiteral("2")},
        ReadCase{"EmptyFile", "", QStringLiteral("A"), QString()},
        ReadCase{"EmptyKeyLine", "=x\n", QString(), QStringLiteral("x")},
        ReadCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBFX=1\n", QStringLiteral("X"), QStringLiteral("1")},
        // A file written before values could hold line breaks: its first line.
        ReadCase{"OldContinuationLinesReadFirstLine", "edBuild=A\nB\nedFileName=x\n",
                 QStringLiteral("edBuild"), QStringLiteral("A")},
        ReadCase{"EscapesOutsideQuotesAsTheyStand", "R=a\\nb\\\n", QStringLiteral("R"),
                 QStringLiteral("a\\nb\\")},
        ReadCase{"QuotedValue", "T=$'a\\n\\\\b\\'c'\n", QStringLiteral("T"), QStringLiteral("a\n\\b'c")},
        ReadCase{"QuotedValueOfCrLfFile", "T=$'a\\r\\nb'\r\n", QStringLiteral("T"), QStringLiteral("a\r\nb")},
        ReadCase{"UnknownEscapeReadAsItStands", "T=$'a\\tb'\n", QStringLiteral("T"),
                 QStringLiteral("$'a\\tb'")},
        ReadCase{"BareQuoteInsideReadAsItStands", "T=$'a'b'\n", QStringLiteral("T"),
                 QStringLiteral("$'a'b'")},
        ReadCase{"EscapedClosingQuoteReadAsItStands", "T=$'a\\'\n", QStringLiteral("T"),
                 QStringLiteral("$'a\\'")},
        ReadCase{"QuoteOnlyReadAsItStands", "T=$'\n", QStringLiteral("T"), QStringLiteral("$'")},
        ReadCase{"QuotedWithoutALineBreakReadAsItStands", "T=$'x\\\\y'\n", QStringLiteral("T"),
                 QStringLiteral("$'x\\\\y'")}),
    CaseName<ReadCase>);

// ---- Storing into a file that holds lines -----------------------------

struct StoreCase
{
    const char* name;
    // The whole content of the file before the store. An empty one still means that a file is
    // there, unlike in ManyCase.
    QByteArray before;
    QString key;
    QString value;
    // The whole content expected afterwards, so lines that the store should not touch are checked
    // along with the one it changes.
    QByteArray after;
};

class SettingsFileStore : public SettingsFileTest, public testing::WithParamInterface<StoreCase>
{
};

TEST_P(SettingsFileStore, RewritesWholeFile)
{
    const StoreCase& c = GetParam();
    // The starting file is written directly, because cases with CRLF endings, stray lines or bytes
    // that are not UTF-8 could not be made through SettingsFile::Write.
    WriteBytes(m_file, c.before);
    SettingsFile::Write(m_file, c.key, c.value);
    EXPECT_EQ(Bytes(m_file), c.after);
    // The settings file must be the one entry left, so a successful store may not leave a
    // temporary file or a backup beside it.
    EXPECT_EQ(m_folder.Entries(), QStringList{QStringLiteral("Rules.vollix")});
}

// Lines without "=" are dropped only behind the entry being stored. Storing edBuild into "A=1,
// edBuild=x, y, an empty line, B=2" removes "y" and the empty line and stops at "B=2". Storing B
// into a file where "y" follows edBuild keeps "y". Line endings are treated differently: one store
// turns CRLF into LF throughout the file, also on lines it does not change.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileStore,
    testing::Values(
        StoreCase{"ReplacedInPlaceKeepsKeySpelling", "A=1\nX=3\nB=2\n", QStringLiteral("x"),
                  QStringLiteral("5"), "A=1\nX=5\nB=2\n"},
        StoreCase{"NewKeyAppended", "A=1\nB=2\n", QStringLiteral("C"), QStringLiteral("3"),
                  "A=1\nB=2\nC=3\n"},
        StoreCase{"FirstOfTwoChangedSecondCarried", "K=1\nA=0\nk=2\n", QStringLiteral("K"),
                  QStringLiteral("9"), "K=9\nA=0\nk=2\n"},
        StoreCase{"LinesWithoutEqualsKept", "junk\n\nA=1\n# note\n", QStringLiteral("B"), QStringLiteral("2"),
                  "junk\n\nA=1\n# note\nB=2\n"},
        StoreCase{"EmptyLinesKeptWhenChanging", "\nA=1\n\n\nB=2\n", QStringLiteral("B"), QStringLiteral("3"),
                  "\nA=1\n\n\nB=3\n"},
        // Lines without "=" after an entry are what an earlier version left
        // of a value with line breaks: storing the entry takes them away.
        StoreCase{"OldContinuationLinesGoWithTheirEntry", "A=1\nedBuild=x\ny\n\nB=2\n",
                  QStringLiteral("edBuild"), QStringLiteral("z"), "A=1\nedBuild=z\nB=2\n"},
        StoreCase{"OldContinuationLinesGoAtTheEnd", "A=1\nedBuild=x\ny\n\n", QStringLiteral("edBuild"),
                  QStringLiteral("x\ny\n"), "A=1\nedBuild=$'x\\ny\\n'\n"},
        StoreCase{"ContinuationOfAnotherEntryStays", "edBuild=x\ny\nB=2\n", QStringLiteral("B"),
                  QStringLiteral("3"), "edBuild=x\ny\nB=3\n"},
        StoreCase{"KeyWithLineBreakStoresNothing", "A=1\n", QStringLiteral("B\nC"), QStringLiteral("2"),
                  "A=1\n"},
        StoreCase{"KeyWithEqualsStoresNothing", "A=1\n", QStringLiteral("A=B"), QStringLiteral("2"), "A=1\n"},
        StoreCase{"CrLfBecomesLf", "A=1\r\nB=2\r\n", QStringLiteral("B"), QStringLiteral("3"), "A=1\nB=3\n"},
        StoreCase{"NoLineBreakAtEnd", "A=1", QStringLiteral("B"), QStringLiteral("2"), "A=1\nB=2\n"},
        StoreCase{"EmptyFile", "", QStringLiteral("A"), QStringLiteral("1"), "A=1\n"},
        StoreCase{"KeyWithBlankIsOtherKey", "Key =v\n", QStringLiteral("Key"), QStringLiteral("w"),
                  "Key =v\nKey=w\n"},
        StoreCase{"ValueWithEqualsStaysWhole", "F=a=b\n", QStringLiteral("G"), QStringLiteral("1"),
                  "F=a=b\nG=1\n"},
        StoreCase{"ValueWithEqualsReplacedWhole", "F=a=b\nG=1\n", QStringLiteral("F"), QStringLiteral("c"),
                  "F=c\nG=1\n"},
        StoreCase{"EmptyValueStored", "A=1\n", QStringLiteral("A"), QString(), "A=\n"},
        StoreCase{"LineBreakInNewValue", "A=1\n", QStringLiteral("edBuild"), QStringLiteral("<NAME>\n<DATE>"),
                  "A=1\nedBuild=$'<NAME>\\n<DATE>'\n"},
        StoreCase{"LineBreakInChangedValue", "A=1\nT=x\nB=2\n", QStringLiteral("T"), QStringLiteral("y\nC=3"),
                  "A=1\nT=$'y\\nC=3'\nB=2\n"},
        StoreCase{"OtherLinesCarriedByteForByte", "Name=caf\xE9\n\xFF\xFE\nX=1\n", QStringLiteral("X"),
                  QStringLiteral("2"), "Name=caf\xE9\n\xFF\xFE\nX=2\n"},
        StoreCase{"UnicodeKeyMatchedInPlace", QStringLiteral("STRAẞE=1\n").toUtf8(), QStringLiteral("straße"),
                  QStringLiteral("2"), QStringLiteral("STRAẞE=2\n").toUtf8()}),
    CaseName<StoreCase>);

TEST_F(SettingsFileTest, LineBreakValueNeverBecomesALineOfItsOwn)
{
    // The value holds text that looks like an entry for B. Written unquoted, it would put a line
    // "B=2" into the file.
    SettingsFile::Write(m_file, QStringLiteral("T"), QStringLiteral("first\nB=2\n"));
    // With a loose "B=2" in the file this store would replace that line and so damage the value of
    // T. It has to append a line of its own instead.
    SettingsFile::Write(m_file, QStringLiteral("B"), QStringLiteral("1"));
    EXPECT_EQ(SettingsFile::Read(m_file, QStringLiteral("T")), QStringLiteral("first\nB=2\n"));
    EXPECT_EQ(SettingsFile::Read(m_file, QStringLiteral("B")), QStringLiteral("1"));
    // One line feed for each of the two entries. Both line breaks in the value of T are escaped
    // and do not count.
    EXPECT_EQ(Bytes(m_file).count('\n'), 2);
}

TEST_F(SettingsFileTest, KeyThatCannotStandOnALineCreatesNoFile)
{
    // A line feed in the key would split the entry into two lines, and "A=B" would read back as
    // key A with a value starting with "B=". Both are refused before a file is created, so not
    // even an empty one appears.
    SettingsFile::Write(m_file, QStringLiteral("A\nB"), QStringLiteral("1"));
    SettingsFile::Write(m_file, QStringLiteral("A=B"), QStringLiteral("1"));
    EXPECT_TRUE(m_folder.Entries().isEmpty());
}

// Every text of up to four characters from those the quoting treats apart:
// one line each, read back as stored, and stored as it stands unless it holds
// a line break or would read as quoted. Quoting escapes character by
// character, so four characters hold every neighbourhood it has; only a text
// that starts with "$'" can read as quoted, and those go on to six
// characters, enough for an escaped line break between the quotes ("$'\n'")
// with a character beside it.
TEST(SettingsFileValues, EveryValueReadsBackFromOneLine)
{
    // Eight characters: a plain letter, the backslash, the quote, "$", line feed, carriage return,
    // "=" and "n". The "n" matters because a backslash before it looks like an escaped line feed.
    const QString alphabet = QStringLiteral("a\\'$\n\r=n");
    // Gives back each text once for each character of the alphabet, with that character at its
    // end, so a list grows eightfold and all its texts stay of one length.
    const auto longer = [&alphabet](const QStringList& texts) {
        QStringList appended;
        for (const QString& text : texts) {
            for (const QChar c : alphabet)
                appended.append(text + c);
        }
        return appended;
    };
    QStringList values{QString()};
    QStringList ofLength{QString()};
    // Adds 8, 64, 512 and 4096 texts to the empty one, 4681 in all. ofLength holds just the texts
    // of the current length, since extending the whole of values would produce the shorter ones
    // again.
    for (int length = 1; length <= 4; ++length) {
        ofLength = longer(ofLength);
        values += ofLength;
    }
    QStringList quoted{QStringLiteral("$'")};
    for (int length = 3; length <= 6; ++length) {
        quoted = longer(quoted);
        // Texts of three and four characters that start with "$'" are in values already from the
        // loop above. Only the 512 of five characters and the 4096 of six are new.
        if (length > 4)
            values += quoted;
    }
    for (const QString& value : values) {
        // Works on bytes in memory. Going through a file for each of more than nine thousand
        // values would make the test far slower.
        const QByteArray content = SettingsFile::WithValues("A=1\n", {{QStringLiteral("K"), value}});
        // One line feed ends "A=1" and one ends the line of K. A third would mean that a line
        // break of the value got out unescaped, and the test stops there with the value shown.
        ASSERT_EQ(content.count('\n'), 2) << value.toStdString();
        // Results come in the order of the keys asked for, not of the lines in the file: K stands
        // second but is named first. Reading A as well shows that its line was left intact.
        EXPECT_EQ(SettingsFile::ValuesIn(content, {QStringLiteral("K"), QStringLiteral("A")}),
                  (QStringList{value, QStringLiteral("1")}))
            << value.toStdString();
        const bool plain = content == "A=1\nK=" + value.toUtf8() + '\n';
        // Deliberately wider than the exact rule for quoting: it does not ask whether a closing
        // quote is there. The check therefore works one way. A value such as "a=n" must be stored
        // as it stands, while for one starting with "$'" and holding \n either form passes, and
        // the read above decides.
        const bool mayBeQuoted = value.contains(u'\n') || value.contains(u'\r')
                                 || (value.startsWith(u"$'")
                                     && (value.contains(u"\\n") || value.contains(u"\\r")));
        EXPECT_TRUE(plain || mayBeQuoted) << value.toStdString();
        // Stored again over itself, the file does not change.
        EXPECT_EQ(SettingsFile::WithValues(content, {{QStringLiteral("k"), value}}), content);
    }
}

// ---- Values exactly as they were given -----------------------------------

struct ExactCase
{
    const char* name;
    QString value;
    // The whole line for the key K as raw bytes, since some of the values are not valid UTF-8 on
    // disk.
    QByteArray line;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ExactCase.
// Printing the name keeps lone surrogates and raw bytes out of the test output.
void PrintTo(const ExactCase& c, std::ostream* out)
{
    *out << c.name;
}

// Makes the single UTF-16 unit that stands for a byte which is not part of valid UTF-8. For 0xE9
// that is 0xDC00 + 0xE9 = 0xDCE9, a low surrogate without its high one, which well-formed text
// does not contain. The cases pass bytes from 0x80 up; those below are plain ASCII and need no
// such form.
QString Escaped(char16_t byte)
{
    return QString(QChar(char16_t(0xDC00 + byte)));
}

class SettingsFileExact : public SettingsFileTest, public testing::WithParamInterface<ExactCase>
{
};

// A value is stored as its own bytes and reads back whole: a leading U+FEFF
// is no byte order mark, and the escaped bytes of a name that is not UTF-8
// are those bytes on disk.
TEST_P(SettingsFileExact, ValueReadsBackAsGiven)
{
    const ExactCase& c = GetParam();
    // Gives the file a first line, so that K does not stand at the very start, where a byte order
    // mark would have its place.
    WriteBytes(m_file, "A=1\n");
    SettingsFile::Write(m_file, QStringLiteral("K"), c.value);
    EXPECT_EQ(Bytes(m_file), "A=1\n" + c.line + '\n');
    EXPECT_EQ(SettingsFile::Read(m_file, QStringLiteral("K")), c.value);
    // The path that reads many keys has to keep these values whole too, even when asked for a
    // single one.
    EXPECT_EQ(SettingsFile::ReadValues(m_file, {QStringLiteral("K")}), QStringList{c.value});

    // Stored again over itself, the file does not change.
    SettingsFile::Write(m_file, QStringLiteral("K"), SettingsFile::Read(m_file, QStringLiteral("K")));
    EXPECT_EQ(Bytes(m_file), "A=1\n" + c.line + '\n');
}

// U+FEFF is EF BB BF in UTF-8. In FeffWithALineBreak the literal is split after \xBF because a hex
// escape in C++ takes in all hex digits that follow, and the "a" of the value is one of them. The
// other cases go on with a character that is no hex digit, or with a new escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileExact,
    testing::Values(
        ExactCase{"LeadingFeff", QStringLiteral("\uFEFFx"), "K=\xEF\xBB\xBFx"},
        ExactCase{"FeffAlone", QStringLiteral("\uFEFF"), "K=\xEF\xBB\xBF"},
        ExactCase{"FeffTwice", QStringLiteral("\uFEFF\uFEFF"), "K=\xEF\xBB\xBF\xEF\xBB\xBF"},
        ExactCase{"EscapedByte", QStringLiteral("caf") + Escaped(0xE9), "K=caf\xE9"},
        ExactCase{"PathOfLegacyNames",
                  QStringLiteral("/home/ann/d") + Escaped(0xE9) + QStringLiteral("j") + Escaped(0xE0)
                      + QStringLiteral("/rules.vollix"),
                  "K=/home/ann/d\xE9j\xE0/rules.vollix"},
        ExactCase{"EscapedByteBeforeFeff", Escaped(0xFF) + QStringLiteral("\uFEFF"), "K=\xFF\xEF\xBB\xBF"},
        ExactCase{"FeffWithALineBreak", QStringLiteral("\uFEFFa\nb"),
                  "K=$'\xEF\xBB\xBF"
                  "a\\nb'"},
        ExactCase{"EscapedByteWithALineBreak", Escaped(0xFF) + QStringLiteral("\n"), "K=$'\xFF\\n'"}),
    CaseName<ExactCase>);

// A file written by another program holds its value's U+FEFF too.
TEST_F(SettingsFileTest, ValueOfAFileFromElsewhereKeepsItsFeff)
{
    // The same three bytes stand here in two roles. At the start of the file they are the byte
    // order mark and must not become part of the key X; behind "=" they belong to the value.
    WriteBytes(m_file, "\xEF\xBB\xBFX=1\nedAddPrefix=\xEF\xBB\xBFnew\n");
    EXPECT_EQ(SettingsFile::Read(m_file, QStringLiteral("X")), QStringLiteral("1"));
    EXPECT_EQ(SettingsFile::Read(m_file, QStringLiteral("edAddPrefix")), QStringLiteral("\uFEFFnew"));
}

// ---- Many keys at once --------------------------------------------------

// One reading serves every key, each read as Read reads it.
TEST_F(SettingsFileTest, ReadValuesReadsTheFileOnceForEveryKey)
{
    // Puts the awkward lines together: one without "=", a key repeated in another case, a lone
    // CRLF ending, a quoted value and an empty one.
    WriteBytes(m_file, "note\nK=1\nk=2\nA=a=b\r\nedBuild=$'x\\ny'\nEmpty=\n");
    // The order differs from that of the file, and "k" and "K" both ask for the same line. "A=a"
    // finds nothing because the line "A=a=b" ends its key at the first "=", and "note" finds
    // nothing because its line has none.
    const QStringList keys{QStringLiteral("A"),   QStringLiteral("k"),       QStringLiteral("Missing"),
                           QStringLiteral("K"),   QStringLiteral("edbuild"), QStringLiteral("Empty"),
                           QStringLiteral("A=a"), QStringLiteral("note")};
    QStringList oneByOne;
    for (const QString& key : keys)
        oneByOne.append(SettingsFile::Read(m_file, key));
    // Fixes the expected values first. Comparing ReadValues with Read alone would also pass if
    // both were wrong in the same way.
    ASSERT_EQ(oneByOne,
              (QStringList{QStringLiteral("a=b"), QStringLiteral("1"), QString(), QStringLiteral("1"),
                           QStringLiteral("x\ny"), QString(), QString(), QString()}));

    // Starts watching after the file was written and read one key at a time, so that those
    // openings are not counted.
    FolderEvents events(m_folder.Path(QString()));
    ASSERT_TRUE(events.IsValid());
    EXPECT_EQ(SettingsFile::ReadValues(m_file, keys), oneByOne);
    EXPECT_EQ(events.Opens(QStringLiteral("Rules.vollix")), 1);
    EXPECT_EQ(events.Writes(QStringLiteral("Rules.vollix")), 0);
}

TEST_F(SettingsFileTest, ReadValuesOfNoFileAreEmpty)
{
    // The answer has one element for each key even without a file, so a caller can go by position.
    EXPECT_EQ(SettingsFile::ReadValues(m_file, {QStringLiteral("A"), QStringLiteral("B")}),
              (QStringList{QString(), QString()}));
    EXPECT_FALSE(QFileInfo::exists(m_file));
}

struct ManyCase
{
    const char* name;
    QByteArray before; // no file when empty
    // The order counts: new keys are appended in it, and of two entries with the same key the
    // later one decides the value.
    QList<SettingsFile::Entry> entries;
    bool written; // whether an entry can be stored at all
};

void PrintTo(const ManyCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsFileMany : public SettingsFileTest, public testing::WithParamInterface<ManyCase>
{
};

// Storing many entries at once leaves the file as storing them one by one
// would, and writes it once.
TEST_P(SettingsFileMany, OneWriteLeavesWhatOneWriteEachWould)
{
    const ManyCase& c = GetParam();
    // A second file in the same folder takes the entries one at a time and serves as the expected
    // result. The watched counts go by file name, so it does not mix with Rules.vollix.
    const QString oneByOne = m_folder.Path(QStringLiteral("OneByOne.vollix"));
    // When there is nothing to start with, neither file is created, and the first store has to do
    // that on both sides.
    if (!c.before.isEmpty()) {
        WriteBytes(m_file, c.before);
        WriteBytes(oneByOne, c.before);
    }
    for (const SettingsFile::Entry& entry : c.entries)
        SettingsFile::Write(oneByOne, entry.key, entry.value);

    // Set up after all preparation, so the only writes it can see are those of the WriteValues
    // call below.
    FolderEvents events(m_folder.Path(QString()));
    ASSERT_TRUE(events.IsValid());
    SettingsFile::WriteValues(m_file, c.entries);
    EXPECT_EQ(Bytes(m_file), Bytes(oneByOne));
    // One write no matter how many entries there are, and none when no entry can be stored. In
    // that case the file must not even be rewritten with the content it has.
    EXPECT_EQ(events.Writes(QStringLiteral("Rules.vollix")), c.written ? 1 : 0);
    // The form that works on bytes has to agree with the one that works on a file, so a caller can
    // compute the content beforehand.
    EXPECT_EQ(SettingsFile::WithValues(c.before, c.entries), Bytes(oneByOne));
}

using E = SettingsFile::Entry;

// SameKeyTwiceLastWins starts from "A=0" and ends as "A=3", "B=4": "a" and "b" change the lines
// that are there and keep their spelling, the line of B having been added by an earlier entry of
// the same call. ReplacedInPlaceAndAppended changes Y and x where they stand, leaves Z between
// them, and adds New and Other at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileMany,
    testing::Values(
        ManyCase{"NewFileInTheirOrder",
                 {},
                 {E{u"X"_s, u"-1"_s}, E{u"Y"_s, u"-1"_s}, E{u"LastProfile"_s, u""_s}, E{u"W"_s, u"572"_s}},
                 true},
        ManyCase{"ReplacedInPlaceAndAppended",
                 "# mine\r\nY=5\nZ=9\nx=3\n",
                 {E{u"X"_s, u"1"_s}, E{u"Y"_s, u"2"_s}, E{u"New"_s, u"n"_s}, E{u"Other"_s, u"o"_s}},
                 true},
        ManyCase{"SameKeyTwiceLastWins",
                 "A=0\n",
                 {E{u"A"_s, u"1"_s}, E{u"B"_s, u"2"_s}, E{u"a"_s, u"3"_s}, E{u"b"_s, u"4"_s}},
                 true},
        ManyCase{"FirstOfRepeatedLines", "K=1\nA=0\nk=2\n", {E{u"k"_s, u"9"_s}, E{u"A"_s, u"8"_s}}, true},
        ManyCase{"OldContinuationLinesGo",
                 "edBuild=x\ny\n\nA=1\nedFileName=z\nmore\n",
                 {E{u"edBuild"_s, u"<NAME>\n<DATE>"_s}, E{u"edFileName"_s, u"w"_s}, E{u"A"_s, u"2"_s}},
                 true},
        ManyCase{"ContinuationOfAnotherEntryStays",
                 "edBuild=x\ny\nB=2\n",
                 {E{u"B"_s, u"3"_s}, E{u"C"_s, u"4"_s}},
                 true},
        ManyCase{"UnstorableKeysPassedOver",
                 "A=1\n",
                 {E{u"B\nC"_s, u"2"_s}, E{u"A"_s, u"5"_s}, E{u"D=E"_s, u"3"_s}},
                 true},
        ManyCase{"OnlyUnstorableKeys", "A=1\n", {E{u"B\nC"_s, u"2"_s}, E{u"D=E"_s, u"3"_s}}, false},
        ManyCase{"NoEntries", "A=1\n", {}, false},
        ManyCase{"NothingToStoreInNoFile", {}, {E{u"B=C"_s, u"2"_s}}, false},
        ManyCase{"UnicodeKeysMatchInPlace",
                 QStringLiteral("STRAẞE=1\nЁЖ=2\n").toUtf8(),
                 {E{u"straße"_s, u"3"_s}, E{u"ёж"_s, u"4"_s}},
                 true},
        ManyCase{"OtherBytesCarried",
                 "Name=caf\xE9\n\xFF\xFE\nX=1\n",
                 {E{u"X"_s, u"2"_s}, E{u"Y"_s, u"3"_s}},
                 true},
        ManyCase{"NoLineBreakAtTheEnd", "A=1", {E{u"B"_s, u"2"_s}, E{u"A"_s, u"3"_s}}, true}),
    CaseName<ManyCase>);

// A file that cannot be written whole keeps every old line: no entry of the
// many lands.
TEST_F(SettingsFileTest, FailedWriteOfManyLeavesTheOldFileWhole)
{
    const QByteArray before = "A=1\nB=2\n";
    WriteBytes(m_file, before);
    {
        // The new content would be 75 bytes: 8 for the lines of A and B, and 67 for "C=", 64
        // letters and a line feed. The change to A alone would still fit into 16, so a writer that
        // stored entry by entry would be caught. The block ends the limit before the checks.
        const FileSizeLimit limit(16);
        ASSERT_TRUE(limit.IsSet());
        SettingsFile::WriteValues(
            m_file, {{QStringLiteral("A"), QStringLiteral("x")}, {QStringLiteral("C"), QString(64, u'c')}});
    }
    EXPECT_EQ(Bytes(m_file), before);
    EXPECT_EQ(m_folder.Entries(), QStringList{QStringLiteral("Rules.vollix")});
}

// ---- The first-run defaults -------------------------------------------

TEST_F(SettingsFileTest, TenDefaultsGiveTenLinesAndOneStoreChangesOneLine)
{
    // A list and not a map, because the lines have to come out in the order in which the defaults
    // are stored.
    const QList<std::pair<QString, QString>> defaults = {
        {QStringLiteral("X"), QStringLiteral("-1")},
        {QStringLiteral("Y"), QStringLiteral("-1")},
        {QStringLiteral("W"), QStringLiteral("572")},
        {QStringLiteral("H"), QStringLiteral("556")},
        {QStringLiteral("Save"), QStringLiteral("False")},
        {QStringLiteral("LastProfile"), QString()},
        {QStringLiteral("LastTab"), QStringLiteral("0")},
        {QStringLiteral("Logging"), QStringLiteral("True")},
        {QStringLiteral("OnlySelected"), QStringLiteral("False")},
        {QStringLiteral("ShowNotice"), QStringLiteral("True")}};
    for (const auto& [key, value] : defaults)
        SettingsFile::Write(m_file, key, value);
    const QByteArray expected = "X=-1\nY=-1\nW=572\nH=556\nSave=False\nLastProfile=\nLastTab=0\n"
                                "Logging=True\nOnlySelected=False\nShowNotice=True\n";
    ASSERT_EQ(Bytes(m_file), expected);

    SettingsFile::Write(m_file, QStringLiteral("W"), QStringLiteral("600"));
    // The text ends with a line feed, so split gives an empty eleventh piece, and join puts that
    // last line feed back. Index 2 is the line of W.
    QByteArrayList lines = expected.split('\n');
    lines[2] = "W=600";
    EXPECT_EQ(Bytes(m_file), lines.join('\n'));
    EXPECT_EQ(SettingsFile::Read(m_file, QStringLiteral("w")), QStringLiteral("600"));
}

// ---- Files that are missing or cannot be used -------------------------

TEST_F(SettingsFileTest, MissingFileReadsEmptyAndIsNotCreatedByReading)
{
    EXPECT_EQ(SettingsFile::Read(m_file, QStringLiteral("X")), QString());
    EXPECT_FALSE(QFileInfo::exists(m_file));
}

TEST_F(SettingsFileTest, MissingFolderReadsEmptyAndStoreCreatesNothing)
{
    // The folder between does not exist. A store may create the file but not the folders that lead
    // to it.
    const QString path = m_folder.Path(QStringLiteral("Missing/Rules.vollix"));
    EXPECT_EQ(SettingsFile::Read(path, QStringLiteral("X")), QString());
    SettingsFile::Write(path, QStringLiteral("X"), QStringLiteral("1"));
    EXPECT_FALSE(QFileInfo::exists(m_folder.Path(QStringLiteral("Missing"))));
    EXPECT_TRUE(m_folder.Entries().isEmpty());
}

TEST_F(SettingsFileTest, ParentThatIsAFileReadsEmptyAndStoreChangesNothing)
{
    const QString parent = m_folder.Path(QStringLiteral("plain.txt"));
    WriteBytes(parent, "X=1\n");
    // Uses plain.txt as if it were a folder. The store must neither replace it to make room nor
    // write into it.
    const QString path = parent + QStringLiteral("/Rules.vollix");
    EXPECT_EQ(SettingsFile::Read(path, QStringLiteral("X")), QString());
    SettingsFile::Write(path, QStringLiteral("X"), QStringLiteral("2"));
    EXPECT_EQ(Bytes(parent), QByteArray("X=1\n"));
    EXPECT_EQ(m_folder.Entries(), QStringList{QStringLiteral("plain.txt")});
}

TEST_F(SettingsFileTest, FolderInPlaceOfFileIsLeftAlone)
{
    ASSERT_TRUE(QDir().mkdir(m_file));
    EXPECT_EQ(SettingsFile::Read(m_file, QStringLiteral("X")), QString());
    SettingsFile::Write(m_file, QStringLiteral("X"), QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo(m_file).isDir());
    // Looks inside the folder as well, hidden entries included, since a temporary file could have
    // been left there and not beside it.
    EXPECT_TRUE(QDir(m_file).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(m_folder.Entries(), QStringList{QStringLiteral("Rules.vollix")});
}

// Opening a pipe for reading would wait for a writer forever.
TEST_F(SettingsFileTest, PipeInPlaceOfFileIsNeitherReadNorReplaced)
{
    // encodeName turns the path into the bytes that the system call expects. The owner may read
    // and write the pipe, so a refusal cannot come from its permissions.
    ASSERT_EQ(mkfifo(QFile::encodeName(m_file).constData(), 0600), 0);
    EXPECT_EQ(SettingsFile::Read(m_file, QStringLiteral("X")), QString());
    SettingsFile::Write(m_file, QStringLiteral("X"), QStringLiteral("1"));
    // Together with the next check this tells a pipe still in place from two failures: a regular
    // file put over it, and nothing left at all.
    EXPECT_EQ(QFileInfo(m_file).isFile(), false);
    EXPECT_TRUE(QFileInfo(m_file).exists());
    EXPECT_EQ(m_folder.Entries(), QStringList{QStringLiteral("Rules.vollix")});
}

TEST_F(SettingsFileTest, EmptyOrRelativePathIsNoFile)
{
    // The working folder belongs to the whole process, so it is put back before the results are
    // checked. Between the two changes only EXPECT is used: a failing ASSERT would return at once
    // and leave later tests running in a folder that is about to be deleted.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_folder.Path(QString())));
    // Without this file in the working folder, the read of a relative path would come back empty
    // for the wrong reason.
    WriteBytes(m_folder.Path(QStringLiteral("here.prefs")), "X=1\n");
    EXPECT_EQ(SettingsFile::Read(QStringLiteral("here.prefs"), QStringLiteral("X")), QString());
    SettingsFile::Write(QStringLiteral("here.prefs"), QStringLiteral("X"), QStringLiteral("2"));
    // A name that does not exist yet, next to one that does: a relative path must neither change a
    // file nor create one.
    SettingsFile::Write(QStringLiteral("new.prefs"), QStringLiteral("X"), QStringLiteral("2"));
    EXPECT_EQ(SettingsFile::Read(QString(), QStringLiteral("X")), QString());
    SettingsFile::Write(QString(), QStringLiteral("X"), QStringLiteral("2"));
    ASSERT_TRUE(QDir::setCurrent(saved));
    EXPECT_EQ(Bytes(m_folder.Path(QStringLiteral("here.prefs"))), QByteArray("X=1\n"));
    EXPECT_EQ(m_folder.Entries(), QStringList{QStringLiteral("here.prefs")});
}

// Root may write to any file it can reach, but not into /proc: a file there
// cannot be rewritten by anyone.
TEST(SettingsFileReadOnly, FileNoOneCanRewriteStaysAsItWas)
{
    const QString path = QStringLiteral("/proc/version");
    if (!QFileInfo(path).isFile())
        GTEST_SKIP() << "no /proc/version here";
    const QByteArray before = Bytes(path);
    // /proc does not let new files be created and answers the attempt with "No such file or
    // directory". The reason told is thus about the rewrite, not about /proc/version, which is
    // there.
    EXPECT_EQ(Told(SettingsFile::Write(path, QStringLiteral("X"), QStringLiteral("1"))),
              path + QStringLiteral(": No such file or directory"));
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(SettingsFile::Read(path, QStringLiteral("X")), QString());
}

// The three below run as an unprivileged user: root may write to read-only
// files and folders and read unreadable files. What the user reads comes
// back from the child; that it reads "1" shows the file was within reach.
TEST_F(SettingsFileTest, ReadOnlyFileStaysAsItWas)
{
    WriteBytes(m_file, "A=1\n");
    ASSERT_TRUE(OtherUser::Own(m_folder.Path(QString())));
    // Leaves the owner's read permission alone. The folder still lets its owner create and rename
    // files, and renaming over a file does not ask for write permission on that file, so the store
    // has to respect the file's own permission by itself.
    ASSERT_TRUE(QFile::setPermissions(m_file, QFile::ReadOwner));
    // The child hands back one byte string, so both results travel in it, parted by "|": first
    // what the store told, then the value read.
    const auto read = OtherUser::Run([&] {
        const QString told = Told(SettingsFile::Write(m_file, QStringLiteral("B"), QStringLiteral("2")));
        return (told + u'|' + SettingsFile::Read(m_file, QStringLiteral("A"))).toUtf8();
    });
    ASSERT_TRUE(read);
    EXPECT_EQ(QString::fromUtf8(*read), m_file + QStringLiteral(": Permission denied|1"));
    EXPECT_EQ(Bytes(m_file), QByteArray("A=1\n"));
    EXPECT_EQ(m_folder.Entries(), QStringList{QStringLiteral("Rules.vollix")});
}

TEST_F(SettingsFileTest, ReadOnlyFolderLeavesFileAsItWas)
{
    WriteBytes(m_file, "A=1\n");
    const QString folder = m_folder.Path(QString());
    ASSERT_TRUE(OtherUser::Own(folder));
    // Kept so that the folder can be made writable again. Without that, an unprivileged run could
    // not delete it at the end of the test.
    const QFile::Permissions saved = QFileInfo(folder).permissions();
    // The owner may list the folder and reach its files but not create, rename or delete any. The
    // file keeps its own permissions, so this also shows that the store does not fall back to
    // writing over it in place.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const auto read = OtherUser::Run([&] {
        const QString told = Told(SettingsFile::Write(m_file, QStringLiteral("B"), QStringLiteral("2")));
        return (told + u'|' + SettingsFile::Read(m_file, QStringLiteral("A"))).toUtf8();
    });
    // Comes before the check of the child's result, because that ASSERT may leave the test early.
    ASSERT_TRUE(QFile::setPermissions(folder, saved));
    ASSERT_TRUE(read);
    EXPECT_EQ(QString::fromUtf8(*read), m_file + QStringLiteral(": Permission denied|1"));
    EXPECT_EQ(Bytes(m_file), QByteArray("A=1\n"));
    EXPECT_EQ(m_folder.Entries(), QStringList{QStringLiteral("Rules.vollix")});
}

TEST_F(SettingsFileTest, UnreadableFileReadsEmptyAndStaysAsItWas)
{
    WriteBytes(m_file, "A=1\n");
    ASSERT_TRUE(OtherUser::Own(m_folder.Path(QString())));
    // Write permission without read permission: the store could open the file for writing but
    // could not learn which lines it has to carry over.
    ASSERT_TRUE(QFile::setPermissions(m_file, QFile::WriteOwner));
    const auto read = OtherUser::Run([&] {
        const QString value = SettingsFile::Read(m_file, QStringLiteral("A"));
        const QString told = Told(SettingsFile::Write(m_file, QStringLiteral("B"), QStringLiteral("2")));
        // The file is within reach: only its reading is refused.
        return ((QFileInfo(m_file).isFile() ? QStringLiteral("file:") : QStringLiteral("none:")) + value
                + u'|' + told)
            .toUtf8();
    });
    // Needed before the content is compared, since a test that does not run as root could not read
    // the file otherwise.
    ASSERT_TRUE(QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner));
    // Written without its lines, which could not be read, the file would lose
    // them: it is not written, and that is told.
    ASSERT_TRUE(read);
    // The value between "file:" and "|" is empty, so the read gave nothing although the child
    // could see that the file is there.
    EXPECT_EQ(QString::fromUtf8(*read),
              QStringLiteral("file:|") + m_file + QStringLiteral(": Permission denied"));
    EXPECT_EQ(Bytes(m_file), QByteArray("A=1\n"));
}

// A rewrite that fails halfway (here: the file-size limit, which binds root
// too) leaves the old file whole and no temporary file behind.
TEST_F(SettingsFileTest, FailedRewriteLeavesOldFileWhole)
{
    QByteArray before;
    // Ten lines of 43 bytes make 430, far beyond the limit of 64 set below. Shortening one line to
    // "Key3=new" still leaves 396, so the rewrite has to fail.
    for (int i = 0; i < 10; ++i)
        before += "Key" + QByteArray::number(i) + "=a value long enough to pass the limit\n";
    WriteBytes(m_file, before);

    // A second path with no file behind it, to see that a failed first store leaves nothing under
    // the new name either.
    const QString newFile = m_folder.Path(QStringLiteral("New.vollix"));
    {
        // In force just for the two stores. The block closes before the files are checked.
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(Told(SettingsFile::Write(m_file, QStringLiteral("Key3"), QStringLiteral("new"))),
                  m_file + QStringLiteral(": File too large"));
        // "Long=", 200 letters and a line feed make 206 bytes, so this one passes the limit as
        // well.
        EXPECT_EQ(Told(SettingsFile::Write(newFile, QStringLiteral("Long"), QString(200, u'x'))),
                  newFile + QStringLiteral(": File too large"));
    }

    EXPECT_EQ(Bytes(m_file), before);
    EXPECT_EQ(m_folder.Entries(), QStringList{QStringLiteral("Rules.vollix")});
}

// ---- What a rewrite keeps of the file itself --------------------------

TEST_F(SettingsFileTest, RewriteKeepsPermissions)
{
    WriteBytes(m_file, "A=1\n");
    const QFile::Permissions privateFile = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(m_file, privateFile));
    // A file made anew would get the default permissions of the process, which often let others
    // read it, so the rewrite has to carry over the old ones.
    SettingsFile::Write(m_file, QStringLiteral("A"), QStringLiteral("2"));
    EXPECT_EQ(Bytes(m_file), QByteArray("A=2\n"));
    // Only the bits for group and others are compared, and none may be set. The full value also
    // holds Qt's flags for the current user, which depend on who runs the test.
    EXPECT_EQ(QFileInfo(m_file).permissions()
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(SettingsFileTest, RewriteThroughLinkKeepsLinkAndChangesTarget)
{
    const QString target = m_folder.Path(QStringLiteral("target.prefs"));
    WriteBytes(target, "A=1\n");
    // Makes m_file a symbolic link that points to the target, so the settings path and the file
    // with the content are two entries of the folder.
    ASSERT_TRUE(QFile::link(target, m_file));
    EXPECT_EQ(SettingsFile::Read(m_file, QStringLiteral("A")), QStringLiteral("1"));
    SettingsFile::Write(m_file, QStringLiteral("A"), QStringLiteral("2"));
    // Renaming a new file onto the path of the link would put a regular file in its place and
    // leave the target with "A=1". This check and the next one each catch one half of that.
    EXPECT_TRUE(QFileInfo(m_file).isSymLink());
    EXPECT_EQ(Bytes(target), QByteArray("A=2\n"));
}

} // namespace
