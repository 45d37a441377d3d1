// TProgSession: the operations. Configuration read, merge, write and verify; Sollo-4
// sound files before a write and after a read; firmware update.
#include "programming/ConfigImage.h"
#include "programming/ProgSession.h"

#include "app/FileIo.h"
#include "link/Checksums.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace vantor::programming {
namespace {

// The device tag for which a configuration transfer also carries sound files: a read of this
// device goes on to StartSoundRead, and a kModeWrite write goes through PrepareSoundFiles first.
constexpr int kSollo = 5;
// The file tasks take the index as std::uint8_t, so an index of 256 or more would wrap and address
// an earlier file.
constexpr std::size_t kMaxSoundFiles = 256; // files are addressed by one byte

// The file name of a path stored in a document, whichever system wrote it: devices
// are often programmed from Windows, so C:\Звуки\зелёный.wav suggests "зелёный.wav".
QString StoredFileName(const QString &path)
{
    // Whichever separator comes last wins, so mixed separators work too. When neither occurs, both
    // searches give -1, slash + 1 is 0, and the whole text is returned. For C:\Звуки\зелёный.wav
    // the last backslash is at 8, so mid(9) gives "зелёный.wav".
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

} // namespace

// ---- configuration ----

void TProgSession::ReadConfiguration()
{
    // Resets the sound-read step and both buffers, so a failed read can neither hand back nor
    // merge with anything left from an earlier run.
    step_ = 0;
    work_.clear();
    image_.clear();
    auto read = std::make_unique<TReadTask>(QStringLiteral("Чтение конфигурации"), collector_.PackSize());
    read->OnProgress = Progress();
    // The callback decides what follows the read. Success stores the image and schedules
    // kJobProcessRead. Failure either ends the session or, in the two write modes, lets the write
    // go on without the stored document.
    collector_.AddTask(std::move(read), [this](TProgTask &t, std::uint8_t state, QString &message) {
        auto &task = static_cast<TReadTask &>(t);
        if (state == kTaskDone) {
            image_ = task.Image();
            Schedule(kJobProcessRead);
            message = QStringLiteral("Конфигурация успешно прочитана");
            return;
        }
        // The callback is also called with states other than done and failed; those change nothing
        // here.
        if (state != kTaskFailed)
            return;
        const bool writing = mode_ == kModeWrite || mode_ == kModeWriteFile;
        // A size that was read and equals the no-configuration marker means the device holds no
        // document. A read then fails with the message as it is. A write has nothing to merge with
        // and continues with the input unchanged.
        if (task.SizeRead() && task.StoredSize() == TReadTask::kNoConfiguration) {
            if (writing) {
                message = QStringLiteral("Конфигурация не записана.");
                Schedule(kJobContinueWrite); // nothing to merge with
            } else {
                Finish(false, message);
            }
            return;
        }
        // An image too large to read is a failed read like any other: a write may
        // replace it (only the question protects the other members), or the device
        // could never be repaired.
        if (!task.SizeRead() || task.StoredSize() < TReadTask::kSizeLimit)
            message = QStringLiteral("Не удалось прочитать файл. ") + message;
        // Unlike a plain read, a write does not end on a failed read: the scheduled
        // kJobWriteAnyway job takes over.
        if (writing) {
            Schedule(kJobWriteAnyway);
            return;
        }
        Finish(false, message);
    });
}

// Runs after the read task finished, from the job its callback scheduled. A read keeps the stored
// text as the result. A write first merges the input with the stored text and then continues.
// Other modes do nothing.
void TProgSession::ProcessRead()
{
    // A CRC mismatch ends the session only when the user answers no; on yes the text is extracted
    // and used as if the check had passed.
    if (!ImageCrcMatches(image_)) {
        Status(QStringLiteral("Ошибка проверки CRC"));
        if (!AskUser(Question::ContinueAfterCrcError,
                     QStringLiteral("Контрольная сумма файла конфигурации не воспадает!\r\nПродолжить"))) {
            // Cleared so that a refused image is never returned as the read result.
            work_.clear();
            Finish(false, QStringLiteral("Ошибка проверки CRC"));
            return;
        }
    }
    const std::string text = ImageText(image_);
    switch (mode_) {
    case kModeRead:
        work_ = text;
        // For the sound device the session does not finish here; it finishes at the end of
        // SoundReadStep(13).
        if (tag_ == kSollo)
            StartSoundRead();
        else
            Finish(true, QStringLiteral("Конфигурация успешно прочитана"));
        return;
    case kModeWrite:
        // input_ becomes the merge of the stored text with the input under this tag's root key.
        // When MergeMember gives nothing, the input is written as it was given.
        if (auto merged = MergeMember(text, input_, RootKeyForTag(tag_)))
            input_ = *merged;
        // The size is checked after the merge because the merged document can be larger than the
        // input alone.
        if (!RefuseOversizedImage())
            ContinueWrite();
        return;
    case kModeWriteFile:
        // A file write merges every member rather than only the one under this device's root key.
        if (auto merged = MergeAllMembers(text, input_))
            input_ = *merged;
        if (!RefuseOversizedImage())
            WriteConfiguration();
        return;
    default: return;
    }
}

// Only a kModeWrite write to the sound device brings its sound files in line first. A
// kModeWriteFile write to the same device goes straight to the configuration.
void TProgSession::ContinueWrite()
{
    if (tag_ == kSollo && mode_ == kModeWrite)
        PrepareSoundFiles();
    else
        WriteConfiguration();
}

// Returns true when it has already reported the problem and ended the session, so the caller must
// stop. False means input_ fits.
bool TProgSession::RefuseOversizedImage()
{
    const auto why = ImageTooLarge(input_.size());
    if (!why)
        return false;
    Status(*why);
    ShowError(*why);
    Finish(false, *why);
    return true;
}

void TProgSession::WriteConfiguration()
{
    // Checked here as well because WriteConfiguration is also reached from WriteSoundFiles and
    // ContinueWrite, not only after ProcessRead's check.
    if (RefuseOversizedImage())
        return;
    // The image is built once and held through a shared pointer to const, so the write task reads
    // the same bytes for its whole run.
    auto image = std::make_shared<const Bytes>(BuildImage(input_));
    // writing_ stays true from queueing until the write task reports done or failed.
    writing_ = true;
    // The whole image is written from buffer offset 0 to device address 0, its full length as the
    // count, in packets of the collector's size.
    TProgTask *task = collector_.AddTask(
        std::make_unique<TWriteTask>(7, QStringLiteral("Запись конфигурации"), 0, image, 0,
                                     std::uint32_t(image->size()), collector_.PackSize()),
        [this](TProgTask &, std::uint8_t state, QString &message) {
            if (state == kTaskFailed || state == kTaskDone)
                writing_ = false;
            if (state == kTaskFailed) {
                message = QStringLiteral("Не удалось записать файл. ") + message;
                Finish(false, message);
            } else if (state == kTaskDone) {
                // A successful write leaves no read text behind in work_.
                work_.clear();
                message = QStringLiteral("Конфигурация успещно записана. ") + message;
                // Each successful write is followed by a configuration verify. A failed verify
                // does not end the session: it schedules kJobRepeatWrite. A passed verify finishes
                // with the write message, which is replaced by "Запись окончена" only in
                // kModeWrite.
                collector_.AddTask(
                    std::make_unique<TVerifyConfTask>(), [this](TProgTask &, std::uint8_t s, QString &text) {
                        if (s == kTaskFailed) {
                            text = QStringLiteral("Не удалось верифицировать файл конфигурации. ") + text;
                            Schedule(kJobRepeatWrite);
                        } else if (s == kTaskDone) {
                            if (mode_ == kModeWrite)
                                text = QStringLiteral("Запись окончена");
                            Finish(true, text);
                        }
                    });
            }
        });
    // AddTask returns a pointer to the task it now holds; that pointer is used only to attach the
    // progress handler.
    task->OnProgress = Progress();
}

// ---- Sollo-4 sound files before a write ----

void TProgSession::PrepareSoundFiles()
{
    // Builds files_ from the input's paths, taking each file's bytes from held data or from disk.
    // It stops before touching the device when any file is missing, when there are none, or when
    // there are too many. It then queues one verify per file to learn which files the device
    // already holds.
    files_.clear();
    const auto paths = SoundPaths(input_);
    int missing = 0;
    // A document that does not parse gives an empty list and ends below as "no sound files".
    const std::vector<QString> given = paths.value_or(std::vector<QString>{});
    for (std::size_t index = 0; index < given.size(); ++index) {
        const QString path = ResolveSoundPath(given[index], options_.soundBaseDir);
        TFileObj file;
        file.path = path;
        // Held data for this index takes precedence. The device then receives the bytes the
        // configuration window loaded even if the file on disk has changed. Only when there is no
        // held data is the file read from its path.
        if (auto held = options_.soundData ? options_.soundData(index) : std::nullopt) {
            file.contents = std::move(*held);
        } else {
            QString why;
            // A path that is not a regular file counts as missing without a read being tried.
            const auto bytes = QFileInfo(path).isFile() ? ReadWholeFile(path, &why) : std::nullopt;
            if (!bytes) {
                // Missing files are counted and skipped, so one message reports how many are
                // missing rather than stopping at the first.
                ++missing;
                continue;
            }
            file.contents.assign(bytes->begin(), bytes->end());
        }
        file.existsOnPc = true;
        file.size = std::uint32_t(file.contents.size());
        files_.push_back(std::move(file));
    }
    // Any missing file ends the session before anything is sent to the device.
    if (missing > 0) {
        ShowError(
            QStringLiteral("%1 файл(ов) не найдены по указанному пути!\r\nПроцесс записи будет прерван!")
                .arg(missing));
        Status(QStringLiteral("Ошибка при записи звуковых файлов!"));
        Finish(false, lastStatus_);
        return;
    }
    if (files_.empty()) {
        Status(QStringLiteral("Ошибка при записи звуковых файлов!"));
        Finish(false, lastStatus_);
        return;
    }
    // Checked after the list is built, so the message gives the real count. Indexes past 255 could
    // not be addressed by the one-byte index.
    if (files_.size() > kMaxSoundFiles) {
        const QString text =
            QStringLiteral("Слишком много звуковых файлов (%1): устройство различает не более %2.")
                .arg(files_.size())
                .arg(kMaxSoundFiles);
        ShowError(text);
        Status(text);
        Finish(false, text);
        return;
    }
    // First pass: which files does the device already hold?
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const TFileObj &file = files_[i];
        // Each verify carries the file's index, its size and the CRC-32 of the bytes that would be
        // sent. Done means the device already holds this exact file.
        collector_.AddTask(std::make_unique<TVerifyFileTask>(
                               std::uint8_t(i), file.size, Crc32(file.contents.data(), file.contents.size())),
                           [this, i](TProgTask &, std::uint8_t state, QString &message) {
                               if (state != kTaskFailed && state != kTaskDone)
                                   return;
                               files_[i].sameOnDevice = state == kTaskDone;
                               message =
                                   state == kTaskDone
                                       ? QStringLiteral("Верификация файла №%1 успешно пройдена").arg(i + 1)
                                       : QStringLiteral("Ошибка CRC файла №") + QString::number(i + 1);
                               // Only the last index's callback schedules kJobWriteSounds, whether
                               // its own verify passed or failed.
                               if (i + 1 == files_.size())
                                   Schedule(kJobWriteSounds);
                           });
    }
}

