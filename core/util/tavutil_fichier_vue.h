#pragma once
// Reading the rows of a long page of the native document without a copy of each line: the lines
// come as views into the read buffer of fichierTexte, which LitLigneBrute and the other readers of
// util/tavutil_fichier.h share.
#include <QByteArrayView>
#include <QtGlobal>

// The next line's bytes as they are (without CR LF), as LitLigneBrute gives them, as a view valid
// until the next line is read.
QByteArrayView LitVueBrute();
// Bytes of fichierTexte not read yet (0 when no file is open for reading).
qint64 OctetsRestantsFichier();
