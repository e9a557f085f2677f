// How the current curve of the axes dialog is drawn: line and points, colour, style and marker,
// the option tabs (vectors, grey levels, indicator, text, reversed axes, point colour) and the
// pages box.
#include "graphwin/coordonneesphys.h"

#include "ui_coordonneesphys.h"

#include "graph/couleursgraphe.h"
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graph/transfertgraphe.h"
#include "model/compile_document.h"
#include "shell/coordonnees_regles.h"
#include "shell/indicateurU.h"
#include "shell/liensvaleurs.h"
#include "shell/selpage.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include <array>

namespace {

// Marking of superposed pages: by line style, by marker, by colour.
constexpr int repereStyle = 0;
constexpr int repereMotif = 1;
constexpr int repereCouleur = 2;

// Null for a number outside 1 to NbreMaxPages and for a slot that holds no page, so callers test
// the pointer. The page still belongs to tabPages.
Tpage* Page(int p)
{
    return p >= 1 && p <= NbreMaxPages ? tabPages[static_cast<std::size_t>(p)].get() : nullptr;
}

} // namespace

// ---- Line and points

void TFcoordonneesPhys::LigneCBClick()
{
    const bool coche = ui->LigneCB->isChecked();
    Transfert->Trace[CourbeCourante].fixe(trLigne, coche);
    ui->LigneRG->setVisible(coche);
    // The smoothing order shows only while the line is drawn and is a spline. Any line but the
    // straight one also ticks the points box through Coche, so choosing such a line brings the
    // points with it.
    ui->OrdreLissageSE->setVisible(coche && ui->LigneRG->currentIndex() == LiSpline);
    if (coche && ui->LigneRG->currentIndex() != LiDroite)
        Coche(ui->PointCB, true);
}

void TFcoordonneesPhys::PointCBClick()
{
    const bool coche = ui->PointCB->isChecked();
    Transfert->Trace[CourbeCourante].fixe(trPoint, coche);
    ui->PointCombo->setVisible(coche);
    // The size box is hidden for mIncert even when points are drawn. The step box follows another
    // condition: it needs the details button down as well.
    const bool taille = coche && ui->PointCombo->currentIndex() != mIncert;
    ui->dimPointSE->setVisible(taille);
    ui->LabelDimPoint->setVisible(taille);
    const bool pas = coche && ui->DetailBtn->isChecked();
    ui->PasPointSE->setVisible(pas);
    ui->Label5->setVisible(pas);
}

void TFcoordonneesPhys::LigneRGChange(int index)
{
    // The index is brought into the range of Tligne first, so -1 (nothing selected) becomes 0.
    // LigneAccessible may answer with another line than the one asked for, which is why the result
    // is written back to the control and is what gets stored at the end.
    const auto ligne = LigneAccessible(static_cast<Tligne>(std::clamp(index, 0, static_cast<int>(LiSinc))), modelePermis,
                                       LignesPageCourante());
    ui->LigneRG->setCurrentIndex(ligne);
    ui->OrdreLissageSE->setMinimum(3);
    ui->OrdreLissageSE->setMaximum(7);
    ui->OrdreLissageSE->setVisible(ligne == LiSpline);
    if (ui->LigneCB->isChecked() && ligne != LiDroite)
        Coche(ui->PointCB, true);
    Transfert->Ligne[CourbeCourante] = ligne;
}

void TFcoordonneesPhys::CouleurComboChange(TColor couleur)
{
    const int n = CourbeCourante;
    // When superposed pages are told apart by colour, the choice belongs to the active page and
    // the curve's own colour is left alone. Otherwise it goes both to the colours kept per
    // ordinate and to the dialog's copy.
    if (ParPage(repereCouleur)) {
        couleurCourbe[static_cast<std::size_t>(IndexCouleurPage(pageActive))] = couleur;
    } else {
        couleurOrdonnee[static_cast<std::size_t>(n)] = couleur;
        Transfert->Couleur[n] = couleur;
    }
    MajOnglets();
}