// Writes from the first file that differs to the end of the list. Records lie back to back, so a
// changed file can move every record after it. Each written file is then verified again, and the
// configuration is written only when all of them match.
void TProgSession::WriteSoundFiles()
{
    // files_.size() stands for "no file differs".
    std::size_t first = files_.size();
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (!files_[i].sameOnDevice) {
            first = i;
            break;
        }
    // Every file already matches, so no sound data is written and the configuration follows at
    // once.
    if (first == files_.size()) {
        WriteConfiguration();
        return;
    }
    // The write starts where the first differing record begins: the sum of the record sizes before
    // it. For files of 10 and 7 bytes the records take 4 + 12 = 16 and 4 + 8 = 12 bytes, so with
    // first = 2 the offset is 28.
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < first; ++i)
        offset += SoundRecordSize(files_[i].size);
    // Holds the records from first to the end, plus the terminator.
    auto area = std::make_shared<const Bytes>(BuildSoundArea(files_, first));
    writing_ = true;
    TProgTask *write =
        collector_.AddTask(std::make_unique<TWriteTask>(10, QStringLiteral("Запись файлов"), offset, area, 0,
                                                        std::uint32_t(area->size()), collector_.PackSize()),
                           [this](TProgTask &, std::uint8_t state, QString &message) {
                               if (state == kTaskFailed || state == kTaskDone)
                                   writing_ = false;
                               if (state == kTaskFailed) {
                                   // A failed write also aborts the verifies queued behind it,
                                   // which would otherwise run against a half-written area.
                                   collector_.Abort();
                                   message = QStringLiteral("Не удалось записать файлы. ") + message;
                                   Finish(false, message);
                               } else if (state == kTaskDone) {
                                   // Success only changes the message; what happens next is
                                   // decided by the verifies queued below.
                                   message = QStringLiteral("Файлы успешно записаны. ") + message;
                               }
                           });
    write->OnProgress = Progress();
    // Second pass over the files written.
    for (std::size_t i = first; i < files_.size(); ++i) {
        // Cleared so the list of differing files reflects only this second pass.
        files_[i].sameOnDevice = false;
        const TFileObj &file = files_[i];
        collector_.AddTask(
            std::make_unique<TVerifyFileTask>(std::uint8_t(i), file.size,
                                              Crc32(file.contents.data(), file.contents.size())),
            [this, i, first](TProgTask &, std::uint8_t state, QString &) {
                if (state != kTaskFailed && state != kTaskDone)
                    return;
                files_[i].sameOnDevice = state == kTaskDone;
                // Only the last file's callback decides the outcome. It collects every written
                // file whose verify did not pass, counting from first, and either schedules the
                // configuration write or ends without writing it.
                if (i + 1 != files_.size())
                    return;
                QStringList differing;
                for (std::size_t k = first; k < files_.size(); ++k)
                    if (!files_[k].sameOnDevice)
                        differing << QString::number(k + 1);
                if (differing.isEmpty()) {
                    Schedule(kJobWriteConfig);
                    return;
                }
                const QString text =
                    QStringLiteral("Ошибка верификации файла(ов): \"%1\"! Конфигурация не записана!")
                        .arg(differing.join(QLatin1Char(',')));
                Status(text);
                ShowError(text);
                Finish(false, text);
            });
    }
}

