#include "platform/impression.h"

#include "platform/dialogue_fichier.h"
#include "reglages/options_reglages.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>

int xImpression = 0;
int yImpression = 0;
int margeImpression = 0;
int droiteImpression = 0;
int basImpression = 0;
int largeurPageImpression = 0;
int hauteurPageImpression = 0;
TorientationImpression orientationImpression = poPortrait;

namespace {

std::unique_ptr<QPrinter> imprimante;
// The PDF file was named for the program (DirigeImpressionVersPdf), not chosen by the user.
bool pdfDesigne = false;
std::unique_ptr<QPainter> peintre;
int hauteurLigne = 0;
// The last line filled the page: the next one begins a new page when something is printed on
// it, so that a job ending on a full page adds no blank one.
bool sautEnAttente = false;

// Rows of a grid printed in its own orientation and the largest grid printed transposed.
constexpr int lignesImprimees = 64;

QPageLayout::Orientation VersQt(TorientationImpression orientation)
{
    return orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void FixeFonte()
{
    QFont fonte(nomFonte.isEmpty() ? QStringLiteral("DejaVu Sans") : nomFonte);
    fonte.setPointSize(std::max(1, tailleFonteImpression));
    peintre->setFont(fonte);
    // A painter on the printer starts each job with the pen and brush of the job before, which
    // its own state does not know: they are set through a change, so that they reach the page.
    peintre->setPen(Qt::NoPen);
    peintre->setPen(Qt::black);
    peintre->setBrush(Qt::SolidPattern);
    peintre->setBrush(Qt::NoBrush);
    hauteurLigne = std::abs(peintre->fontMetrics().height());
}

void FaitSautEnAttente()
{
    if (!sautEnAttente)
        return;
    sautEnAttente = false;
    if (peintre)
        Imprimante().newPage();
}

void Regle(int x1, int y1, int x2, int y2)
{
    FaitSautEnAttente();
    peintre->drawLine(x1, y1, x2, y2);
}

// Margin of a page of the given width: narrower in landscape, where the page is wider.
int Marge(int largeur, bool paysage)
{
    return largeur / (paysage ? 30 : 21);
}

void ImprimeNormal(const TgrilleTextes& grille, int largeur, int colonnesParPage)
{
    const int nbreLignes = grille.NbreLignes();
    const int nbreColonnes = grille.NbreColonnes();
    // Rows 0 and 1 hold the titles and units; of the data rows every pas-th is printed.
    const int pas = nbreLignes / lignesImprimees + 1;
    if (grilleImpression)
        Regle(margeImpression, yImpression - 1, droiteImpression, yImpression - 1);
    for (int debut = 0; debut < nbreColonnes; debut += colonnesParPage) {
        const int fin = std::min(nbreColonnes, debut + colonnesParPage);
        const int droiteBloc = margeImpression + (fin - debut) * largeur - 3;
        if (grilleImpression)
            Regle(margeImpression - 3, yImpression - 1, droiteBloc, yImpression - 1);
        for (int ligne = 0; ligne < nbreLignes; ligne += (ligne < 2 ? 1 : pas)) {
            if (grilleImpression)
                Regle(margeImpression - 3, yImpression - 1, margeImpression - 3,
                      yImpression - 1 + hauteurLigne);
            for (int c = debut; c < fin; ++c)
                ImprimeCellule(grille.Texte(c, ligne), largeur, c - debut);
            LigneSuivanteImpression();
            if (grilleImpression)
                Regle(margeImpression - 3, yImpression - 1, droiteBloc, yImpression - 1);
        }
    }
}

void ImprimeTranspose(const TgrilleTextes& grille, int largeur, int colonnesParPage)
{
    const int nbreLignes = grille.NbreLignes();
    auto nom = [&grille](int colonne) {
        QString texte = grille.Texte(colonne, 0);
        const QString unite = grille.NbreLignes() > 1 ? grille.Texte(colonne, 1) : QString();
        if (!unite.isEmpty())
            texte += QStringLiteral(" (") + unite + QLatin1Char(')');
        return texte;
    };
    auto finLigne = [] {
        LigneSuivanteImpression();
        if (grilleImpression)
            Regle(margeImpression, yImpression - 1, droiteImpression, yImpression - 1);
    };
    const int valeursParLigne = colonnesParPage - 1;
    if (valeursParLigne <= 0) {
        // No room beside the names: the names alone say what the table holds.
        for (int c = 0; c < grille.NbreColonnes(); ++c) {
            ImprimeCellule(nom(c), largeur, 0);
            finLigne();
        }
        return;
    }
    for (int debut = 2; debut < nbreLignes; debut += valeursParLigne) {
        const int fin = std::min(nbreLignes, debut + valeursParLigne);
        for (int c = 0; c < grille.NbreColonnes(); ++c) {
            ImprimeCellule(nom(c), largeur, 0);
            for (int ligne = debut; ligne < fin; ++ligne)
                ImprimeCellule(grille.Texte(c, ligne), largeur, ligne - debut + 1);
            finLigne();
        }
    }
}

} // namespace

int TgrilleModele::NbreColonnes() const
{
    return modele_.columnCount();
}

int TgrilleModele::NbreLignes() const
{
    return modele_.rowCount();
}

QString TgrilleModele::Texte(int colonne, int ligne) const
{
    return modele_.data(modele_.index(ligne, colonne), Qt::DisplayRole).toString();
}

QPrinter& Imprimante()
{
    if (!imprimante)
        imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *imprimante;
}

void DirigeImpressionVersPdf(const QString& chemin)
{
    QPrinter& p = Imprimante();
    pdfDesigne = !chemin.isEmpty();
    if (chemin.isEmpty()) {
        p.setOutputFileName({});
        p.setOutputFormat(QPrinter::NativeFormat);
    } else {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(chemin);
    }
}

bool ImprimantePrete(QWidget* parent)
{
    QPrinter& p = Imprimante();
    if (pdfDesigne || !QPrinterInfo::availablePrinterNames().isEmpty())
        return true;
    // Without a printer every print goes to a PDF file the user names, the last one offered;
    // the file dialog asks before a file that exists is replaced.
    const QString propose = p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty()
                                ? p.outputFileName()
                                : repertoireDocuments + QStringLiteral("Tavinexo.pdf");
    const QString chemin = plateforme::FichierAEcrire(parent, QStringLiteral("Print to a PDF file"), propose,
                                                      QStringLiteral("PDF (*.pdf)"));
    if (chemin.isEmpty())
        return false;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(chemin);
    return true;
}

QPainter* PeintreImpression()
{
    // Whoever takes the painter draws on the page the lines went on to.
    FaitSautEnAttente();
    return peintre.get();
}

int HauteurLigneImpression()
{
    return hauteurLigne;
}

void DebutImpression(TorientationImpression orientation, int& y)
{
    OuvreImpression(orientation, QStringLiteral("Tavinexo"), y);
    ImprimeLigne(nomUtilisateur, y);
}

TorientationImpression OrientationImprimante()
{
    return Imprimante().pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void OuvreImpression(TorientationImpression orientation, const QString& titre, int& y)
{
    QPrinter& p = Imprimante();
    FinImpression();
    sautEnAttente = false;
    orientationImpression = p.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    p.setPageOrientation(VersQt(orientation));
    p.setDocName(titre);
    p.setCreator(QStringLiteral("Tavinexo"));
    p.setFullPage(true);
    largeurPageImpression = p.width();
    hauteurPageImpression = p.height();
    margeImpression = largeurPageImpression / 21;
    droiteImpression = largeurPageImpression - margeImpression;
    basImpression = hauteurPageImpression - margeImpression;
    xImpression = margeImpression;
    yImpression = margeImpression;
    peintre = std::make_unique<QPainter>();
    if (!peintre->begin(&p)) {
        peintre.reset();
        p.setPageOrientation(VersQt(orientationImpression));
        throw EInOutError(QStringLiteral("The printer cannot start printing."));
    }
    FixeFonte();
    y = 0;
}

void InitPageImpression(int& y)
{
    if (!peintre)
        return;
    QPrinter& p = Imprimante();
    largeurPageImpression = p.width();
    hauteurPageImpression = p.height();
    margeImpression = Marge(largeurPageImpression, p.pageLayout().orientation() == QPageLayout::Landscape);
    droiteImpression = largeurPageImpression - margeImpression;
    basImpression = hauteurPageImpression - margeImpression;
    xImpression = margeImpression;
    y = std::max(y, margeImpression);
    FixeFonte();
    if (y > basImpression) {
        NouvellePageImpression();
        y = yImpression;
    } else {
        yImpression = y;
    }
}

void FinImpression()
{
    sautEnAttente = false;
    if (!peintre)
        return;
    peintre->end();
    peintre.reset();
    Imprimante().setPageOrientation(VersQt(orientationImpression));
}

void NouvellePageImpression()
{
    xImpression = margeImpression;
    yImpression = margeImpression;
    // A page break already waiting is this one.
    sautEnAttente = false;
    if (peintre)
        Imprimante().newPage();
}

int LigneSuivanteImpression()
{
    xImpression = margeImpression;
    yImpression += hauteurLigne;
    if (yImpression + hauteurLigne > basImpression) {
        yImpression = margeImpression;
        sautEnAttente = peintre != nullptr;
    }
    return yImpression;
}

void ImprimeTexte(const QString& texte)
{
    if (!peintre)
        return;
    if (!texte.isEmpty())
        FaitSautEnAttente();
    const QFontMetrics mesure = peintre->fontMetrics();
    peintre->drawText(xImpression, yImpression + mesure.ascent(), texte);
    xImpression += mesure.horizontalAdvance(texte);
}

int ImprimeLigne(const QString& texte, int& y)
{
    ImprimeTexte(texte);
    y = LigneSuivanteImpression();
    return y;
}

void ReserveLignesImpression(int nbreLignes, int& y)
{
    // Measured against the bottom margin: the reserved lines must not be split by a page break.
    if (y + (nbreLignes + 1) * hauteurLigne > basImpression) {
        NouvellePageImpression();
        y = 0;
        InitPageImpression(y);
    } else {
        InitPageImpression(y);
        y = LigneSuivanteImpression();
    }
}

void ImprimeCellule(const QString& texte, int largeur, int colonne)
{
    if (!peintre)
        return;
    xImpression = colonne * largeur + margeImpression;
    if (grilleImpression)
        Regle(xImpression + largeur - 3, yImpression - 1, xImpression + largeur - 3,
              yImpression - 1 + hauteurLigne);
    // A text wider than its cell is cut short rather than written over its neighbour.
    ImprimeTexte(peintre->fontMetrics().elidedText(texte, Qt::ElideRight, std::max(1, largeur - 4)));
}

void ImprimeGrille(const TgrilleTextes& grille, int& y)
{
    if (!peintre)
        return;
    InitPageImpression(y);
    LigneSuivanteImpression();
    const int largeur = std::max(1, peintre->fontMetrics().horizontalAdvance(
                                        QString(std::max(0, precisionGlobale) + 6, QLatin1Char('A'))));
    const int colonnesParPage = std::max(1, (largeurPageImpression - 2 * margeImpression) / largeur);
    if (permuteTableau && grille.NbreColonnes() < grille.NbreLignes()) {
        if (grille.NbreLignes() > lignesImprimees) {
            AfficheErreur(texteTableauTropGrand, 0);
            y = yImpression;
            return;
        }
        ImprimeTranspose(grille, largeur, colonnesParPage);
    } else {
        ImprimeNormal(grille, largeur, colonnesParPage);
    }
    LigneSuivanteImpression();
    LigneSuivanteImpression();
    y = yImpression;
}

void ImprimeGrille(const QAbstractItemModel& grille, int& y)
{
    ImprimeGrille(TgrilleModele(grille), y);
}
