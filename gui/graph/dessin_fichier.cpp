// An annotation in the documents: fourteen lines and its text in the native text document, child
// elements in the XML document.
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "io/tw3_lecture_interne.h"
#include "model/compile_document.h"
#include "util/erreurs.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_texte.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstdint>

namespace {

// Lines of an annotation before its text.
constexpr int lignesFixes = 14;

// An enumeration read from a document; its default when the value is none of its own.
template <typename E> E Enumeration(int valeur, int maximum, E defaut)
{
    return valeur >= 0 && valeur <= maximum ? static_cast<E>(valeur) : defaut;
}

TindiceMonde MondeLu(int valeur)
{
    return valeur >= mondeY && valeur <= maxMonde ? valeur : mondeY;
}

// The integers of one line, separated by blanks, read in turn.
class TchampsLigne {
public:
    TchampsLigne() : champs_(LitLigne().split(u' ', Qt::SkipEmptyParts)) {}
    bool reste() const { return suivant_ < champs_.size(); }
    // The next integer; raises EInOutError when it is not one. A colour written as an unsigned
    // value is taken back as the same bits.
    int entier()
    {
        if (!reste()) {
            throw EInOutError(QStringLiteral("Invalid numeric format"));
        }
        const QString& champ = champs_[suivant_++];
        bool ok = false;
        const qlonglong n = champ.toLongLong(&ok, 10);
        if (!ok || n < INT32_MIN || n > UINT32_MAX) {
            throw EInOutError(QStringLiteral("Invalid numeric format"));
        }
        return static_cast<int>(static_cast<std::uint32_t>(n));
    }

private:
    QStringList champs_;
    qsizetype suivant_ = 0;
};

// A line of the text as the documents keep it: a line break it holds (a character reference of
// an XML document, say) is a blank, on reading as on writing. The native document would cut the
// line there, and an XML reader hands back a carriage return written as it stands as a line feed.
QString LigneSeule(QString ligne)
{
    ligne.replace(u'\r', u' ');
    ligne.replace(u'\n', u' ');
    return ligne;
}

QStringList LignesSeules(const QStringList& lignes)
{
    QStringList seules;
    seules.reserve(lignes.size());
    for (const QString& ligne : lignes)
        seules.append(LigneSeule(ligne));
    return seules;
}

QString Booleen(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// The colour of the curve setting that plots quantity index, read by its name when it has one.
bool CouleurOrdonnee(const TgrapheTav& g, int index, TColor& couleur)
{
    for (int i = 1; i <= maxOrdonnee; ++i) {
        const TCoordonnee& c = g.coordonnee[i];
        if (c.nomY.isEmpty()) {
            continue;
        }
        const TcodeGrandeur nomme = IndexNom(c.nomY);
        if ((nomme != grandeurInconnue ? nomme : c.codeY) == index) {
            couleur = c.couleur;
            return true;
        }
    }
    return false;
}

} // namespace

int Tdessin::NbreData() const
{
    return static_cast<int>(Texte.size()) + lignesFixes;
}

void Tdessin::Store() const
{
    EcritReelLigne(x1);
    EcritReelLigne(y1);
    EcritReelLigne(x2);
    EcritReelLigne(y2);
    EcritEntierLigne(hauteur);
    EcritLigne(QStringList{QString::number(NumPage), QString::number(iMonde), QString::number(Identification),
                           QString::number(TexteLigne), QString::number(NumPoint), QString::number(couleurFond),
                           QString::number(NumCoord)}
                   .join(u' '));
    EcritLigne(QStringList{QString::number(pen.couleur), QString::number(pen.style), QString::number(pen.largeur),
                           Booleen(isTitre), Booleen(isOpaque)}
                   .join(u' '));
    EcritBooleenLigne(souligne);
    EcritBooleenLigne(vertical);
    EcritBooleenLigne(avecCadre);
    EcritBooleenLigne(centre);
    EcritBooleenLigne(isTexte);
    EcritBooleenLigne(avecLigneRappel);
    EcritEntierLigne(MotifTexte);
    for (const QString& ligne : Texte) {
        // One line of the file per line of text, whatever the text holds.
        EcritLigne(LigneSeule(ligne));
    }
}

void Tdessin::Load()
{
    // The count comes from the file: bounded, and the end of the file stops the text.
    const int nombre = CompteSection(ligneCourante) - lignesFixes;
    LitReelLigne(x1);
    LitReelLigne(y1);
    LitReelLigne(x2);
    LitReelLigne(y2);
    hauteur = LitEntierLigne();
    {
        TchampsLigne ligne;
        NumPage = ligne.entier();
        if (ligne.reste()) {
            iMonde = MondeLu(ligne.entier());
        }
        if (ligne.reste()) {
            Identification = Enumeration(ligne.entier(), identRaie, identNone);
        }
        if (ligne.reste()) {
            TexteLigne = Enumeration(ligne.entier(), tlEcartX, tlNone);
        }
        if (ligne.reste()) {
            NumPoint = ligne.entier();
        }
        if (ligne.reste()) {
            couleurFond = ligne.entier();
        }
        if (ligne.reste()) {
            NumCoord = ligne.entier();
        }
    }
    {
        TchampsLigne ligne;
        pen.couleur = ligne.entier();
        if (ligne.reste()) {
            pen.style = Enumeration(ligne.entier(), penStyleMax, psSolid);
        }
        if (ligne.reste()) {
            pen.largeur = ligne.entier();
        }
        if (ligne.reste()) {
            isTitre = ligne.entier() != 0;
        }
        if (ligne.reste()) {
            isOpaque = ligne.entier() != 0;
        }
    }
    souligne = LitBooleenLigne();
    vertical = LitBooleenLigne();
    avecCadre = LitBooleenLigne();
    centre = LitBooleenLigne();
    isTexte = LitBooleenLigne();
    avecLigneRappel = LitBooleenLigne();
    MotifTexte = Enumeration(LitEntierLigne(), motifTexteMax, mtNone);
    for (int k = 0; k < nombre; ++k) {
        ExigeLigne();
        Texte.append(LitLigneOctets());
    }
    if (Identification == identCoord && Fgraphe != nullptr) {
        CouleurOrdonnee(*Fgraphe, NumCoord, pen.couleur);
    }
}

void Tdessin::StoreXML(QXmlStreamWriter& ANode) const
{
    AjouteNoeudReel(ANode, QStringLiteral("x1"), x1);
    AjouteNoeudReel(ANode, QStringLiteral("y1"), y1);
    AjouteNoeudReel(ANode, QStringLiteral("x2"), x2);
    AjouteNoeudReel(ANode, QStringLiteral("y2"), y2);
    AjouteNoeudEntier(ANode, QStringLiteral("H"), hauteur);
    AjouteNoeudEntier(ANode, QStringLiteral("Page"), NumPage);
    AjouteNoeudEntier(ANode, QStringLiteral("MONDE"), iMonde);
    AjouteNoeudEntier(ANode, QStringLiteral("Ident"), Identification);
    AjouteNoeudEntier(ANode, QStringLiteral("TexteLigne"), TexteLigne);
    AjouteNoeudCouleur(ANode, QStringLiteral("CouleurFond"), couleurFond);
    AjouteNoeudCouleur(ANode, QStringLiteral("Couleur"), pen.couleur);
    AjouteNoeudEntier(ANode, QStringLiteral("PenStyle"), pen.style);
    AjouteNoeudEntier(ANode, QStringLiteral("PenWidth"), pen.largeur);
    if (Identification == identCoord) {
        AjouteNoeudEntier(ANode, QStringLiteral("NumCoord"), NumCoord);
        AjouteNoeudEntier(ANode, QStringLiteral("NumPoint"), NumPoint);
    }
    AjouteNoeudBooleen(ANode, QStringLiteral("isTitre"), isTitre);
    AjouteNoeudBooleen(ANode, QStringLiteral("isOpaque"), isOpaque);
    AjouteNoeudBooleen(ANode, QStringLiteral("isSouligne"), souligne);
    AjouteNoeudBooleen(ANode, QStringLiteral("isVertical"), vertical);
    AjouteNoeudBooleen(ANode, QStringLiteral("withCadre"), avecCadre);
    AjouteNoeudBooleen(ANode, QStringLiteral("isCentre"), centre);
    AjouteNoeudBooleen(ANode, QStringLiteral("isTexte"), isTexte);
    AjouteNoeudBooleen(ANode, QStringLiteral("withRappel"), avecLigneRappel);
    AjouteNoeudEntier(ANode, QStringLiteral("Motif"), MotifTexte);
    AjouteNoeudTexte(ANode, QStringLiteral("Texte"), TexteDelimite(LignesSeules(Texte), u'\r'));
}

void Tdessin::LoadXML(QXmlStreamReader& ANode)
{
    while (ANode.readNextStartElement()) {
        const QStringView nom = ANode.name();
        double* reel = nom == u"x1"   ? &x1
                       : nom == u"y1" ? &y1
                       : nom == u"x2" ? &x2
                       : nom == u"y2" ? &y2
                                      : nullptr;
        int* entier = nom == u"H"          ? &hauteur
                      : nom == u"Page"     ? &NumPage
                      : nom == u"PenWidth" ? &pen.largeur
                      : nom == u"NumCoord" ? &NumCoord
                      : nom == u"NumPoint" ? &NumPoint
                                           : nullptr;
        bool* booleen = nom == u"isTitre"      ? &isTitre
                        : nom == u"isOpaque"   ? &isOpaque
                        : nom == u"isSouligne" ? &souligne
                        : nom == u"isVertical" ? &vertical
                        : nom == u"withCadre"  ? &avecCadre
                        : nom == u"isCentre"   ? &centre
                        : nom == u"isTexte"    ? &isTexte
                        : nom == u"withRappel" ? &avecLigneRappel
                                               : nullptr;
        TColor* couleur = nom == u"CouleurFond" ? &couleurFond : nom == u"Couleur" ? &pen.couleur : nullptr;
        if (reel != nullptr) {
            *reel = LitNoeudReel(ANode);
        } else if (entier != nullptr) {
            *entier = LitNoeudEntier(ANode);
        } else if (booleen != nullptr) {
            *booleen = LitNoeudBooleen(ANode);
        } else if (couleur != nullptr) {
            try {
                *couleur = LitNoeudCouleur(ANode);
            } catch (const EErreur&) {
                // The colour it had stays.
            }
        } else if (nom == u"MONDE") {
            iMonde = MondeLu(LitNoeudEntier(ANode));
        } else if (nom == u"Ident") {
            Identification = Enumeration(LitNoeudEntier(ANode), identRaie, identNone);
        } else if (nom == u"TexteLigne") {
            TexteLigne = Enumeration(LitNoeudEntier(ANode), tlEcartX, tlNone);
        } else if (nom == u"PenStyle") {
            pen.style = Enumeration(LitNoeudEntier(ANode), penStyleMax, psSolid);
        } else if (nom == u"Motif") {
            MotifTexte = Enumeration(LitNoeudEntier(ANode), motifTexteMax, mtNone);
        } else if (nom == u"Texte") {
            Texte = LignesSeules(
                DecoupeTexteDelimite(ANode.readElementText(QXmlStreamReader::SkipChildElements), u'\r'));
        } else {
            ANode.skipCurrentElement();
        }
    }
}
