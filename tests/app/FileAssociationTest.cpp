/*
 * Checks the per-user .vt5 association inside a temporary home. Registration must write a MIME
 * package, a desktop entry, an icon and a default-handler line in mimeapps.list. IsAssociated must
 * hold only while that default and the entry point at this program. Other defaults already in
 * mimeapps.list must survive the rewrite. Exec arguments must be quoted where needed, and the
 * packaged files must match what registration produces.
 */
#include "app/FileAssociation.h"

#include "app/FileIo.h"
#include "app/IniFile.h"

#include "TempHome.h"
#include "TestPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Each test gets its own TempHome, whose configHome() holds the mimeapps.list these checks read
// and edit.
class FileAssociationTest : public ::testing::Test {
protected:
    const QString program_ = QStringLiteral("/opt/vantor/bin/vantor5");
    test::TempHome home_;
};

TEST_F(FileAssociationTest, RegistrationMakesTheProgramTheDefaultForVt5Files)
{
    const FileAssociation association(program_, QByteArrayLiteral("<svg/>"));
    // Nothing is registered yet in the fresh home, so the check starts out false.
    EXPECT_FALSE(association.IsAssociated());
    QString error;
    ASSERT_TRUE(association.RegisterAssociation(&error)) << error.toStdString();
    EXPECT_TRUE(association.IsAssociated());

    const QString mime = QString::fromStdString(test::ReadFileOrFail(association.MimePackagePath()));
    EXPECT_TRUE(mime.contains(QStringLiteral("<mime-type type=\"application/x-vantor5-project\">")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.vt5\"/>")));
    EXPECT_TRUE(mime.contains(QStringLiteral("Конфигуратор дорожных контроллеров Vantor5")));

    const auto entry = IniFile::Load(association.DesktopEntryPath());
    ASSERT_TRUE(entry);
    // The program path is unquoted here because it has no space or special character; "%f" passes
    // one file.
    EXPECT_EQ(entry->ReadString(QStringLiteral("Desktop Entry"), QStringLiteral("Exec"), {}),
              QStringLiteral("/opt/vantor/bin/vantor5 %f"));
    EXPECT_EQ(entry->ReadString(QStringLiteral("Desktop Entry"), QStringLiteral("MimeType"), {}),
              QStringLiteral("application/x-vantor5-project;"));

    const auto list = IniFile::Load(home_.configHome() + QStringLiteral("/mimeapps.list"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ReadString(QStringLiteral("Default Applications"),
                               QStringLiteral("application/x-vantor5-project"), {}),
              QStringLiteral("vantor5-project.desktop"));
    // The icon bytes given to the constructor are written out unchanged.
    EXPECT_EQ(test::ReadFileOrFail(association.IconPath()), "<svg/>");
}

TEST_F(FileAssociationTest, ASecondRegistrationFindsItDoneAndAnotherCopyIsReplaced)
{
    // No icon argument this time; only the association state is checked.
    const FileAssociation association(program_);
    ASSERT_TRUE(association.RegisterAssociation());
    EXPECT_TRUE(association.IsAssociated());

    // Another copy of the program registered itself since.
    const FileAssociation other(QStringLiteral("/home/engineer/old copy/vantor5"));
    EXPECT_FALSE(other.IsAssociated());
    ASSERT_TRUE(other.RegisterAssociation());
    // A registration from another program path takes the association over, so the first copy's
    // check now fails.
    EXPECT_FALSE(association.IsAssociated());
    EXPECT_TRUE(other.IsAssociated());

    // The user picked another default handler.
    IniFile list = *IniFile::Load(association.MimeAppsListPath());
    list.WriteString(QStringLiteral("Default Applications"), QStringLiteral("application/x-vantor5-project"),
                     QStringLiteral("texteditor.desktop"));
    ASSERT_TRUE(list.Save(association.MimeAppsListPath()));
    // Changing only the default in mimeapps.list is enough to make IsAssociated false, so it looks
    // at the list and not just at its own files.
    EXPECT_FALSE(other.IsAssociated());
}

