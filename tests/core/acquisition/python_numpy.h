#pragma once
// Running the exported Python scripts: a python3 that has numpy (the one first on the path may be
// a private one without it), and the output of a script run by it.
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

inline QString PythonAvecNumpy()
{
    for (const QString& essai : {QStandardPaths::findExecutable("python3"), QStringLiteral("/usr/bin/python3")}) {
        if (essai.isEmpty())
            continue;
        QProcess p;
        p.start(essai, {"-c", "import numpy"});
        if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return essai;
    }
    return {};
}

// Standard output of the script, trimmed; the error output when it fails.
inline QByteArray LanceScript(const QString& python, const QString& chemin)
{
    QProcess p;
    p.start(python, {chemin});
    if (!p.waitForFinished(60000))
        return "timeout";
    if (p.exitCode() != 0)
        return p.readAllStandardError();
    return p.readAllStandardOutput().trimmed();
}
