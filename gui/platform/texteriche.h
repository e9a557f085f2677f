#pragma once
// Rich text for the clipboard: paragraphs of plain text, each at its own font size, under one
// font and one set of tab stops, written as RTF for word processors.
#include <QByteArray>
#include <QString>

#include <span>

namespace plateforme {

struct TparagrapheRTF {
    QString texte;
    int taille; // points
};

// The RTF of `paragraphes`; tabs in their text stay tabs. Tab stops in points.
QByteArray TexteRTF(std::span<const TparagrapheRTF> paragraphes, const QString& police,
                    std::span<const int> tabulations);
// Puts the text on the clipboard as plain text and as rich text.
void CopieTexteRiche(const QString& texte, const QByteArray& rtf);

} // namespace plateforme