void TFcoordonneesPhys::PointComboChange(int index)
{
    const int n = CourbeCourante;
    const auto motif = static_cast<Tmotif>(std::clamp(index, 0, ui->PointCombo->count() - 1));
    // Same split as for the colour: a marker chosen while pages are marked by marker goes to the
    // page's slot, and Transfert->Motif keeps its value.
    if (ParPage(repereMotif)) {
        motifCourbe[static_cast<std::size_t>(IndexCouleurPage(pageActive))] = motif;
    } else {
        motifOrdonnee[static_cast<std::size_t>(n)] = motif;
        Transfert->Motif[n] = motif;
    }
    // The test reads the marker held for the curve, not the one just picked; the two differ when
    // the choice went to a page.
    if (Transfert->Motif[n] == mIncert) {
        avecEllipse = true;
        ui->PointCombo->setToolTip(QStringLiteral("Uncertainty ellipse"));
        ui->PointCombo->setStatusTip(QStringLiteral("Uncertainty ellipse"));
    }
    // The size box depends on the marker, so its visibility is worked out again here.
    PointCBClick();
}

void TFcoordonneesPhys::LigneComboChange(int index)
{
    const auto style = static_cast<TPenStyle>(std::clamp(index, 0, ui->LigneCombo->count() - 1));
    // Unlike colour and marker, the per-curve style has no second copy per ordinate: Transfert
    // alone holds it.
    if (ParPage(repereStyle))
        styleCourbe[static_cast<std::size_t>(IndexCouleurPage(pageActive))] = style;
    else
        Transfert->Style[CourbeCourante] = style;
}

// ---- Option tabs

void TFcoordonneesPhys::IntensiteCBClick()
{
    const bool coche = ui->IntensiteCB->isChecked();
    ui->ContrastePanel->setVisible(coche);
    Transfert->Trace[CourbeCourante].fixe(trIntensite, coche);
}

void TFcoordonneesPhys::CouleursSpectreCBClick()
{
    Transfert->Trace[CourbeCourante].fixe(trCouleursSpectre, ui->CouleursSpectreCB->isChecked());
}

void TFcoordonneesPhys::CouleurPointEditExit()
{
    Transfert->couleurPoint[CourbeCourante] = ui->CouleurPointEdit->text();
}

void TFcoordonneesPhys::CouleurSigneCBClick()
{
    Transfert->codeCouleur[CourbeCourante] = ui->CouleurSigneCB->isChecked() ? tSigne : tHue;
    AfficheTeinte();
}

void TFcoordonneesPhys::PageBioMecaChange(int index)
{
    // A tab control reports -1 when it has no current tab, and that must not be cast to
    // TongletOptions.
    if (index < 0)
        return;
    ChoisitOngletOptions(*Transfert, CourbeCourante, static_cast<TongletOptions>(index));
}

void TFcoordonneesPhys::DetailBtnClick()
{
    MajDisposition();
}

void TFcoordonneesPhys::OptionsBtnClick()
{
    if (!crochets.couleursDefaut)
        return;
    // The graph's colours and markers are noted before the hook runs, so that the loop after it
    // can tell which ones it changed. Slot 0 is unused, as the curves count from 1.
    std::array<TColor, maxOrdonnee + 1> couleurs{};
    std::array<Tmotif, maxOrdonnee + 1> motifs{};
    if (Agraphe != nullptr)
        for (int i = 1; i <= maxOrdonnee; ++i) {
            couleurs[static_cast<std::size_t>(i)] = Agraphe->coordonnee[i].couleur;
            motifs[static_cast<std::size_t>(i)] = Agraphe->coordonnee[i].Motif;
        }
    crochets.couleursDefaut(this);
    if (Agraphe == nullptr)
        return;
    // The default colours given to the graph's curves are this dialog's too: its OK writes its
    // copy back, which would put the old ones back.
    for (int i = 1; i <= maxOrdonnee; ++i) {
        const TCoordonnee& c = Agraphe->coordonnee[i];
        // Only a value the hook changed is copied. If curve 2 was recoloured in this dialog and
        // the hook left the graph's curve 2 as it was, the dialog's pending colour is kept.
        if (c.couleur != couleurs[static_cast<std::size_t>(i)])
            Transfert->Couleur[i] = c.couleur;
        if (c.Motif != motifs[static_cast<std::size_t>(i)])
            Transfert->Motif[i] = c.Motif;
    }
    AfficheCourbe();
}

