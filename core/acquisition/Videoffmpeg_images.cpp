/*
 * Probes a video file through libavformat and manages the numbered bitmaps that ffmpeg extracts
 * from it. SondeVideo reports size, rate and duration; DerniereImageVideo turns a duration and a
 * frame time into a last position. ArgumentsFfmpeg and NomImageVideo must agree on the file
 * naming, which VideImagesVideo also relies on to empty the folder.
 */
#include "acquisition/Videoffmpeg_images.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <memory>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

namespace {

struct LibereFormat {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};

QString TexteErreurAv(int code)
{
    char texte[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, texte, sizeof texte);
    return QString::fromUtf8(texte);
}

// NaN stands for an unknown rate, such as 0/0, so that SondeVideo can detect it and try the next
// source; 30000/1001 gives about 29.97.
double Rapport(AVRational r)
{
    return r.num > 0 && r.den > 0 ? av_q2d(r) : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

bool SondeVideo(const QString& nom, TsondeVideo& sonde, QString& erreur)
{
    AVFormatContext* brut = nullptr;
    int code = avformat_open_input(&brut, QFile::encodeName(nom).constData(), nullptr, nullptr);
    if (code < 0) {
        erreur = TexteErreurAv(code);
        return false;
    }
    // Ownership starts only here, as avformat_open_input frees the context itself when it fails.
    // From this point each return closes the file.
    std::unique_ptr<AVFormatContext, LibereFormat> format(brut);
    code = avformat_find_stream_info(brut, nullptr);
    if (code < 0) {
        erreur = TexteErreurAv(code);
        return false;
    }
    const int index = av_find_best_stream(brut, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        erreur = QStringLiteral("no video stream");
        return false;
    }
    const AVStream* flux = brut->streams[index];
    TsondeVideo lu;
    lu.largeur = flux->codecpar->width;
    lu.hauteur = flux->codecpar->height;
    lu.imagesParSeconde = Rapport(flux->avg_frame_rate);
    if (!std::isfinite(lu.imagesParSeconde))
        lu.imagesParSeconde = Rapport(flux->r_frame_rate);
    // The stream counts in its own time base: 90000 ticks of 1/30000 s make 3 s. The container's
    // duration is the fallback.
    if (flux->duration != AV_NOPTS_VALUE && flux->duration > 0)
        lu.duree = static_cast<double>(flux->duration) * av_q2d(flux->time_base);
    else if (brut->duration != AV_NOPTS_VALUE && brut->duration > 0)
        lu.duree = static_cast<double>(brut->duration) / AV_TIME_BASE;
    // The negated comparisons also refuse NaN, and `sonde` is left untouched on failure.
    if (lu.largeur <= 0 || lu.hauteur <= 0 || !(lu.imagesParSeconde > 0) || !(lu.duree > 0)) {
        erreur = QStringLiteral("unknown size, frame rate or duration");
        return false;
    }
    sonde = lu;
    return true;
}

QString NomImageVideo(int numero)
{
    return QStringLiteral("test%1.bmp").arg(numero, 3, 10, QLatin1Char('0'));
}

QString CheminImageVideo(const QString& dossier, int numero)
{
    return QDir(dossier).filePath(NomImageVideo(numero));
}

bool ImageVideoComplete(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return false;
    const QByteArray entete = fichier.read(6);
    if (entete.size() < 6 || entete[0] != 'B' || entete[1] != 'M')
        return false;
    const auto octet = [&entete](int k) {
        return static_cast<qint64>(static_cast<unsigned char>(entete[k]));
    };
    // Low byte first: 36 10 0E 00 in hexadecimal is 921654, a 640 × 480 picture of 24 bits plus 54
    // header bytes. Without the unsigned cast, bytes from 80 up could turn negative.
    const qint64 taille = octet(2) | octet(3) << 8 | octet(4) << 16 | octet(5) << 24;
    return fichier.size() >= taille;
}

void VideImagesVideo(const QString& dossier)
{
    static const QRegularExpression image(QStringLiteral("^test[0-9]{3,}\\.bmp$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // No folder is not the current one.
    if (dossier.isEmpty())
        return;
    QDir d(dossier);
    const QStringList noms = d.entryList({QStringLiteral("test*")}, QDir::Files);
    for (const QString& nom : noms) {
        // The listing is broad and the pattern decides: test007.bmp and test1000.bmp go, test7.bmp
        // stays.
        if (image.match(nom).hasMatch())
            d.remove(nom);
    }
}

QStringList ArgumentsFfmpeg(const QString& video, const QString& dossier)
{
    return {QStringLiteral("-nostdin"),
            QStringLiteral("-loglevel"),
            QStringLiteral("error"),
            QStringLiteral("-i"),
            video,
            QDir(dossier).filePath(QStringLiteral("test%03d.bmp"))};
}

// For 0.3 s of 0.1 s frames the computed quotient is just under 3; the added 1e-6 lets it floor to
// 3, and the result is 2. The 1e9 bound keeps the conversion within int.
int DerniereImageVideo(double duree, double dureeImage)
{
    if (!(duree > 0) || !(dureeImage > 0))
        return 0;
    // The quotient of a whole number of frames may fall a hair below it.
    const double n = std::floor(duree / dureeImage + 1e-6);
    if (!(n >= 1) || n > 1e9)
        return 0;
    return static_cast<int>(n) - 1;
}
