/*
 * Puts every message box, file chooser and modal dialog behind one set of calls that either shows
 * the real Qt widget or, while a ScriptedDialogs object is alive, shows nothing. In scripted mode
 * each call is recorded in that object's shown_ list and answered from its queues of buttons, file
 * paths or dialog handlers, in the order they were queued. ScriptedDialogs objects stack: each
 * constructor makes itself the active one, and its destructor restores the one before it, so they
 * must end in reverse order of creation. Real file dialogs share one remembered folder between
 * opens and saves.
 */
#include "app/UserDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace vantor {

// Null means no script is running and every call shows a real widget.
ScriptedDialogs *ScriptedDialogs::active_ = nullptr;

namespace {

// The folder of the last file chosen in any file dialog, for the next one.
QString &LastDirectory()
{
    // Only ChooseFile changes this, after an accepted real choice; scripted file choices leave it
    // as it was.
    static QString directory;
    return directory;
}

QMessageBox::StandardButton ShowBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // exec blocks in its own event loop until a button is pressed, and its result is the standard
    // button that was pressed.
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

} // namespace

QString UserDialogs::ErrorCaption()
{
    return QStringLiteral("Ошибка");
}

QString UserDialogs::QuestionCaption()
{
    return QStringLiteral("Подтверждение");
}

void UserDialogs::ShowError(QWidget *parent, const QString &text, const QString &caption, bool raise)
{
    const QString title = caption.isEmpty() ? ErrorCaption() : caption;
    if (ScriptedDialogs *script = ScriptedDialogs::active_) {
        script->shown_.push_back({ScriptedDialogs::Kind::Error, title, text, {}, {}});
        return;
    }
    // Brings the parent's top-level window forward first, so that the error box does not open
    // behind another application; the scripted path skips this.
    if (raise && parent) {
        parent->window()->raise();
        parent->window()->activateWindow();
    }
    ShowBox(parent, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void UserDialogs::ShowWarning(QWidget *parent, const QString &text, const QString &caption)
{
    const QString title = caption.isEmpty() ? QStringLiteral("Предупреждение") : caption;
    if (ScriptedDialogs *script = ScriptedDialogs::active_) {
        script->shown_.push_back({ScriptedDialogs::Kind::Warning, title, text, {}, {}});
        return;
    }
    ShowBox(parent, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void UserDialogs::ShowInformation(QWidget *parent, const QString &text, const QString &caption)
{
    const QString title = caption.isEmpty() ? QStringLiteral("Информация") : caption;
    if (ScriptedDialogs *script = ScriptedDialogs::active_) {
        script->shown_.push_back({ScriptedDialogs::Kind::Information, title, text, {}, {}});
        return;
    }
    ShowBox(parent, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton UserDialogs::Ask(QWidget *parent, const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton,
                                             const QString &caption)
{
    const QString title = caption.isEmpty() ? QuestionCaption() : caption;
    if (ScriptedDialogs *script = ScriptedDialogs::active_) {
        script->shown_.push_back({ScriptedDialogs::Kind::Question, title, text, {}, {}});
        // An unscripted question answers with the default button, as though the engineer had
        // pressed Enter.
        if (script->answers_.empty())
            return defaultButton;
        const QMessageBox::StandardButton answer = script->answers_.front();
        script->answers_.pop_front();
        return answer;
    }
    return ShowBox(parent, QMessageBox::Question, title, text, buttons, defaultButton);
}

namespace {

QString ChooseFile(QWidget *parent, const FileDialogOptions &options, bool save)
{
    QFileDialog dialog(parent, options.title);
    dialog.setNameFilter(options.filter);
    dialog.setDefaultSuffix(options.defaultSuffix);
    // A folder given in the options wins; otherwise the folder of the previous choice is offered.
    dialog.setDirectory(options.directory.isEmpty() ? LastDirectory() : options.directory);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // A cancelled dialog gives an empty path, which is also what callers receive for a scripted
    // call with no queued file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    LastDirectory() = QFileInfo(path).absolutePath();
    return path;
}

QString ScriptedFile(ScriptedDialogs::Kind kind, const FileDialogOptions &options,
                     std::vector<ScriptedDialogs::Entry> &shown, std::deque<QString> &files)
{
    // Records all the dialog options, so a script can check what would have been offered.
    shown.push_back(
        {kind, options.title, options.filter, options.defaultSuffix, options.directory, options.fileName});
    // With no queued path, the call behaves like a cancelled dialog.
    if (files.empty())
        return {};
    QString path = files.front();
    files.pop_front();
    return path;
}

} // namespace

QString UserDialogs::ChooseFileToOpen(QWidget *parent, const FileDialogOptions &options)
{
    if (ScriptedDialogs *script = ScriptedDialogs::active_)
        return ScriptedFile(ScriptedDialogs::Kind::OpenFile, options, script->shown_, script->files_);
    return ChooseFile(parent, options, false);
}

QString UserDialogs::ChooseFileToSave(QWidget *parent, const FileDialogOptions &options)
{
    if (ScriptedDialogs *script = ScriptedDialogs::active_)
        return ScriptedFile(ScriptedDialogs::Kind::SaveFile, options, script->shown_, script->files_);
    return ChooseFile(parent, options, true);
}

int UserDialogs::Exec(QDialog &dialog)
{
    if (ScriptedDialogs *script = ScriptedDialogs::active_) {
        script->shown_.push_back({ScriptedDialogs::Kind::Dialog,
                                  dialog.windowTitle(),
                                  QString::fromLatin1(dialog.metaObject()->className()),
                                  {},
                                  {}});
        // Without a queued handler, the dialog counts as cancelled.
        if (script->handlers_.empty())
            return QDialog::Rejected;
        // Moving the handler out before popping it keeps it alive while it runs, and lets it queue
        // further handlers for dialogs it opens itself.
        auto handler = std::move(script->handlers_.front());
        script->handlers_.pop_front();
        return handler(dialog);
    }
    return dialog.exec();
}

// Remembering the previous active script lets scripts nest; the innermost one receives every call
// until it ends.
ScriptedDialogs::ScriptedDialogs() : previous_(active_)
{
    active_ = this;
}

ScriptedDialogs::~ScriptedDialogs()
{
    active_ = previous_;
}

void ScriptedDialogs::AnswerNext(QMessageBox::StandardButton button)
{
    answers_.push_back(button);
}

void ScriptedDialogs::ChooseNextFile(const QString &path)
{
    files_.push_back(path);
}

void ScriptedDialogs::HandleNextDialog(std::function<int(QDialog &)> handler)
{
    handlers_.push_back(std::move(handler));
}

// Hands over the record and leaves it empty; queued answers, files and handlers that were never
// used stay queued.
std::vector<ScriptedDialogs::Entry> ScriptedDialogs::Take()
{
    std::vector<Entry> taken;
    taken.swap(shown_);
    return taken;
}

// Reads without clearing, so Texts can be called repeatedly between Take calls.
QStringList ScriptedDialogs::Texts(Kind kind) const
{
    QStringList texts;
    for (const auto &entry : shown_)
        if (entry.kind == kind)
            texts << entry.text;
    return texts;
}

} // namespace vantor
