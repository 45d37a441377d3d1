/*
 * Shows the configuration as read-only, highlighted JSON and lets the user check, open and save
 * it. The page keeps no document of its own. The Writer callback produces the document to show;
 * when it gives nothing, the shown text stays as it was. The Reader callback loads a parsed
 * document into the window and fills a message when it refuses. Opening reads the file, parses it
 * as a JSON object, hands it to the Reader and emits documentLoaded only if every step succeeds;
 * saving writes the text as shown.
 */
#include "controller_editor/ConfigTextPage.h"

#include "app/FileIo.h"
#include "app/UserDialogs.h"
#include "controller_editor/JsonHighlighter.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {
namespace {

FileDialogOptions JsonFileOptions(const QString &title)
{
    FileDialogOptions options;
    options.title = title;
    options.filter = QStringLiteral("Файлы конфигурации Vantor5 (*.json)");
    options.defaultSuffix = QStringLiteral("json");
    return options;
}

} // namespace

ConfigTextPage::ConfigTextPage(TVantorConfig &config, Writer writer, Reader reader, QWidget *parent)
    : VantorEditorPage(config, parent), writer_(std::move(writer)), reader_(std::move(reader))
{
    setObjectName(QStringLiteral("tsConfig"));
    edJson_ = new QPlainTextEdit(this);
    edJson_->setObjectName(QStringLiteral("edJson"));
    edJson_->setReadOnly(true);
    edJson_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edJson_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Sets a tab stop of four space widths in the fixed font.
    edJson_->setTabStopDistance(4 * edJson_->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    // The highlighter takes the document as its parent, so it lives as long as the editor's
    // document.
    new editor::JsonHighlighter(edJson_->document());

    auto *check = new QPushButton(QStringLiteral("Проверить текущую конфигурацию"), this);
    check->setObjectName(QStringLiteral("btnCheckConfig"));
    auto *open = new QPushButton(QStringLiteral("Открыть"), this);
    open->setObjectName(QStringLiteral("btnOpenConfig"));
    auto *save = new QPushButton(QStringLiteral("Сохранить"), this);
    save->setObjectName(QStringLiteral("btnSaveConfig"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(check);
    buttons->addStretch();
    buttons->addWidget(open);
    buttons->addWidget(save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(edJson_, 1);

    connect(check, &QPushButton::clicked, this, &ConfigTextPage::CheckConfiguration);
    connect(open, &QPushButton::clicked, this, &ConfigTextPage::OpenConfiguration);
    connect(save, &QPushButton::clicked, this, &ConfigTextPage::SaveConfiguration);
}

void ConfigTextPage::ShowDocument(const json::Json &root)
{
    QString text = QString::fromStdString(json::RenderIndented(root));
    // The view holds LF line breaks only. SaveConfiguration turns each LF into CR LF, so a CR left
    // here would be written as CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edJson_->setPlainText(text);
}

QString ConfigTextPage::Text() const
{
    return edJson_->toPlainText();
}

void ConfigTextPage::Refresh()
{
    // A hidden page skips the work; showEvent renders the document when the page appears.
    if (isVisible())
        CheckConfiguration();
}

void ConfigTextPage::showEvent(QShowEvent *event)
{
    VantorEditorPage::showEvent(event);
    CheckConfiguration();
}

void ConfigTextPage::CheckConfiguration()
{
    // An empty result from the Writer leaves the previous text in place.
    if (const auto root = writer_())
        ShowDocument(*root);
}

void ConfigTextPage::OpenConfiguration()
{
    FileDialogOptions options = JsonFileOptions(QStringLiteral("Открыть конфигурацию..."));
    const QString path = UserDialogs::ChooseFileToOpen(this, options);
    if (path.isEmpty())
        return;
    QString error;
    const auto text = ReadWholeFile(path, &error);
    // Each failure, whether reading, parsing or loading, shows its message and stops before
    // documentLoaded.
    if (!text) {
        UserDialogs::ShowError(this, error);
        return;
    }
    json::ParseError parseError;
    auto root = json::ParseObject(*text, &parseError);
    if (!root) {
        UserDialogs::ShowError(this, QStringLiteral("Файл «%1» не является конфигурацией в формате JSON "
                                                    "(строка %2, позиция %3: %4).")
                                         .arg(QFileInfo(path).fileName())
                                         .arg(parseError.line)
                                         .arg(parseError.column)
                                         .arg(QString::fromStdString(parseError.reason)));
        return;
    }
    QString message;
    // The parsed root is moved into the Reader, which reports through message why it refused the
    // document.
    if (!reader_(std::move(*root), message)) {
        UserDialogs::ShowError(this, message);
        return;
    }
    emit documentLoaded();
}

void ConfigTextPage::SaveConfiguration()
{
    // If the Writer gives nothing here either, the empty text is what gets written.
    if (Text().isEmpty())
        CheckConfiguration(); // nothing shown yet: save what the window holds
    const QString path =
        UserDialogs::ChooseFileToSave(this, JsonFileOptions(QStringLiteral("Сохранить конфигурацию...")));
    if (path.isEmpty())
        return;
    // The text as shown, in UTF-8, which "Открыть" reads back. The view shows line
    // breaks as LF; documents use CR LF.
    QString text = Text();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QString error;
    // toStdString yields UTF-8, the encoding the open path reads back.
    if (!WriteFileAtomically(path, text.toStdString(), &error))
        UserDialogs::ShowError(this, error);
}

} // namespace vantor