// ---- Sollo-4 sound files after a read ----

void TProgSession::StartSoundRead()
{
    // Builds files_ from the read document's paths and marks the files already present on this
    // computer. It then queues a size request for each file that is absent. Reading, verifying and
    // saving follow in SoundReadStep 11, 12 and 13.
    readingSounds_ = true;
    soundFailures_ = 0;
    files_.clear();
    step_ = 10;
    const auto paths = SoundPaths(work_);
    for (const QString &given : paths.value_or(std::vector<QString>{})) {
        TFileObj file;
        file.path = given;
        // Only files absent here are fetched. An empty path is always treated as absent.
        file.existsOnPc =
            !given.isEmpty() && QFileInfo(ResolveSoundPath(given, options_.soundBaseDir)).isFile();
        files_.push_back(std::move(file));
    }
    int queued = 0;
    // Indexes from kMaxSoundFiles on never get a size request. Their size stays unknown, so steps
    // 11 and 12 skip them and step 13 counts them as not fetched.
    for (std::size_t i = 0; i < files_.size() && i < kMaxSoundFiles; ++i) {
        if (files_[i].existsOnPc)
            continue;
        ++queued;
        collector_.AddTask(
            std::make_unique<TGetFilesizeTask>(std::uint8_t(i)),
            [this, i](TProgTask &t, std::uint8_t state, QString &message) {
                if (state == kTaskDone) {
                    // The device reports the record's length word, which is the file size plus 4,
                    // so 4 is taken off. A length of 1004 gives a 1000-byte file.
                    files_[i].size = std::uint32_t(static_cast<TGetFilesizeTask &>(t).RecordLength() - 4);
                    files_[i].sizeKnown = true;
                    message = QStringLiteral("Размер файла №%1 успешно прочитан").arg(i + 1);
                } else if (state == kTaskFailed) {
                    // A failure is counted and the other requests still run; that file then stays
                    // without a known size.
                    ++soundFailures_;
                    message =
                        QStringLiteral("Не удалось прочитать размер файла №%1 . %2").arg(i + 1).arg(message);
                }
            });
    }
    // When every file is already here, there is nothing to ask the device, and the session goes
    // straight to the saving step.
    if (queued == 0)
        SoundReadStep(13); // nothing to fetch: straight to the end
}

