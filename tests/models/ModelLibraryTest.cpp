// The configurator's binder for libvantor_model.so.
#include "models/ModelLibrary.h"

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vantor::ModelLibrary;

namespace {

QString ModelPath()
{
    return vantor::test::BinDir() + QStringLiteral("/libvantor_model.so");
}

// A minimal configuration that Open accepts. By contrast, an empty text and a text holding only
// "ver" are rejected, each with a different status.
constexpr std::string_view kConfig = R"({"ver":1,"promtacts":[],"triggers":[],"dirs":{"at":[{}]},)"
                                     R"("sig_group_types":[],"sig_groups":[],"sos":[{"dirs":[1]}]})";

TEST(ModelLibrary, BindsTheLibraryAndCallsIt)
{
    ModelLibrary library(ModelPath());
    // Load binds the library. If it fails, ErrorString carries the reason, and the assertion
    // prints it.
    ASSERT_TRUE(library.Load()) << library.ErrorString().toStdString();
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_TRUE(library.ErrorString().isEmpty());
    EXPECT_TRUE(library.Load()); // a second Load is harmless
    // No Open has happened yet, so there is no model to close and Close reports NO_MODEL instead
    // of OK.
    EXPECT_EQ(library.Close(), VANTOR_MODEL_NO_MODEL);
    EXPECT_EQ(library.Open(kConfig), VANTOR_MODEL_OK); // first to last character
    EXPECT_EQ(library.Close(), VANTOR_MODEL_OK);
    // The pointer-pair overload takes the first character and one past the last character of the
    // same text, and must answer exactly like the string_view form.
    EXPECT_EQ(library.Open(kConfig.data(), kConfig.data() + kConfig.size()), VANTOR_MODEL_OK);
    EXPECT_EQ(library.Close(), VANTOR_MODEL_OK);
    // The empty text fails at the version check. The text holding only a version passes that check
    // and fails at the missing "promtacts" list. The two statuses therefore show how far parsing
    // got.
    EXPECT_EQ(library.Open(std::string_view()), VANTOR_MODEL_BAD_VERSION);
    EXPECT_EQ(library.Open(std::string_view(R"({"ver":1})")), VANTOR_MODEL_NO_PROMTACTS);
    std::uint8_t phase = 0, state = 0;
    // After a failed Open, stepping returns the status of that failure instead of running a model.
    EXPECT_EQ(library.Next(0, 0, nullptr, &phase, &state),
              VANTOR_MODEL_NO_PROMTACTS); // failed load blocks stepping
    ASSERT_EQ(library.Open(kConfig), VANTOR_MODEL_OK);
    EXPECT_EQ(library.Next(0, 0, nullptr, &phase, &state), VANTOR_MODEL_OK);
    EXPECT_EQ(phase, 14);  // the object has no entry point: it idles
    EXPECT_EQ(state, 253); // through all-red
    // NextAll writes through each pointer it is given. The first per-object slot must agree with
    // the phase Next reported.
    std::uint8_t dirs = 0, perObject[5] = {};
    EXPECT_EQ(library.NextAll(0, nullptr, &perObject[0], &perObject[1], &perObject[2], &perObject[3],
                              &perObject[4], &dirs, nullptr),
              VANTOR_MODEL_OK);
    EXPECT_EQ(perObject[0], 14);
    EXPECT_EQ(library.Close(), VANTOR_MODEL_OK);
}

TEST(ModelLibrary, FileIoStillWorksWithTheLibraryLoaded)
{
    ModelLibrary library(ModelPath());
    ASSERT_TRUE(library.Load());
    // With a model open, ordinary Qt file writes and reads must still succeed. The five-byte round
    // trip checks both directions.
    ASSERT_EQ(library.Open(kConfig), VANTOR_MODEL_OK);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("probe.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("probe"), 5);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("probe"));
    file.close();
    EXPECT_EQ(library.Close(), VANTOR_MODEL_OK);
}

TEST(ModelLibrary, ExplainsWhyItCannotBind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file with the library's name that holds plain text, so loading fails after the file has
    // been found.
    const QString notALibrary = dir.filePath(QStringLiteral("libvantor_model.so"));
    QFile file(notALibrary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an ELF file");
    file.close();
    const QString missing = dir.filePath(QStringLiteral("nowhere/libvantor_model.so"));
    // Each case pairs a path with the start of the expected message. Only the prefix is compared
    // because the loader can append a system reason, as the trailing ": " of the second message
    // shows.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {missing, QStringLiteral("Не найдена библиотека модели контроллера %1.").arg(missing)},
        {notALibrary,
         QStringLiteral("Не удалось загрузить библиотеку модели контроллера %1: ").arg(notALibrary)},
        {QStringLiteral(VANTOR_FAKE_MODEL_OPEN_ONLY),
         QStringLiteral("В библиотеке модели контроллера %1 нет функции «next».")
             .arg(VANTOR_FAKE_MODEL_OPEN_ONLY)},
    };
    for (const auto &c : cases) {
        ModelLibrary library(c.path);
        EXPECT_FALSE(library.Load()) << c.path.toStdString();
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_TRUE(library.ErrorString().startsWith(c.message))
            << library.ErrorString().toStdString() << "\n  expected: " << c.message.toStdString();
        // Unbound calls answer "no model" and touch nothing.
        EXPECT_EQ(library.Open(kConfig), VANTOR_MODEL_NO_MODEL);
        // Sentinel value: if an unbound Next wrote anything, phase would no longer be 0xEE.
        std::uint8_t phase = 0xEE;
        EXPECT_EQ(library.Next(0, 0, nullptr, &phase, nullptr), VANTOR_MODEL_NO_MODEL);
        EXPECT_EQ(phase, 0xEE);
        // An unbound NextAll answers before using its pointers, so every pointer can be null here.
        EXPECT_EQ(library.NextAll(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                  VANTOR_MODEL_NO_MODEL);
        EXPECT_EQ(library.Close(), VANTOR_MODEL_NO_MODEL);
    }
}

TEST(ModelLibrary, StatusTexts)
{
    EXPECT_EQ(ModelLibrary::StatusText(VANTOR_MODEL_NO_TRIGGERS),
              QStringLiteral("нет списка триггеров «triggers»"));
    // An unknown code still gets a text, and that text contains the number itself.
    EXPECT_EQ(ModelLibrary::StatusText(-42), QStringLiteral("неизвестный код состояния модели -42"));
    QStringList texts;
    // Collects the text of every code from VANTOR_MODEL_BAD_SIGNAL_OBJECT up to VANTOR_MODEL_OK.
    // After duplicates are removed, twelve texts must remain.
    for (int status = VANTOR_MODEL_BAD_SIGNAL_OBJECT; status <= VANTOR_MODEL_OK; ++status)
        texts << ModelLibrary::StatusText(status);
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), 12); // every code has its own text
}

} // namespace

