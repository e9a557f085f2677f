// The automatic tracking of one coloured target through a 640 × 480 video of 300 frames (a red
// disc going round over a still grid), frame files read as the video window reads them, beside
// the decoding of the same video into those frame files by the ffmpeg program in the same run.
// Goal: tracking costs at most twice the decoding.
#include "acquisition/RollingShutterCalc.h"
#include "acquisition/Videoffmpeg_images.h"
#include "acquisition/Videoffmpeg_suivi.h"
#include "ratios.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

// Sets the frames ffmpeg encodes, the bound of the tracking loop and the numerator of both
// images/s rates, so the three stay in step. At 25 frames per second it makes 12 s of video.
constexpr int nbreImages = 300;

// The temporary folder owns the video and its frame files and removes them when the struct is
// destroyed. An empty erreur is what the benchmarks take as the sign that both were made.
struct Video {
    QTemporaryDir dossier;
    QString chemin;
    QString images; // the folder of the frame files, with its separator
    QString erreur;
};

// Blocks until the program ends and writes to erreur only on failure. The -y matters because the
// decoding benchmark writes over the same frame files at each iteration, and -nostdin keeps ffmpeg
// from waiting on the terminal.
bool Ffmpeg(const QStringList& arguments, QString& erreur)
{
    const QString programme = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (programme.isEmpty()) {
        erreur = QStringLiteral("ffmpeg is not on PATH");
        return false;
    }
    QProcess p;
    p.start(programme, QStringList{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                                   QStringLiteral("error"), QStringLiteral("-y")} +
                           arguments);
    // The wait is ten minutes instead of QProcess's default of 30 s. The exit status is tested
    // before the exit code, which means nothing after a crash.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        erreur = QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

// Made once for the whole run.
Video& LaVideo()
{
    // The static keeps a failure as well as a success: ffmpeg is not tried again, and both
    // benchmarks skip with the same text.
    static const std::unique_ptr<Video> video = [] {
        auto v = std::make_unique<Video>();
        v->chemin = v->dossier.filePath(QStringLiteral("disque.avi"));
        v->images = v->dossier.filePath(QStringLiteral("images")) + u'/';
        QDir().mkpath(v->images);
        // The red square is 24 pixels wide, made transparent outside a radius of 12 around its
        // middle. Overlay places its top left corner, so at t = 0 it stands at (308, 378) and its
        // centre near (320, 390), the start given to the tracking.
        const QString graphe =
            QStringLiteral("color=c=gray:s=640x480:r=25,drawgrid=w=40:h=40:t=2:c=white[fond];"
                           "color=c=red:s=24x24:r=25,format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':"
                           "a='if(lt(hypot(X-11.5,Y-11.5),12),255,0)'[disque];"
                           "[fond][disque]overlay=x='308+250*sin(t*0.8)':y='228+150*cos(t*0.8)':shortest=1");
        // The frames are extracted only once the video exists, so an encoding error is not
        // overwritten. Extracting them here lets the tracking run without the decoding benchmark.
        if (Ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), graphe,
                    QStringLiteral("-frames:v"), QString::number(nbreImages), QStringLiteral("-c:v"),
                    QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("3"), v->chemin},
                   v->erreur))
            Ffmpeg(ArgumentsFfmpeg(v->chemin, v->images), v->erreur);
        return v;
    }();
    return *video;
}

// A 24-bit bitmap file as rows of blue, green, red bytes; empty when it is not one.
TimageBGR LitBmp(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray octets = f.readAll();
    // Four bytes, lowest first. The quint8 casts stop a byte above 127 from being sign-extended
    // over the others.
    const auto entier = [&octets](int position) {
        return qint32(quint8(octets[position]) | quint8(octets[position + 1]) << 8 |
                      quint8(octets[position + 2]) << 16 | quint8(octets[position + 3]) << 24);
    };
    // The size test comes first so that no header field is read past the end. The bit depth takes
    // two bytes at 28, and the remainder drops the two bytes of the next field.
    if (octets.size() < 54 || entier(28) % 65536 != 24)
        return {};
    const int debut = entier(10);
    const int largeur = entier(18);
    const int hauteur = std::abs(entier(22));
    // Stored rows are padded to a multiple of 4 bytes: 5 pixels make 15 bytes, stored as 16, while
    // 640 pixels make 1920 and need no padding.
    const int pas = (3 * largeur + 3) / 4 * 4;
    if (largeur <= 0 || octets.size() < debut + qsizetype(pas) * hauteur)
        return {};
    TimageBGR image(largeur, hauteur);
    for (int r = 0; r < hauteur; ++r) {
        // A positive height means rows stored from the bottom up: with 480 rows, image row 0 is
        // read from stored row 479. A negative height means top down.
        const int source = entier(22) > 0 ? hauteur - 1 - r : r;
        std::copy_n(octets.constData() + debut + qsizetype(source) * pas, 3 * largeur,
                    reinterpret_cast<char*>(image.ligne(r)));
    }
    return image;
}

void BM_DecodageVideo(benchmark::State& etat)
{
    Video& v = LaVideo();
    if (!v.erreur.isEmpty()) {
        etat.SkipWithError(v.erreur.toStdString().c_str());
        return;
    }
    for (auto _ : etat) {
        // A local text, since anything left in v.erreur would make the tracking benchmark skip
        // too.
        QString erreur;
        if (!Ffmpeg(ArgumentsFfmpeg(v.chemin, v.images), erreur)) {
            etat.SkipWithError(erreur.toStdString().c_str());
            break;
        }
    }
    etat.counters["images/s"] =
        benchmark::Counter(double(nbreImages), benchmark::Counter::kIsIterationInvariantRate);
}
// The work is done in a child process, which the processor time of this thread does not show, so
// the wall clock is used.
BENCHMARK(BM_DecodageVideo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SuiviVideo(benchmark::State& etat)
{
    Video& v = LaVideo();
    if (!v.erreur.isEmpty()) {
        etat.SkipWithError(v.erreur.toStdString().c_str());
        return;
    }
    auto positions = std::make_unique<std::array<TCorrectionRS::TtableauImages, 6>>();
    int trouvees = 0;
    for (auto _ : etat) {
        // Files are numbered from 1 and positions from 0, so index i goes with file i + 1. Reading
        // the files is part of the timed work.
        const TimageBGR init = LitBmp(CheminImageVideo(v.images, 1));
        TimageBGR fin = init;
        std::array<TcouleurCible, 6> couleurs{};
        // The disc starts at the middle of the bottom part of its round.
        (*positions)[1][0] = QPointF(320, 390);
        couleurs[1] = CouleurCible(init, (*positions)[1][0]);
        // Reset at each pass, so that the counter shows one pass over the video and not a sum that
        // grows with the iterations.
        trouvees = 0;
        for (int i = 1; i < nbreImages; ++i) {
            const TimageBGR image = LitBmp(CheminImageVideo(v.images, i + 1));
            trouvees += SuitCibles(image, init, fin, couleurs, *positions, 1, 1, i);
        }
        benchmark::DoNotOptimize(fin.octets.data());
    }
    etat.counters["found"] = trouvees;
    etat.counters["images/s"] =
        benchmark::Counter(double(nbreImages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SuiviVideo)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// UseRealTime adds /real_time to the registered names, and the names given here must carry it as
// well.
int main(int argc, char** argv)
{
    return ratios::Execute(argc, argv,
                           {{"BM_SuiviVideo/real_time", "BM_DecodageVideo/real_time", "goal: at most 2"}});
}