// ---- Vectors

void TFcoordonneesPhys::VitesseCBClick()
{
    CocheVecteur(false);
}

void TFcoordonneesPhys::AccelerationCBClick()
{
    CocheVecteur(true);
}

void TFcoordonneesPhys::CocheVecteur(bool acceleration)
{
    // Three outcomes: unticking clears the trace flag; ticking sets it at once if the quantity is
    // already calculated; otherwise AjouteVitesse tries to add the calculation and settles both
    // the box and the flag.
    const QCheckBox* boite = acceleration ? ui->AccelerationCB : ui->VitesseCB;
    const Ttrace mode = acceleration ? trAcceleration : trVitesse;
    TsetTrace& trace = Transfert->Trace[CourbeCourante];
    if (!boite->isChecked())
        trace.fixe(mode, false);
    else if (acceleration ? AccelerationCalculee : VitesseCalculee)
        trace.fixe(mode, true);
    else
        AjouteVitesse(acceleration);
}

void TFcoordonneesPhys::AjouteVitesse(bool acceleration)
{
    // The curve number is taken once, before processEvents lets other handlers run, so the flag at
    // the end goes to the curve the request was made for.
    const int n = CourbeCourante;
    // An empty list means there is nothing to add; the steps below still run and bring the box
    // back in line with what is calculated.
    const QStringList lignes = LignesVecteurs(Transfert->nomX[n], Transfert->nomY[n], acceleration);
    if (!lignes.isEmpty()) {
        AjouteLignesMemoValeurs(lignes);
        RecompileValeurs();
        QCoreApplication::processEvents();
    }
    AfficheOptionsCourbe();
    QAbstractButton* boite = acceleration ? ui->AccelerationCB : ui->VitesseCB;
    // Read only after the recompilation, since it tells whether the added lines really gave the
    // quantity. If they did not, the box is unticked and the flag cleared.
    const bool calculee = acceleration ? AccelerationCalculee : VitesseCalculee;
    {
        // Without the blocker, ticking the box from code would send its signals as if the user had
        // done it, and could lead back into CocheVecteur.
        const QSignalBlocker bloque(boite);
        boite->setChecked(calculee);
    }
    Transfert->Trace[n].fixe(acceleration ? trAcceleration : trVitesse, calculee);
    if (calculee)
        MontreOnglet(ui->MecaniqueTS);
}

void TFcoordonneesPhys::OptionsVitesseBtnClick()
{
    // The options are shown again only if the hook is set and returns true.
    if (crochets.optionsVitesse &&
        crochets.optionsVitesse(this, GrandeurCoordonnee(ui->ListeX->currentText()),
                                GrandeurCoordonnee(ui->ListeY->currentText())))
        AfficheOptionsCourbe();
}

// ---- Indicator

