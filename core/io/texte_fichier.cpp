// Text table files read through the hand-over text.
#include "io/texte_echange.h"

#include "io/tw3_lecture_interne.h"
#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <new>

bool ChargeLignesTexte(const QString& nom, QStringList& lignes)
{
    lignes.clear();
    QFile fichier(nom);
    if (!fichier.open(QIODevice::ReadOnly)) {
        erreurFichier = fichier.errorString();
        return false;
    }
    const QByteArray octets = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError) {
        erreurFichier = fichier.errorString();
        return false;
    }
    QString texte;
    if (const auto signature = QStringConverter::encodingForData(octets)) {
        QStringDecoder decodeur(*signature, QStringConverter::Flag::ConvertInitialBom);
        texte = decodeur(octets);
        // The signature itself is no character of the first line.
        if (texte.startsWith(QChar(0xFEFF)))
            texte.remove(0, 1);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        texte = utf8(octets);
        if (utf8.hasError())
            texte = QString::fromLatin1(octets);
    }
    lignes = texte.split(u'\n');
    for (QString& l : lignes)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // The break that ends the last line opens no line of its own.
    if (!lignes.isEmpty() && lignes.back().isEmpty())
        lignes.removeLast();
    return true;
}

bool TechangeTexte::ImporteFichierTableur(const QString& NomFichier)
{
    donnees.clear();
    if (!ChargeLignesTexte(NomFichier, donnees))
        return false;
    bool lu = false;
    try {
        lu = LitDonneesNouveau();
        if (!lu)
            erreurFichier = texteFormatIncorrect;
        modeAcquisition = acqFichier;
    } catch (const EErreur&) {
        erreurFichier = texteFormatIncorrect;
    } catch (const std::bad_alloc&) {
        erreurFichier = texteFormatIncorrect;
    }
    donnees.clear();
    return lu;
}

bool TechangeTexte::AjouteFichierTableur(const QString& NomFichier)
{
    bool ajoute = false;
    if (ChargeLignesTexte(NomFichier, donnees)) {
        ajoutEnCours = true;
        const int resultat = LitDonneesAjout();
        if (resultat == resultatAjoutPage) {
            ajoute = true;
        } else if (resultat == resultatNouveauFichier) {
            const TmodeAcquisition mode = modeAcquisition;
            donnees.clear();
            ajoutEnCours = false;
            ajoute = OuvreNouveauDocument(NomFichier);
            if (ajoute && pageCourante >= 1 && pageCourante <= NbrePages) {
                Tpage& page = *tabPages[pageCourante];
                page.CommentaireP =
                    QFileInfo(NomFichier).fileName() + QStringLiteral(" : ") + page.CommentaireP;
                modeAcquisition = mode;
            }
        }
    }
    ajoutEnCours = false;
    donnees.clear();
    return ajoute;
}