// Runs one step of the sound read. When a step queued nothing, it moves straight on to the next
// step. Nothing happens once the sound read is over or the operation is no longer active.
void TProgSession::SoundReadStep(int step)
{
    if (!readingSounds_ || !operationActive_)
        return;
    int queued = 0;
    if (step == 11) {
        for (std::size_t i = 0; i < files_.size(); ++i) {
            // Only files whose size request succeeded are read.
            if (files_[i].existsOnPc || !files_[i].sizeKnown)
                continue;
            ++queued;
            TProgTask *task = collector_.AddTask(
                std::make_unique<TReadFileTask>(QStringLiteral("Чтение файла №%1").arg(i + 1),
                                                std::uint8_t(i), files_[i].size, collector_.PackSize()),
                [this, i](TProgTask &t, std::uint8_t state, QString &message) {
                    if (state == kTaskDone) {
                        files_[i].contents = static_cast<TReadFileTask &>(t).Data();
                        message =
                            QStringLiteral("Файл №%1 успешно прочитан в буффер. %2").arg(i + 1).arg(message);
                    } else if (state == kTaskFailed) {
                        ++soundFailures_;
                        message = QStringLiteral("Не удалось прочитай файл №%1 %2").arg(i + 1).arg(message);
                    }
                });
            task->OnProgress = Progress();
        }
    } else if (step == 12) {
        for (std::size_t i = 0; i < files_.size(); ++i) {
            // Only files whose read gave exactly the expected number of bytes are verified. A
            // short or failed read is never verified and ends as not fetched.
            if (files_[i].existsOnPc || !files_[i].sizeKnown || files_[i].contents.size() != files_[i].size)
                continue;
            ++queued;
            collector_.AddTask(std::make_unique<TVerifyFileTask>(
                                   std::uint8_t(i), files_[i].size,
                                   Crc32(files_[i].contents.data(), files_[i].contents.size())),
                               [this, i](TProgTask &, std::uint8_t state, QString &) {
                                   // Only a passed verify marks the file. Step 13 offers a file
                                   // for saving only with this mark, so unverified bytes are never
                                   // saved.
                                   if (state == kTaskDone)
                                       files_[i].sameOnDevice = true;
                                   else if (state == kTaskFailed)
                                       ++soundFailures_;
                               });
        }
    } else if (step == 13) {
        std::vector<QString> paths;
        int notFetched = 0;
        QString saveFailure;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            TFileObj &file = files_[i];
            if (!file.existsOnPc) {
                if (file.sameOnDevice && file.contents.size() == file.size) {
                    const QString suggested = StoredFileName(file.path);
                    const QString target =
                        ChooseSoundSavePath ? ChooseSoundSavePath(int(i), suggested) : QString();
                    QString why;
                    if (!target.isEmpty()) {
                        const std::string_view bytes(reinterpret_cast<const char *>(file.contents.data()),
                                                     file.contents.size());
                        // On success the document will name the saved copy. Of several failures,
                        // only the first one's message is kept.
                        if (WriteFileAtomically(target, bytes, &why)) {
                            file.path = target;
                            file.existsOnPc = true;
                        } else if (saveFailure.isEmpty()) {
                            saveFailure = QStringLiteral("Не удалось сохранить звуковой файл №%1 в %2: %3")
                                              .arg(i + 1)
                                              .arg(target, why);
                        }
                    }
                } else {
                    ++notFetched;
                }
            }
            // A path is pushed for every file, saved or not, so the positions line up with the
            // "file" members that WriteSoundPaths rewrites.
            paths.push_back(file.path);
        }
        // The document handed back names the paths where files were saved.
        work_ = WriteSoundPaths(work_, paths);
        if (!saveFailure.isEmpty()) {
            // The engineer was told where the file would go; it is not there.
            Status(saveFailure);
            ShowError(saveFailure);
            Finish(false, saveFailure);
            return;
        }
        Status(QStringLiteral("Прочитано успешно!"));
        // Files that were not fetched make the outcome unsuccessful, even though the text begins
        // with "read successfully".
        if (notFetched > 0)
            Finish(false, QStringLiteral("Прочитано успешно! Не получено из устройства звуковых файлов: %1")
                              .arg(notFetched));
        else
            Finish(true, lastStatus_);
        return;
    } else {
        // Any other step number does nothing.
        return;
    }
    // An empty step falls through to the next one, so for example a step 12 with nothing to verify
    // goes directly to step 13.
    if (queued == 0)
        SoundReadStep(step + 1);
}