TEST_F(FileAssociationTest, TheUsersOtherDefaultsSurvive)
{
    const QString listPath = home_.configHome() + QStringLiteral("/mimeapps.list");
    // A list written by hand with LF endings: another type's default and an existing added
    // association for the project type.
    const QByteArray before = "[Default Applications]\ntext/plain=editor.desktop\n\n[Added Associations]\n"
                              "application/x-vantor5-project=viewer.desktop;\n";
    ASSERT_TRUE(WriteFileAtomically(listPath, std::string_view(before.constData(), before.size())));
    ASSERT_TRUE(FileAssociation(program_).RegisterAssociation());
    const auto list = IniFile::Load(listPath);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ReadString(QStringLiteral("Default Applications"), QStringLiteral("text/plain"), {}),
              QStringLiteral("editor.desktop"));
    EXPECT_EQ(list->ReadString(QStringLiteral("Added Associations"),
                               QStringLiteral("application/x-vantor5-project"), {}),
              QStringLiteral("vantor5-project.desktop;viewer.desktop;"));
    // The rewritten list keeps LF line endings and gains no CR characters.
    EXPECT_FALSE(QString::fromStdString(test::ReadFileOrFail(listPath)).contains(QLatin1Char('\r')));
}

TEST(FileAssociation, ExecArgumentsAreQuotedWhenNeeded)
{
    const struct {
        const char *argument;
        const char *quoted;
    } cases[] = {
        {"/usr/bin/vantor5", "/usr/bin/vantor5"},
        {"/home/a b/vantor5", "\"/home/a b/vantor5\""},
        {"/opt/$x/v\"5", "\"/opt/\\\\$x/v\\\\\"5\""},
        {"/opt/back\\slash/v", "\"/opt/back\\\\\\\\slash/v\""},
        {"/opt/Программы/vantor5", "/opt/Программы/vantor5"},
    };
    // The cases show that plain paths, including Cyrillic ones, stay unquoted and a space brings
    // quotes. Inside quotes, each $ and " gets two backslashes in front, and a backslash becomes
    // four.
    for (const auto &c : cases)
        EXPECT_EQ(QuoteExecArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.quoted))
            << c.argument;
}

} // namespace

// The files an installation ships (packaging/) say what "vantor5 /as" registers for one
// user: the same MIME package byte for byte, and a desktop entry of the same name that
// differs only in starting the program from the PATH.
TEST(InstalledAssociation, MatchesWhatTheProgramRegisters)
{
    // An empty icon; /usr/bin is where an installation puts the program, so only Exec may differ
    // from the packaged entry.
    const FileAssociation association(QStringLiteral("/usr/bin/vantor5"), {});
    EXPECT_EQ(test::ReadFileOrFail(test::SourceDir() + QStringLiteral("/packaging/vantor5-project.xml")),
              association.MimePackage().toStdString());

    const QString installedEntry = test::SourceDir() + QStringLiteral("/packaging/") + kProjectDesktopId;
    // The packaged entry must carry kProjectDesktopId as its file name, so an installed copy and a
    // per-user registration are the same desktop id.
    ASSERT_TRUE(QFileInfo::exists(installedEntry))
        << "the installed desktop entry must be named like the user's";
    const auto installed = IniFile::Load(installedEntry);
    ASSERT_TRUE(installed);
    test::TempHome home;
    const QString registered = home.path() + QStringLiteral("/registered.desktop");
    const QByteArray entry = association.DesktopEntry();
    // The generated entry goes through a file so that both sides are read by the same IniFile
    // parser.
    ASSERT_TRUE(WriteFileAtomically(registered, std::string_view(entry.constData(), entry.size()), nullptr));
    const auto expected = IniFile::Load(registered);
    ASSERT_TRUE(expected);
    const QString section = QStringLiteral("Desktop Entry");
    // The two fallback texts differ, so a key missing from both files still fails instead of
    // comparing equal.
    for (const char *key : {"Type", "Name", "Comment", "Icon", "MimeType", "Terminal", "Categories"})
        EXPECT_EQ(installed->ReadString(section, QLatin1String(key), QStringLiteral("<none>")),
                  expected->ReadString(section, QLatin1String(key), QStringLiteral("<missing>")))
            << key;
    // The installed entry starts the program by bare name from the PATH instead of an absolute
    // path.
    EXPECT_EQ(installed->ReadString(section, QStringLiteral("Exec"), {}), QStringLiteral("vantor5 %f"));
}
