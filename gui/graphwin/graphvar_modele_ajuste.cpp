// The control layer of model fitting in the variables graph window: the state of the model
// text, its compilation, the choice of the fit driver, the messages the window posts itself
// around a fit, and the results text of the current page.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "fit/modelisation_resultat.h"
#include "graph/graphetav.h"
#include "graphwin/gripsplitter.h"
#include "io/rapport.h"
#include "io/tw3_empreinte.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_modele.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "model/compile_recalcul.h"
#include "platform/couleurs.h"
#include "platform/travail_long.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/travail_long.h"

#include <QAction>
#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr TColor rouge = 255;
// A model text this short cannot hold a model: no reminder to fit it.
constexpr int longueurMiniModele = 5;

Tpage* PageEnCours()
{
    return pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
}

// Appends a line to a rich text in the colour given.
void AjouteLigne(QTextEdit* memo, const QString& texte, TColor couleur)
{
    QTextCursor curseur(memo->document());
    curseur.movePosition(QTextCursor::End);
    if (!memo->document()->isEmpty())
        curseur.insertBlock();
    QTextCharFormat format = curseur.charFormat();
    format.setForeground(plateforme::VersQColor(couleur));
    curseur.insertText(texte, format);
}

// The model checker counts two characters per line end; the text widget counts one.
int PositionDansTexte(const QStringList& lignes, int positionFichier)
{
    int fichier = 0;
    int texte = 0;
    for (const QString& ligne : lignes) {
        const int longueur = static_cast<int>(ligne.size());
        if (positionFichier < fichier + longueur + 2)
            return texte + std::min(positionFichier - fichier, longueur);
        fichier += longueur + 2;
        texte += longueur + 1;
    }
    return std::max(texte - 1, 0);
}

} // namespace

// ---- Compiling the model text

void TFgrapheVariab::CompileModeles()
{
    // The models a running fit works on must not be replaced under it.
    if (AjustementFenetreEnCours())
        return;
    MajModelePermis = false;
    etatModele.vide();
    NbreModeles = 0;
    NbreModelesDefinis = 0;
    NbreParametres[ParamNormal] = 0;
    int posErreur = 0;
    int longErreur = 0;

    QTextDocument* texte = ui->memoModele->document();
    while (texte->blockCount() > 1 && texte->firstBlock().length() <= 1) {
        QTextCursor curseur(texte);
        curseur.deleteChar();
    }
    while (texte->blockCount() > 2 && texte->lastBlock().length() <= 1 &&
           texte->lastBlock().previous().length() <= 1) {
        QTextCursor curseur(texte);
        curseur.movePosition(QTextCursor::End);
        curseur.deletePreviousChar();
    }

    const QStringList texteAvant = texteModelisation;
    VerifSyntaxeModele(posErreur, longErreur);
    // With a model per page, the model the user made on a page is that page's own from now on,
    // saved with it even before the page is left.
    Tpage* courante = PageEnCours();
    if (ModelePagesIndependantes && courante != nullptr &&
        (etatModele.contient(ModeleDefini) || etatModele.contient(PasDeModele)) &&
        (!courante->TexteModeleP.isEmpty() || texteModelisation != texteAvant))
        courante->TexteModeleP = texteModelisation;
    const Tmodele* premier = NbreModeles >= 1 ? tabModeles[1].get() : nullptr;
    if (etatModele.contient(ModeleDefini)) {
        PrepareModele();
        const bool ordre2 = premier != nullptr && premier->genreC == g_diff2;
        const bool ordre1 = premier != nullptr && premier->genreC == g_diff1 && avecOrigineEquaDiff;
        ui->InitEquaDiffBtn->setVisible(ordre2 || ordre1);
        if (ordre2 || ordre1) {
            const QString derivee = premier->addrYp != nullptr ? premier->addrYp->nom : QString();
            ui->InitEquaDiffBtn->setStatusTip(QStringLiteral("Initialize ") + derivee + QStringLiteral("0"));
        }
        ui->MajBtn->setEnabled(false);
        if (Tpage* page = courante) {
            const int np = NbreParametres[ParamNormal];
            for (int i = 1; i <= NbreMaxParam; ++i) {
                const Tgrandeur* g = tabParametres[ParamNormal][i];
                page->nomParam[i] = i <= np && g != nullptr ? g->nom : QString();
            }
        }
    } else if (!etatModele.contient(PasDeModele)) {
        const int debut = PositionDansTexte(LignesModele(), std::max(posErreur - 1, 0));
        QTextCursor selection(texte);
        selection.setPosition(std::min(debut, texte->characterCount() - 1));
        selection.setPosition(std::min(debut + longErreur, texte->characterCount() - 1),
                              QTextCursor::KeepAnchor);
        ui->memoModele->setTextCursor(selection);
        ui->InitEquaDiffBtn->setVisible(false);
        ui->MajBtn->setEnabled(true);
        if (ui->memoModele->isVisible())
            ui->memoModele->setFocus();
    }

    MajModelePermis = true;
    ui->TrigoLabel->setVisible(premier != nullptr && premier->IsSinusoide);
    if (prevenirTri && etatModele.contient(ModeleDefini))
        VerifTriAbscisse();
    RedimensionnePanelModele();
}

