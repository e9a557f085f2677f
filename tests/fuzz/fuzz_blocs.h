#pragma once
// What the targets of the settings blocks share: the input handed to a block reader as the
// document reader hands it (the document file open, the block's first line current), the lines a
// block writer writes taken from memory, and the same for an element of the XML document.
#include "fuzz_outils.h"
#include "util/tavutil_fichier.h"

#include <QBuffer>
#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace fuzz {

// Bytes as a report shows them: control bytes and those past ASCII escaped, cut after 4000.
inline QString Montre(const QByteArray& octets)
{
    QString texte;
    for (qsizetype i = 0; i < octets.size() && i < 4000; ++i) {
        const auto o = static_cast<unsigned char>(octets[i]);
        texte += o == '\n'            ? QStringLiteral("\\n\n")
                 : o >= 32 && o < 127 ? QString(QChar(o))
                                      : QStringLiteral("\\x%1").arg(o, 2, 16, QLatin1Char('0'));
    }
    return texte;
}

// Where two writings part: the bytes of each from a little before their first difference.
inline QString Difference(const QByteArray& premier, const QByteArray& second)
{
    qsizetype i = 0;
    while (i < premier.size() && i < second.size() && premier[i] == second[i])
        ++i;
    const qsizetype debut = std::max<qsizetype>(0, i - 200);
    return QStringLiteral("first written:\n%1\nthen:\n%2")
        .arg(Montre(premier.mid(debut, 600)), Montre(second.mid(debut, 600)));
}

// The second writing of what the first one wrote gives the same bytes.
inline void ExigeMemesOctets(const QByteArray& premier, const QByteArray& second, const char* lieu,
                             const QString& quoi)
{
    if (premier != second)
        Faute(lieu, quoi + QStringLiteral(":\n") + Difference(premier, second));
}

// What a reader took, once written (ecrit), reads again with relit, and what that second reading
// holds, written again by reecrit, gives the same bytes.
template <class Relit, class Reecrit>
void ExigeRelecture(const QByteArray& ecrit, const char* lieuLecture, const QString& pasRelu, Relit&& relit,
                    const char* lieuEcriture, const QString& autresOctets, Reecrit&& reecrit)
{
    Exige(relit(ecrit), lieuLecture, pasRelu + QStringLiteral(":\n") + Montre(ecrit));
    ExigeMemesOctets(ecrit, reecrit(), lieuEcriture, autresOctets);
}

// The bytes in a file of this process (named nom), opened for reading with their first line
// current.
inline void OuvreBlocOctets(const QByteArray& octets, const QString& nom)
{
    const QString chemin = Fichier(reinterpret_cast<const std::uint8_t*>(octets.constData()),
                                   static_cast<std::size_t>(octets.size()), nom);
    Exige(fichierTexte.OuvreLecture(chemin), "OuvreLecture", chemin);
    finFichier = false;
    lecturesApresFin = 0;
    LitLigne();
}

inline void FermeBloc()
{
    fichierTexte.Abandonne();
    finFichier = false;
    ligneCourante.clear();
}

// A block reader returns on the first line that is not one of its sections.
inline void ExigeFinBloc(const char* lieu)
{
    Exige(!ligneCourante.startsWith(MarqueurSection), lieu,
          QStringLiteral("the reader stops on a section head: ") + ligneCourante);
}

// The lines that ecrit writes through the line routines of the document file.
template <class F> QByteArray EcritBloc(const char* lieu, F&& ecrit)
{
    fichierTexte.OuvreEcritureMemoire();
    Appelle(lieu, ecrit);
    QByteArray octets = fichierTexte.PrendMemoire();
    fichierTexte.Abandonne();
    return octets;
}

// The element `nom` that remplit fills, alone in a document.
template <class F> QByteArray EcritElement(const char* lieu, const QString& nom, F&& remplit)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&tampon);
    w.writeStartDocument();
    w.writeStartElement(nom);
    Appelle(lieu, [&] { remplit(w); });
    w.writeEndElement();
    w.writeEndDocument();
    Exige(!w.hasError(), lieu, QStringLiteral("the element cannot be written"));
    return octets;
}

// Reads the first element of the bytes with lit, the reader standing on its start as the
// document reader hands an element to its window: lit must leave the reader on the element's
// end, or stopped on an error of the text. False when the bytes hold no element.
template <class F> bool LitElement(const char* lieu, const QByteArray& octets, F&& lit)
{
    QXmlStreamReader x(octets);
    if (!x.readNextStartElement())
        return false;
    const QString nom = x.name().toString();
    Appelle(lieu, [&] { lit(x); });
    Exige(x.hasError() || (x.isEndElement() && x.name() == nom), lieu,
          QStringLiteral("the reader is not left on the element's end"));
    return !x.hasError();
}

} // namespace fuzz