namespace {

// The model library and the plug-ins lie beside the program in a build tree and in
// ../lib/vantor5 of an installation; a folder holding neither keeps the program's own.
TEST(ModelLibrary, ComponentsFolderFollowsTheLayout)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = root.path();
    // Creates an empty file, plus any missing parent folders, under the temporary root. The files
    // stay empty, so only where they lie decides the result.
    const auto touch = [&](const QString &relative) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(base + relative).absolutePath()));
        QFile file(base + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch(QStringLiteral("/build/bin/libvantor_model.so"));
    touch(
        QStringLiteral("/build/lib/vantor5/libvantor_model.so")); // never preferred over the side-by-side one
    touch(QStringLiteral("/usr/bin/vantor5"));
    touch(QStringLiteral("/usr/lib/vantor5/libvantor_model.so"));
    touch(QStringLiteral("/opt/bin/vantor5"));

    // Worked cases. /build/bin holds the library itself and is kept. /usr/bin lacks it while
    // /usr/lib/vantor5 has it, so that folder is returned. /opt/bin has neither and comes back
    // unchanged. A trailing slash gives the same answer.
    const struct {
        const char *program;
        const char *components;
    } cases[] = {
        {"/build/bin", "/build/bin"},      {"/build/bin/", "/build/bin"}, {"/usr/bin", "/usr/lib/vantor5"},
        {"/usr/bin/", "/usr/lib/vantor5"}, {"/opt/bin", "/opt/bin"},
    };
    // Both the argument and the expectation are prefixed with the temporary root, so whole
    // absolute paths are compared.
    for (const auto &c : cases)
        EXPECT_EQ(ModelLibrary::ComponentsFolder(base + QLatin1String(c.program)),
                  base + QLatin1String(c.components))
            << c.program;
}

} // namespace