void TFgrapheVariab::MemoModeleChange()
{
    if (MonteCarloActif || !MajModelePermis)
        return;
    MajModelePermis = false;
    etatModele.vide();
    if (NbrePages < 1) {
        ui->memoModele->clear();
        MajModelePermis = true;
        return;
    }
    ui->memoResultat->clear();
    hintMemoResultat.clear();
    LigneMemoResultat.clear();
    ui->hintResultatLabel->hide();
    const bool modele = ui->memoModele->toPlainText().size() > longueurMiniModele;
    if (modele) {
        AjouteLigne(ui->memoResultat, QStringLiteral("Parameter optimization"), rouge);
        AjouteLigne(ui->memoResultat, QStringLiteral(" to be performed"), rouge);
        AjouteLigne(ui->memoResultat, QStringLiteral("click the red check mark button"), rouge);
    }
    ui->MajBtn->setEnabled(modele);
    // The pages whose fit this text gave lose it; a page with a model of its own keeps its fit.
    // A fit a save would have written is a change to the document.
    for (int p = 1; p <= NbrePages; ++p) {
        Tpage* page = tabPages[p].get();
        if (page == nullptr || PageGardeSonModele(p))
            continue;
        if (PageAjusteeEcrite(p))
            modifDonnees = true;
        page->ModeleCalcule = false;
        page->ModeleErrone = false;
        if (p <= NbreMaxPages)
            ModeleCalcLu[static_cast<std::size_t>(p)] = false;
    }
    // The residuals shown were those of the model as it was: none until the next fit.
    if (ui->ResidusItem->isChecked()) {
        GrapheResidu->modif.fixe(gmXY, true);
        RepaintGraphe(3);
    }
    if (Curseur == curModeleGr)
        MemoModeleClick();
    MajModelePermis = true;
}

// ---- Running the modelling

bool TFgrapheVariab::ModelePret()
{
    const auto focusModele = [this] {
        if (ui->memoModele->isVisible())
            ui->memoModele->setFocus();
    };
    if (!etatModele.contient(ModeleDefini)) {
        CompileModeles();
        if (!etatModele.contient(ModeleDefini)) {
            focusModele();
            return false;
        }
    }
    if (!etatModele.contient(ModeleConstruit)) {
        PrepareModele();
        if (!etatModele.contient(ModeleConstruit)) {
            focusModele();
            return false;
        }
    }
    if (!etatModele.contient(UniteParamDefinie))
        DefinitUnitesParam();
    return true;
}