void TFcoordonneesPhys::AppliqueIndicateur()
{
    const bool coche = ui->IndicateurCB->isChecked();
    ui->IndicateurCombo->setVisible(coche);
    ui->OptionsIndicateurLB->setVisible(coche);
    Transfert->Trace[CourbeCourante].fixe(trIndicateur, coche);
    // With no entry selected there is no pointer to read, so the graph and the page keep their
    // indicator. The entry's data must hold a Tindicateur* stored as void*, because the cast back
    // is unchecked.
    if (ui->IndicateurCombo->currentIndex() >= 0) {
        auto* indicateur = static_cast<Tindicateur*>(ui->IndicateurCombo->currentData().value<void*>());
        if (Agraphe != nullptr)
            Agraphe->indicateur = indicateur;
        // This is the graph's current page, not pageActive, the page being looked at in the pages
        // box.
        if (Tpage* page = Page(pageCourante))
            page->indicateurP = indicateur;
    }
    if (Agraphe != nullptr) {
        Agraphe->affecteIndicateur(coche, Transfert->nomY[CourbeCourante]);
        if (Agraphe->paintBox != nullptr)
            Agraphe->paintBox->repaint();
    }
}

void TFcoordonneesPhys::OptionsIndicateurLBClick()
{
    // Item k gives bit k: with the first and third items ticked the value is 1 + 4 = 5. The list
    // must hold at least three items, as item(k) is used without a null test.
    std::uint8_t bits = 0;
    for (int k = 0; k < 3; ++k)
        if (ui->OptionsIndicateurLB->item(k)->checkState() == Qt::Checked)
            bits = static_cast<std::uint8_t>(bits | (1U << k));
    optionsIndicateur = bits;
    AppliqueIndicateur();
}

void TFcoordonneesPhys::IndicateurBtnClick()
{
    if (indicateurDlg != nullptr && indicateurDlg->exec() == QDialog::Accepted)
        RemplitIndicateurs(false);
}

// ---- Pages box

void TFcoordonneesPhys::SuperPagesCBClick()
{
    MajDisposition();
    AffichePage();
}

void TFcoordonneesPhys::PagePrecBtnClick()
{
    // Only the dialog's own page moves; pageCourante is not touched by this browsing.
    pageActive = PagePrecedente(pageActive);
    AffichePage();
}

void TFcoordonneesPhys::PageSuivBtnClick()
{
    pageActive = PageSuivante(pageActive);
    AffichePage();
}

void TFcoordonneesPhys::AffichePage()
{
    const Tpage* page = Page(pageActive);
    const QString commentaire = page != nullptr ? page->CommentaireP : QString();
    // A page without a comment shows its rank instead, for example "2/5" for page 2 of 5.
    ui->CommentaireEdit->setText(commentaire.isEmpty()
                                     ? QString::number(pageActive) + u'/' + QString::number(NbrePages)
                                     : commentaire);
    const auto p = static_cast<std::size_t>(IndexCouleurPage(pageActive));
    // Only the control for the chosen kind of marking is set to the page's value. The min keeps a
    // stored style or marker beyond the end of the list on its last entry.
    switch (ui->ReperePageRG->itemIndex()) {
    case repereStyle:
        ui->LigneCombo->setCurrentIndex(std::min<int>(styleCourbe[p], ui->LigneCombo->count() - 1));
        break;
    case repereMotif:
        ui->PointCombo->setCurrentIndex(std::min<int>(motifCourbe[p], ui->PointCombo->count() - 1));
        break;
    case repereCouleur:
        ui->CouleurCombo->setCouleur(couleurCourbe[p]);
        break;
    default:
        break;
    }
}

void TFcoordonneesPhys::PagesBtnClick()
{
    if (SelectPageDlg == nullptr)
        SelectPageDlg = new TSelectPageDlg(parentWidget());
    // The selection dialog is kept in a global and reused, so its title is changed for this call
    // only and then put back.
    const QString titre = SelectPageDlg->windowTitle();
    SelectPageDlg->setWindowTitle(QStringLiteral("Pages shown on the graph"));
    SelectPageDlg->appelPrint = false;
    SelectPageDlg->exec();
    // The pointer is tested again because exec runs an event loop, during which the dialog may
    // have been destroyed and the global cleared.
    if (SelectPageDlg != nullptr)
        SelectPageDlg->setWindowTitle(titre);
}
