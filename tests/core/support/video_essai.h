#pragma once
// Test videos made by the ffmpeg program: its test pattern with a moving dot, of the size,
// frame rate and duration asked.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// Writes `nom` in `dossier`; empty when ffmpeg is missing or failed (the reason in `erreur`).
inline QString FabriqueVideo(const QDir& dossier, const QString& nom, const QString& cadence, double duree,
                             QString* erreur = nullptr)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("ffmpeg is not on PATH");
        return {};
    }
    const QString chemin = dossier.filePath(nom);
    QProcess p;
    p.start(ffmpeg,
            {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
             QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("testsrc=s=160x120:r=%1[fond];color=c=red:s=8x8:r=%1[point];"
                            "[fond][point]overlay=x=t*30:y=50:shortest=1")
                 .arg(cadence),
             QStringLiteral("-t"), QString::number(duree), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
             chemin});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (erreur)
            *erreur = QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    return chemin;
}