void TFgrapheVariab::EffectueAjustement(bool ajuste)
{
    // A fit lets events run between its iterations; a second one never starts on top of it.
    if (AjustementFenetreEnCours())
        return;
    if (!ajuste && (Graphes[1]->OptionModele.contient(OmManuel) || !PanelModeleOuvert()))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui->PanelAjuste->setEnabled(true);
    // What a save would write before the fit: a fit that finds again what the document holds
    // (the same model fitted again) changes nothing to ask about. A document already changed has
    // nothing to compare: a digest of a long recording costs a fit a good part of its time.
    const bool dejaModifie = modifDonnees;
    const std::optional<TempreinteDocument> avant =
        ajuste && !dejaModifie ? EmpreinteDocument() : std::nullopt;

    const auto modelise = [&] {
        if (!ModelePret())
            return;
        Tpage* page = PageEnCours();
        if (page == nullptr)
            return;
        VerifIntervalles(*page);
        CompleteValeursParam();
        modeleConserve = false;

        ++ajustementsEnCours;
        try {
            if (modelesLies || !ajuste) {
                AjusteModeles(ajuste);
            } else {
                for (int k = 1; k <= NbreModeles; ++k)
                    AjusteModele(k);
                CalculIntersections();
            }
            if (ajuste && Graphes[1]->OptionModele.contient(OmManuel) && !page->ModeleCalcule)
                AjusteModeles(false);
        } catch (const EErreur& erreur) {
            // The engine reports what it can itself; anything that escapes it still ends the fit.
            --ajustementsEnCours;
            AfficheErreur(erreur.message(), 0);
            return;
        }
        --ajustementsEnCours;
        ui->MajBtn->setEnabled(false);
        if (Graphes[1]->OptionModele.contient(OmEchelle))
            Graphes[1]->monde[mondeX].defini = false;
    };
    // A fit the page cannot have (too few values) leaves it the parameters it had: the values it
    // started from are no result of it.
    Tpage* pageAjustee = ajuste ? PageEnCours() : nullptr;
    const auto parametresAvant = pageAjustee ? pageAjustee->ValeurParam : decltype(Tpage::ValeurParam){};
    modelise();
    if (pageAjustee != nullptr && pageAjustee == PageEnCours() && !pageAjustee->ModeleCalcule)
        pageAjustee->ValeurParam = parametresAvant;
    // With a model per page, a page fitted keeps the model of its fit from the fit on: leaving it
    // later, a look, has nothing to add to what Save writes.
    if (pageAjustee != nullptr && pageAjustee == PageEnCours() && pageAjustee->ModeleCalcule &&
        PanelModeleOuvert() && ui->ModelePagesIndependantesMenu->isChecked())
        pageAjustee->TexteModeleP = texteModelisation;
    if (const Tpage* page = PageEnCours())
        NoteLectureAjustement(*page);
    // The page holds the results of its own fit now, not those the document gave it.
    if (pageCourante >= 1 && pageCourante <= NbreMaxPages)
        ModeleCalcLu[static_cast<std::size_t>(pageCourante)] = false;
    if (ajuste && (dejaModifie || !avant || EmpreinteDocument() != avant))
        modifDonnees = true;
    FinModelisation();
}

void TFgrapheVariab::FinModelisation()
{
    ui->PanelAjuste->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (PanelModeleOuvert())
        FocusParamCourant();
    ModeleCalc.fill(false);
    if (!MonteCarloActif)
        EnvoieMessageMaj(MajAjustement, 0);

    // What was asked for during the fit runs now, in order.
    std::vector<std::pair<std::uint32_t, int>> differes;
    differes.swap(messagesDifferes);
    for (const std::pair<std::uint32_t, int>& differe : differes)
        QMetaObject::invokeMethod(
            this, [this, differe] { TraiteMessage(differe.first, differe.second); }, Qt::QueuedConnection);
}

void TFgrapheVariab::MontreAjustementsLus()
{
    if (AjustementFenetreEnCours())
        return;
    const auto lu = [this](int p) {
        return p >= 1 && p <= NbreMaxPages && ModeleCalcLu[static_cast<std::size_t>(p)];
    };
    const int courante = pageCourante;
    // With a model per page, only the shown page's is the one in the model text.
    const bool independantes = ui->ModelePagesIndependantesMenu->isChecked();
    std::vector<int> autres;
    if (!independantes)
        for (int p = 1; p <= NbrePages; ++p)
            if (p != courante && lu(p) && tabPages[p])
                autres.push_back(p);
    if (autres.empty() && !lu(courante))
        return;
    // A stored fit shown is no fit the user asked for: its warning waits for one.
    const TsansAvertissement sansAvertissement(InitiationAfaire);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui->PanelAjuste->setEnabled(true);
    // The models the document stores are built to be shown as they were saved, graph included:
    // the question whether the graph should follow the model belongs to a model the user makes.
    const bool verif = verifGraphe;
    verifGraphe = false;
    const bool pret = ModelePret();
    verifGraphe = verif;
    if (pret) {
        modeleConserve = false;
        // The engine works on the current page: each other page is made current for the time of
        // its own evaluation, with no event let run meanwhile, so that no window draws or
        // computes from a page that is not the one shown.
        if (!autres.empty()) {
            {
                TgardePageCourante garde;
                for (int p : autres) {
                    pageCourante = p;
                    MontreAjustementLu(p);
                }
            }
            // The quantities hold the values of the page shown again.
            if (Tpage* page = PageEnCours()) {
                AffecteConstParam(*page, false);
                page->AffecteVariableP(false);
            }
        }
        if (lu(courante)) {
            // The menus answer meanwhile, and nothing draws or computes from the document until
            // the shown page's model is whole.
            TtravailLong travail;
            MontreAjustementLu(courante);
        }
        ui->MajBtn->setEnabled(false);
    }
    FinModelisation();
}