// ---- firmware ----

void TProgSession::StartFirmware()
{
    // No chooser, or a cancelled dialog, ends the session with an empty message.
    const QString path = ChooseFirmwareFile ? ChooseFirmwareFile(options_.lastDir) : QString();
    if (path.isEmpty()) {
        Finish(false, QString());
        return;
    }
    const QFileInfo info(path);
    options_.lastDir = info.absolutePath();
    Status(QStringLiteral("Чтение файла прошивки: ") + info.fileName());
    QString why;
    const auto bytes = ReadWholeFile(path, &why);
    QString error;
    std::optional<FirmwareFile> file;
    // A failed file read and a failed parse end the same way, each with its own text in error.
    if (!bytes)
        error = QStringLiteral("Не удалось прочитать файл прошивки: ") + why;
    else
        file = ParseFirmwareFile(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), &error);
    if (!file) {
        Status(error);
        ShowError(error);
        Finish(false, error);
        return;
    }
    // firmware_ is set before WriteFirmware, which dereferences it without a check.
    firmware_ = std::move(file);
    Status(QStringLiteral("Файл успешно прочитан: блоков %1, точек вызова %2")
               .arg(firmware_->blocks.size())
               .arg(firmware_->entries.size()));
    WriteFirmware();
}

// Queues one write per block, all slicing a single shared copy of the firmware bytes. Each write
// that is done queues a verify of the same block's address, size and CRC. After the last block's
// verify passes, the entry point is set as the place to run from. Any failure aborts what is
// queued and ends the session.
void TProgSession::WriteFirmware()
{
    if (firmware_->blocks.empty()) {
        Status(QStringLiteral("Нет блоков данных для записи"));
        Finish(false, lastStatus_);
        return;
    }
    // One copy shared by every block write; each write takes its slice of it by dataOffset and
    // size.
    auto bytes = std::make_shared<const Bytes>(firmware_->bytes);
    const std::size_t count = firmware_->blocks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied because the callbacks capture the block by value and run after the loop has moved
        // on.
        const FirmwareBlock block = firmware_->blocks[i];
        auto write = std::make_unique<TWriteTask>(1, QStringLiteral("запись блока данных %1").arg(i + 1),
                                                  block.address, bytes, block.dataOffset, block.size,
                                                  collector_.PackSize());
        write->Tag = int(i);
        write->OnProgress = Progress();
        collector_.AddTask(
            std::move(write), [this, block, i, count](TProgTask &, std::uint8_t state, QString &message) {
                // Any failed write aborts the rest of the queue, so no later block is written
                // after a gap.
                if (state == kTaskFailed) {
                    collector_.Abort();
                    Finish(false, message);
                    return;
                }
                if (state != kTaskDone)
                    return;
                auto verify =
                    std::make_unique<TVerifyTask>(QStringLiteral("верификация блока данных %1").arg(i + 1),
                                                  block.address, block.size, block.crc);
                verify->Tag = int(i);
                collector_.AddTask(
                    std::move(verify), [this, i, count](TProgTask &, std::uint8_t s, QString &text) {
                        if (s == kTaskFailed) {
                            collector_.Abort();
                            Finish(false, text);
                            return;
                        }
                        // Only the last block's verify goes on to the entry point; for earlier
                        // blocks a pass just lets the queue continue.
                        if (s != kTaskDone || i + 1 != count)
                            return;
                        text = QStringLiteral("Верификация блока %1 успешно пройдена.").arg(i + 1);
                        collector_.AddTask(std::make_unique<TSetExecutionPointTask>(firmware_->EntryPoint()),
                                           [this](TProgTask &, std::uint8_t e, QString &last) {
                                               if (e == kTaskFailed) {
                                                   collector_.Abort();
                                                   Finish(false, last);
                                               } else if (e == kTaskDone) {
                                                   last = QStringLiteral("Прошивка успешно записана.");
                                                   Finish(true, last);
                                               }
                                           });
                    });
            });
    }
}

} // namespace vantor::programming
