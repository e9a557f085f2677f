#pragma once
// Test videos made by the ffmpeg program: its test pattern with a moving dot, of the size,
// frame rate and duration asked, and a disc on a known path.
#include <QDir>
#include <QPointF>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Runs the ffmpeg program with `arguments`; false, with its words in `erreur`, when it is missing
// or failed.
inline bool LanceFfmpeg(const QStringList& arguments, QString* erreur)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("ffmpeg is not on PATH");
        return false;
    }
    QProcess p;
    p.start(ffmpeg, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (erreur)
            *erreur = QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

// The disc of 12 pixels across, red (230, 20, 20) on grey 128, of the clip below at time t: its
// centre in pixels of the frame.
inline QPointF DisqueClip(double t)
{
    return {100 + 40 * t, 200 - 30 * t};
}

// `nom` in `dossier`: 100 frames of 320 × 240 at 25 frames a second of that disc, drawn at its
// exact place to the fraction of a pixel and compressed as cameras and phones do (H.264, colours
// at half the resolution, frames stored out of their order); empty when ffmpeg failed.
inline QString FabriqueVideoDisque(const QDir& dossier, const QString& nom, QString* erreur = nullptr)
{
    const QString dedans = QStringLiteral("lt(hypot(X-(100+40*T),Y-(200-30*T)),6)");
    const QString geq =
        QStringLiteral("geq=r='if(%1,230,128)':g='if(%1,20,128)':b='if(%1,20,128)'").arg(dedans);
    const QString chemin = dossier.filePath(nom);
    if (!LanceFfmpeg({QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"), QStringLiteral("color=c=gray:s=320x240:r=25,format=rgb24,") + geq,
                      QStringLiteral("-frames:v"), QStringLiteral("100"), QStringLiteral("-c:v"),
                      QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                      chemin},
                     erreur))
        return {};
    return chemin;
}

// Writes `nom` in `dossier`; empty when ffmpeg is missing or failed (the reason in `erreur`).
inline QString FabriqueVideo(const QDir& dossier, const QString& nom, const QString& cadence, double duree,
                             QString* erreur = nullptr)
{
    const QString chemin = dossier.filePath(nom);
    if (!LanceFfmpeg({QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"),
                      QStringLiteral("testsrc=s=160x120:r=%1[fond];color=c=red:s=8x8:r=%1[point];"
                                     "[fond][point]overlay=x=t*30:y=50:shortest=1")
                          .arg(cadence),
                      QStringLiteral("-t"), QString::number(duree), QStringLiteral("-c:v"),
                      QStringLiteral("mpeg4"), chemin},
                     erreur))
        return {};
    return chemin;
}