void TFgrapheVariab::MontreModelePage()
{
    if (AjustementFenetreEnCours() || !PanelModeleOuvert())
        return;
    // Shown as it stands: no question whether the graph should follow it, no fit, and the
    // parameters keep the values the page holds.
    const bool verif = verifGraphe;
    verifGraphe = false;
    const bool pret = ModelePret();
    verifGraphe = verif;
    if (pret)
        ui->MajBtn->setEnabled(false);
    const TsansAvertissement sansAvertissement(InitiationAfaire);
    EnvoieMessageMaj(MajAjustement, 0);
}

void TFgrapheVariab::MontreAjustementLu(int p)
{
    Tpage& page = *tabPages[p];
    // The models are drawn with the results the document stores, as they will be shown: fitted
    // again, values and uncertainties would move in their last digits, and the document would
    // count as changed by being opened; fitting them would also cost a recording's length for
    // nothing.
    const TableauParam valeurs = page.ValeurParam[ParamNormal];
    const TableauParam incert = page.incertParam;
    const TableauParam incert95 = page.incert95Param;
    VerifIntervalles(page);
    CompleteValeursParam();
    ++ajustementsEnCours;
    try {
        AjusteModeles(false);
        if (!modelesLies)
            CalculIntersections();
    } catch (const EErreur& erreur) {
        --ajustementsEnCours;
        AfficheErreur(erreur.message(), 0);
        return;
    }
    --ajustementsEnCours;
    page.ValeurParam[ParamNormal] = valeurs;
    page.incertParam = incert;
    page.incert95Param = incert95;
    // A fit leaves its parameters their uncertainties; values set by hand have none, and a fit
    // that ended before it converged is said to in the document.
    bool ajustes = false;
    for (int i = 1; i <= NbreParametres[ParamNormal] && i <= NbreMaxParam; ++i)
        ajustes = ajustes || std::isfinite(incert[i]);
    page.ParamAjustes = page.ModeleCalcule && ajustes && !ModeleInacheveLu[static_cast<std::size_t>(p)];
    NoteLectureAjustement(page);
    // Until it is shown as stored, the page keeps the flag it was read with.
    if (page.ModeleCalcule)
        ModeleCalcLu[static_cast<std::size_t>(p)] = false;
}

void TFgrapheVariab::AjusteBtnClick()
{
    const QWidget* actif = focusWidget();
    const int k = actif != nullptr ? actif->property("Tag").toInt() : 0;
    if (k >= 1 && k <= NbreMaxParam && actif == editValeur[static_cast<std::size_t>(k)])
        ValideParam(k, false);
    // A long recording's fit: the windows go on answering meanwhile.
    const TtravailLong travail;
    EffectueAjustement(true);
}

// ---- Messages the window posts itself

void TFgrapheVariab::TraiteMessage(std::uint32_t message, int parametre)
{
    if (message == WM_TAV_PROGRES) {
        WMTavProgres(parametre);
        return;
    }
    // A document being read: what was asked meanwhile runs once it is whole.
    if (TravailLongEnCours()) {
        plateforme::ApresTravailLong(this, [this, message, parametre] { TraiteMessage(message, parametre); });
        return;
    }
    if (AjustementFenetreEnCours()) {
        messagesDifferes.emplace_back(message, parametre);
        return;
    }
    if (message == WM_TAV_CALCUL)
        WMTavCalcul(parametre);
    else if (message == WM_TAV_INITMODELE)
        WMTavInitModele();
    else if (message == WM_TAV_ORIGINE)
        WMTavOrigine();
}

