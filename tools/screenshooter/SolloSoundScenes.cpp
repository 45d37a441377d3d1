/*
 * Writes three short sine-tone sound files into a temporary folder and builds a Sollo-4
 * configuration whose file list names them by path. It opens that configuration through the main
 * window's dispatch, maximizes the window and shows the sounds page, or the green programs page
 * with its second program selected. The files are written before the configuration is built, since
 * the text embeds their paths.
 */
#include "SolloSoundScenes.h"

#include "app/UMain.h"
#include "devices/sollo/Sollo3Progs.h"
#include "devices/sollo/UConfSollo.h"
#include "json/JsonText.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A tone of `ms` milliseconds in the given libsndfile format; false on failure.
bool WriteTone(const QString &path, int format, int rate, int channels, int ms, double hz)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    // Frames per channel, multiplied before dividing so short tones keep their length: 22050 Hz
    // for 1500 ms gives 22050*1500/1000 = 33075 frames. The vector holds frames*channels
    // interleaved samples.
    const sf_count_t frames = sf_count_t(rate) * ms / 1000;
    std::vector<short> samples(std::size_t(frames * channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = short(6000 * std::sin(double(i / std::size_t(channels)) * 2 * M_PI * hz / rate));
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
    return true;
}

// dump yields the path as a quoted, escaped JSON string, so it can be placed directly where %1..%3
// stand in the template, which has no quotes of its own there.
QString JsonPath(const QString &path)
{
    return QString::fromStdString(vantor::json::Json(path.toStdString()).dump());
}

} // namespace

bool IsSolloSoundScene(const QString &scene)
{
    return scene == QLatin1String("sollo-sounds") || scene == QLatin1String("sollo-green");
}

void SetUpSolloSoundScene(vantor::TfmMain &main, const QString &scene)
{
    // Static so that the folder and its files outlive this function; QTemporaryDir removes them
    // when it is destroyed at program exit.
    static QTemporaryDir folder; // lives until the picture is taken
    const QString signal = folder.filePath(QStringLiteral("signal-perehod.wav"));
    const QString speech = folder.filePath(QStringLiteral("soobshchenie.mp3"));
    const QString studio = folder.filePath(QStringLiteral("studio-24bit.wav"));
    // Three formats: 8-bit unsigned mono WAV, stereo MPEG layer III, and 24-bit stereo WAV. If any
    // write fails, the scene stops before a configuration is built, so no window opens.
    if (!WriteTone(signal, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 22050, 1, 1500, 880) ||
        !WriteTone(speech, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, 4250, 440) ||
        !WriteTone(studio, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 2000, 660)) {
        std::fprintf(stderr, "vantor5-screenshot: the Sollo-4 sound files could not be written\n");
        return;
    }
    // arg with three strings fills %1, %2 and %3 in order with the quoted paths of signal, speech
    // and studio.
    const QString text = QStringLiteral(R"({"sollo":{"n":"Переход ул. Садовая, 14","id":1407,
      "files":[{"file":%1,"n":"Сигнал перехода","vol":-6},{"file":%2,"n":"Переходите улицу","vol":0},
               {"file":%3,"n":"Студийная запись","vol":0}],
      "progs":{"red":[{"sec":0,"tacts":[{"sec":0,"file":1,"rep":-1}]}],
               "green":[{"sec":0,"tacts":[{"sec":0,"file":1,"rep":-1}]},
                        {"sec":15,"tacts":[{"sec":0,"file":2,"rep":1},{"sec":3,"file":1,"rep":4},
                                           {"sec":-8,"file":1,"rep":-1},{"sec":-3,"file":0,"rep":1}]},
                        {"sec":40,"tacts":[{"sec":0,"file":2,"rep":2},{"sec":-10,"file":1,"rep":-1}]}]}}})")
                             .arg(JsonPath(signal), JsonPath(speech), JsonPath(studio));
    // A failed parse or a refused dispatch ends the scene with a message only.
    const auto document = vantor::json::ParseObject(text.toStdString());
    if (!document || !main.DispatchConfig(*document, vantor::kNoDevice)) {
        std::fprintf(stderr, "vantor5-screenshot: the Sollo-4 example did not open\n");
        return;
    }
    auto *window = qobject_cast<vantor::TfmConfSollo *>(main.activeDeviceWindow());
    if (!window)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    // sollo-sounds stops on the sound files page. The only other name IsSolloSoundScene accepts is
    // sollo-green, which goes on to the green programs.
    if (scene == QLatin1String("sollo-sounds")) {
        window->pages()->setCurrentIndex(vantor::TfmConfSollo::kSoundsPage);
        return;
    }
    window->pages()->setCurrentIndex(vantor::TfmConfSollo::kGreenProgramsPage);
    // Row 1 is the second entry of the green list, the one starting at sec 15. If the frame is not
    // found by its name, the page is shown with no program selected.
    if (auto *frame =
            window->findChild<vantor::sollo::TSollo3ProgsFrame *>(QStringLiteral("fSollo3ProgsGreenFrame")))
        frame->view()->setCurrentIndex(frame->view()->model()->index(1, 0));
}
