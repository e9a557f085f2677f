#pragma once
// The messages that every reader of a file gives when the file cannot be read.
#include <QString>

inline const QString texteDonneesIncorrectes = QStringLiteral("Incorrect data in file");
inline const QString texteErreurLecture = QStringLiteral("File read error");
inline const QString texteFormatIncorrect = QStringLiteral("Incorrect file format");