void TFgrapheVariab::WMTavCalcul(int code)
{
    switch (code) {
    case 1:
        MajModele();
        break;
    case 3:
        EffectueAjustement(true);
        break;
    case 4:
        EffectueAjustement(false);
        break;
    case 5:
        MontreAjustementsLus();
        break;
    case 6:
        MontreModelePage();
        break;
    default:
        break;
    }
}

namespace {

// The lines of a model text that say something: blank lines around it change no model.
QStringList LignesDuModele(const QStringList& texte)
{
    QStringList lignes;
    for (const QString& ligne : texte)
        if (!ligne.trimmed().isEmpty())
            lignes << ligne.trimmed();
    return lignes;
}

} // namespace

void TFgrapheVariab::MajModele()
{
    const bool memoActif = focusWidget() == ui->memoModele;
    const QStringList modeleAvant = LignesDuModele(texteModelisation);
    CompileModeles();
    // Another model is what a save writes from now on, without the fits of the one before: the
    // document no longer is what its file holds, fitted or not.
    if (LignesDuModele(texteModelisation) != modeleAvant)
        modifDonnees = true;
    if (etatModele.contient(ModeleDefini)) {
        if (ajusteAutoLin && etatModele.contient(ModeleLineaire)) {
            EffectueAjustement(true);
            return;
        }
        EnvoieMessageMaj(MajAjustement, 0);
        if (memoActif) {
            // Moving the caret is no edit of the model.
            MajModelePermis = false;
            QTextCursor fin(ui->memoModele->document());
            fin.movePosition(QTextCursor::End);
            ui->memoModele->setTextCursor(fin);
            MajModelePermis = true;
            ui->memoModele->setFocus();
        } else if (PanelModeleOuvert()) {
            FocusParamCourant();
        }
    } else if (etatModele.contient(PasDeModele)) {
        EnvoieMessageMaj(MajAjustement, 0);
    }
}

void TFgrapheVariab::WMTavProgres(int)
{
    if (!PanelModeleOuvert() || !visuAjustement)
        return;
    AfficheParametres();
    AfficheResultatModele();
    Graphes[1]->modif.fixe(gmModele, true);
    Graphes[1]->modif.fixe(gmValeurModele, true);
    PaintBox(1)->update();
    if (ui->ResidusItem->isChecked())
        for (int i : {3, 2})
            if (PaintBox(i)->isVisible())
                PaintBox(i)->update();
}

void TFgrapheVariab::ProgresAjustement(int iteration)
{
    // The draws of a Monte-Carlo run show no progress.
    if (MonteCarloActif)
        return;
    // Not recorded with the other posted messages: a fit posts one per iteration.
    QMetaObject::invokeMethod(
        this, [this, iteration] { TraiteMessage(WM_TAV_PROGRES, iteration); }, Qt::QueuedConnection);
}

// ---- Results text

void TFgrapheVariab::VideMemoResultat()
{
    ui->memoResultat->clear();
    hintMemoResultat.clear();
    LigneMemoResultat.clear();
    ui->hintResultatLabel->hide();
}

void TFgrapheVariab::AfficheResultatModele()
{
    TresultatModele resultat;
    if (!AfficheResultatModele(resultat, ui->ResidusItem->isChecked()))
        return;
    VideMemoResultat();
    int ligne = 0;
    for (const TligneResultat& l : resultat.lignes) {
        AjouteLigne(ui->memoResultat, l.texte, l.couleur);
        if (!l.bulle.isEmpty()) {
            hintMemoResultat.append(l.bulle);
            LigneMemoResultat.push_back(ligne);
        }
        ++ligne;
    }
    for (int i = 1; i <= NbreMaxParam && i <= resultat.valeursParam.size(); ++i)
        if (QLineEdit* edit = editValeur[static_cast<std::size_t>(i)])
            edit->setText(resultat.valeursParam.at(i - 1));
    ui->IntersectionItem->setVisible(resultat.intersectionVisible);
    ui->intersectionTer->setVisible(resultat.intersectionVisible);
    if (resultat.majPermise)
        ui->MajBtn->setEnabled(true);
    if (GrapheResidu->noteGrapheResidus != resultat.noteGrapheResidus) {
        GrapheResidu->noteGrapheResidus = resultat.noteGrapheResidus;
        GrapheResidu->modif.fixe(gmEchelle, true);
        RepaintGraphe(3);
    }
}
