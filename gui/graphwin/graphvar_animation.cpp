// The animation of the main graph: along the rows of the page (or a time constant "t" of a
// simulation), or along sliders over the document's experimental constants; the panel of
// buttons that steps and plays it, its timer and the value band.
#include "graphwin/graphvar.h"
#include "ui_graphvar.h"

#include "analysis/graphpar.h"
#include "graph/courbe.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graphwin/animparamdlg.h"
#include "graphwin/graphvar_courbes.h"
#include "graphwin/gripsplitter.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/tavmain.h"
#include "util/erreurs.h"
#include "util/tavutil_animation.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

// One group box and one slider per parameter that can be animated; CreeAnimation finds them by the
// names GroupBoxAnim0, SliderAnim0 and so on.
constexpr int nbreGroupesAnim = MaxParamAnimation;

// Clicks and double clicks of the parameter group boxes.
class TfiltreGroupeAnim : public QObject {
public:
    // The window is the parent, so Qt deletes the filter with it and the reference cannot outlive
    // what it refers to.
    TfiltreGroupeAnim(TFgrapheVariab& fenetre, int k) : QObject(&fenetre), fenetre_(fenetre), k_(k) {}

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        // Qt sends a press before the double click, so a double click first selects the parameter
        // and then opens the dialog. The event still goes on to the group box, as the base class
        // does not swallow it.
        if (evenement->type() == QEvent::MouseButtonPress)
            fenetre_.GroupBoxAnimClick(k_);
        else if (evenement->type() == QEvent::MouseButtonDblClick)
            fenetre_.GroupBoxAnimDblClick();
        return QObject::eventFilter(objet, evenement);
    }

private:
    TFgrapheVariab& fenetre_;
    int k_;
};

// No range check is made here: k must lie within the table, which loops bounded by NbreParamAnim
// ensure.
TparamAnimation& ParamAnim(int k)
{
    return tabParamAnimation[static_cast<std::size_t>(k)];
}

// The clamp keeps loops over the parameters inside tabParamAnimation whatever the stored count
// says.
int NbreParamAnim()
{
    return std::clamp(nbreParamAnimation, 0, MaxParamAnimation);
}

// Row j of a column, or NaN outside it. Comparisons with NaN are false, so a missing time stops
// the row search of CalculeAnimationTemps instead of reading past the end.
double Lu(const TVecteur& v, int j)
{
    return j >= 0 && static_cast<std::size_t>(j) < v.size() ? v[static_cast<std::size_t>(j)] : std::nan("");
}

// True for a code inside the table whose slot is filled. It does not compare the code with
// NbreGrandeurs, which is why some callers add that test.
bool IndexValide(int code)
{
    return code >= 0 && code < NbreMaxGrandeurs && tabGrandeurs[code] != nullptr;
}

// The parameter's value on the page shown, which the graph and the band of constants show; the
// animation's own where the page has none. Another page keeps its own constants until a slider
// moves on it.
double ValeurMontree(const TparamAnimation& p)
{
    const Tpage* page = PageDe(pageCourante);
    const int c = IndexNom(p.nomA);
    if (page != nullptr && IndexValide(c) && c < NbreGrandeurs) {
        const double v = page->ValeurConst[c];
        if (std::isfinite(v))
            return v;
    }
    return p.ValeurA;
}

// "name = value unit [start;end]" of an animation parameter, the same before and while it plays.
// The bounds are parted by a semicolon: a comma could be the decimal one. A constant shown as a
// duration, a date or in degrees and minutes shows its bounds the same way.
QString LegendeParam(TparamAnimation& p)
{
    Tgrandeur* g = IndexValide(p.codeA) ? tabGrandeurs[p.codeA] : nullptr;
    const QString texte = g != nullptr ? g->formatNomEtUnite(ValeurMontree(p), false) : p.nomA;
    auto borne = [g](double v) {
        // This relies on the order of the format enumeration: fLongueDuree and the formats after
        // it go through the quantity's own formatting, the earlier ones are written as plain
        // numbers.
        return g != nullptr && g->FormatU >= fLongueDuree ? g->formatNombre(v) : FormatReelPrecision(v);
    };
    return texte + QStringLiteral(" [") + borne(p.DebutA) + u';' + borne(p.FinA) + u']';
}

// The slider position of the parameter's value.
int PositionParam(const TparamAnimation& p)
{
    const double v = ValeurMontree(p);
    // The inverse of the formula in AnimSliderChange. Linear: start 0, step 0.1 and value 0.73
    // give 7.3, so position 7. Logarithmic: start 1, ratio 2 and value 8 give log 8 / log 2, so
    // position 3. The two formulas must change together.
    const double q = p.VariationLog ? std::log(v / p.DebutA) / std::log(p.PasA) : (v - p.DebutA) / p.PasA;
    const double r = std::nearbyint(q);
    // A zero step, or a logarithm of a negative ratio, gives no finite position, and 0 is used.
    // The clamp comes before the cast because converting a double too large for an int is
    // undefined.
    if (!std::isfinite(r))
        return 0;
    return static_cast<int>(std::clamp(r, 0.0, 8192.0));
}

} // namespace

void TFgrapheVariab::CreeAnimation()
{
    ui->AnimBtn->setMenu(AnimationMenu);
    ui->AnimBtn->setVisible(true);
    if (auto* bouton = qobject_cast<QToolButton*>(ui->ToolBarGraphe->widgetForAction(ui->AnimBtn)))
        bouton->setPopupMode(QToolButton::InstantPopup);
    connect(AnimationMenu, &QMenu::aboutToShow, this, &TFgrapheVariab::AnimationMenuPopup);
    connect(ui->AnimationNone, &QAction::triggered, this, &TFgrapheVariab::AnimationNoneClick);
    connect(ui->AnimationTemps, &QAction::triggered, this, &TFgrapheVariab::AnimationTempsClick);
    connect(ui->AnimationParam, &QAction::triggered, this, &TFgrapheVariab::AnimationParamClick);
    // Save keeps the animation mode: a mode left for another changes the document (Exit then
    // compares it with its file); a document being read sets its own.
    for (QAction* mode : {ui->AnimationNone, ui->AnimationTemps, ui->AnimationParam})
        connect(mode, &QAction::toggled, this, [this](bool coche) {
            if (!coche && !majFichierEnCours)
                modifDonnees = true;
        });

    for (int k = 0; k < nbreGroupesAnim; ++k) {
        auto* boite = findChild<QGroupBox*>(QStringLiteral("GroupBoxAnim%1").arg(k));
        auto* curseur = findChild<QSlider*>(QStringLiteral("SliderAnim%1").arg(k));
        // A slot whose widgets are not found is left out, which is why the loops over groupesAnim
        // test for null.
        if (boite == nullptr || curseur == nullptr)
            continue;
        groupesAnim[static_cast<std::size_t>(k)] = boite;
        TparamAnimation& p = ParamAnim(k);
        p.groupBoxA = p.groupBoxF = boite;
        p.sliderA = p.sliderF = curseur;
        curseur->setProperty("Tag", k);
        boite->installEventFilter(new TfiltreGroupeAnim(*this, k));
        // valueChanged also fires when code calls setValue. PasAnimation and the start and end
        // buttons count on this to draw a frame, and LegendesParamAnimation blocks it when it only
        // wants to place the slider.
        connect(curseur, &QSlider::valueChanged, this, [this, k] { AnimSliderChange(k); });
    }

    connect(ui->DebutBtn, &QToolButton::clicked, this, &TFgrapheVariab::DebutBtnClick);
    connect(ui->FinBtn, &QToolButton::clicked, this, &TFgrapheVariab::FinBtnClick);
    connect(ui->AvanceBtn, &QToolButton::clicked, this, &TFgrapheVariab::AvanceBtnClick);
    connect(ui->RetourBtn, &QToolButton::clicked, this, &TFgrapheVariab::RetourBtnClick);
    connect(ui->StopBtn, &QToolButton::clicked, this, &TFgrapheVariab::StopBtnClick);
    connect(ui->AvanceRapideBtn, &QToolButton::clicked, this, &TFgrapheVariab::AvanceRapideBtnClick);
    connect(ui->RetourRapideBtn, &QToolButton::clicked, this, &TFgrapheVariab::RetourRapideBtnClick);
    connect(ui->OptionsAnimBtn, &QToolButton::clicked, this, &TFgrapheVariab::GroupBoxAnimDblClick);
    connect(ui->HelpAnimBtn, &QToolButton::clicked, this, [] { AfficheAide(2); });
    connect(ui->TitreAnimCB, &QCheckBox::clicked, this, &TFgrapheVariab::TitreAnimCBClick);
    for (QCheckBox* boite : {ui->TraceCB, ui->LignePointCB})
        connect(boite, &QCheckBox::clicked, this, [this] {
            ClearGrapheAnim = true;
            Graphes[1]->modif.fixe(gmOptions, true);
            RepaintGraphe(1);
        });
    // Save keeps the speed and these boxes with the animation: a change of them while it is
    // chosen is one Exit asks about.
    const auto reglageChange = [this] {
        if (AnimationEnCours() && !majFichierEnCours && pageCourante > 0)
            modifDonnees = true;
    };
    for (QCheckBox* boite : {ui->BoucleCB, ui->TraceCB, ui->LignePointCB, ui->TitreAnimCB})
        connect(boite, &QCheckBox::clicked, this, reglageChange);
    // actionTriggered comes from the user's handling of the bar and not from setValue, just as
    // clicked does not follow setChecked. Settings put in place by code therefore do not mark the
    // document.
    connect(ui->NbreTickBar, &QAbstractSlider::actionTriggered, this, reglageChange);
    // The bar counts rows from 1; VideoTrackBarChange subtracts 1 to get the index.
    ui->VideoTrackBar->setMinimum(1);
    connect(ui->VideoTrackBar, &QSlider::valueChanged, this, &TFgrapheVariab::VideoTrackBarChange);

    // One tick, then the timer is started again as long as the animation plays.
    TimerAnim->setSingleShot(true);
    connect(TimerAnim, &QTimer::timeout, this, &TFgrapheVariab::TimerAnimTimer);
    TimerModele->setInterval(100);
    connect(TimerModele, &QTimer::timeout, this, &TFgrapheVariab::TimerModeleTimer);
}

// ---- Permission and menu

void TFgrapheVariab::VerifAnimationPermise(bool permis)
{
    const bool modele = PanelModeleOuvert();
    // Three conditions must hold together: the caller allows it, no fit panel is open and a single
    // graph is shown. If one fails while the panel is open, the animation is closed properly, so
    // its constants go back to their values.
    const bool permise = permis && !modele && ui->UngrapheItem->isChecked();
    if (!permise && ui->PanelAnimation->isVisibleTo(this))
        AnimationNoneClick();
    ui->AnimBtn->setEnabled(permise);
    if (modele)
        AffecteHintAction(ui->AnimBtn, QStringLiteral("|No animation while a fit is shown"));
    else if (permise)
        AffecteHintAction(ui->AnimBtn, QStringLiteral("Animation"));
    else
        AffecteHintAction(ui->AnimBtn, QStringLiteral("|No animation with more than one page or graph"));
}

void TFgrapheVariab::AnimationMenuPopup()
{
    const bool unGraphe = ui->UngrapheItem->isChecked();
    // Animating parameters needs at least one experimental constant. Animating along time needs
    // pages that are not superposed, since a frame belongs to one page.
    ui->AnimationParam->setVisible(NbreConstExp > 0 && unGraphe);
    ui->AnimationTemps->setVisible(unGraphe && !Graphes[1]->superposePage);
}

// Undoes what opening the animation did: the pages get their constants back, the timer stops, and
// the splitter and model button disabled at opening work again. It does not redraw;
// AnimationNoneClick does that afterwards.
void TFgrapheVariab::FermeAnimation()
{
    RestaureConstantesAnimees();
    ui->PanelAnimation->hide();
    TimerAnim->stop();
    ui->AnimationNone->setChecked(true);
    SplitterModele()->setEnabled(true);
    ui->ModeleBtn->setEnabled(true);
    ui->VideoTrackBar->hide();
    Graphes[1]->avecAnimTemporelle = false;
}

void TFgrapheVariab::OuvreAnimationLue()
{
    if (ui->AnimationTemps->isChecked()) {
        // The points the frames draw are the animation's: the curves keep the plot modes read.
        TgrapheTav& G = *Graphes[1];
        std::vector<TsetTrace> traces;
        for (int j = 1; j <= maxOrdonnee; ++j)
            traces.push_back(G.coordonnee[j].Trace);
        // While animationLue is up, the click handler does not take the points it adds for a
        // change of the document. In the other branch it makes InitAnimationParam keep the number
        // of parameters that was read and draw their values as they are.
        animationLue = true;
        AnimationTempsClick();
        animationLue = false;
        for (int j = 1; j <= maxOrdonnee; ++j)
            G.coordonnee[j].Trace = traces[static_cast<std::size_t>(j - 1)];
    } else if (ui->AnimationParam->isChecked()) {
        animationLue = true;
        AnimationParamClick();
        animationLue = false;
    }
}

void TFgrapheVariab::AnimationNoneClick()
{
    // With no page or no open panel there is nothing to close, and only the tick goes back to
    // "none".
    if (PageDe(pageCourante) == nullptr || !ui->PanelAnimation->isVisibleTo(this)) {
        ui->AnimationNone->setChecked(true);
        return;
    }
    FermeAnimation();
    for (int i = 1; i <= 3; ++i) {
        if (PaintBox(i)->isVisibleTo(this)) {
            // The assignment replaces the whole set of flags, so only gmXY remains pending for the
            // next drawing.
            Graphes[static_cast<std::size_t>(i)]->modif = TsetModifGraphe{gmXY};
            PaintBox(i)->update();
        }
    }
    ui->PaintBox2->hide();
    ui->PanelBis->hide();
    FormResize();
    // FermeAnimation has just put constants back and recalculated their pages, so the change of
    // values is announced after it.
    EnvoieMessageMaj(MajValeur);
    ui->AnimationNone->setChecked(true);
}

// ---- Time animation

void TFgrapheVariab::AnimationTempsClick()
{
    const Tpage* page = PageDe(pageCourante);
    if (page == nullptr) {
        ui->AnimationNone->setChecked(true);
        return;
    }
    const int lignes = page->nmes();
    ui->VideoTrackBar->show();
    // This part runs only when the panel was closed. The step count set here is a first value:
    // along rows, InitAnimationTemps replaces it.
    if (!ui->PanelAnimation->isVisibleTo(this)) {
        ui->PanelAnimation->show();
        SplitterModele()->setEnabled(false);
        ui->ModeleBtn->setEnabled(false);
        nbrePasAnim = lignes;
        {
            // Changing the maximum can move the bar and emit valueChanged, which would calculate a
            // frame before InitAnimationTemps has set the time range. The steps follow the page:
            // 320 rows give a single step of 5 and a page step of 20.
            const QSignalBlocker bloque(ui->VideoTrackBar);
            ui->VideoTrackBar->setMaximum(std::max(lignes, 1));
            ui->VideoTrackBar->setSingleStep(std::max(lignes / 64, 1));
            ui->VideoTrackBar->setPageStep(std::max(lignes / 16, 1));
            ui->VideoTrackBar->setTickInterval(std::max(lignes / 16, 1));
        }
        InitAnimationTemps();
    }
    TimerAnim->stop();
    ui->LabelTempsAnim->show();
    ui->LignePointCB->show();
    ui->TitreAnimCB->hide();
    ui->OptionsAnimBtn->hide();
    ui->RandomBtn->setVisible(AvecBruit);
    ui->AnimationTemps->setChecked(true);
    if (lignes < 128)
        nbrePasAnim = lignes;
    for (QWidget* boite : groupesAnim)
        if (boite != nullptr)
            boite->hide();
    ModifMonde = false;
    for (int i = 1; i <= 3; ++i) {
        // The scales take in every row at the first frame and stay while the instant moves.
        TgrapheTav& G = *Graphes[static_cast<std::size_t>(i)];
        G.superposePage = false;
        for (int j = 1; j <= maxOrdonnee; ++j) {
            // The points the animation draws are kept by Save: a curve that had none is a change
            // Exit asks about.
            if (i == 1 && !majFichierEnCours && !animationLue && !G.coordonnee[j].nomY.isEmpty() &&
                !G.coordonnee[j].Trace.contient(trPoint))
                modifDonnees = true;
            G.coordonnee[j].Trace.fixe(trPoint, true);
        }
        G.modif = TsetModifGraphe{gmXY};
    }
    // A page made from a video shows its second graph beside the animated one.
    if (page->AcquisitionAVI() && !ui->PanelBis->isVisibleTo(this)) {
        ui->PanelBis->show();
        ui->PaintBox2->show();
        ui->PanelBis->setFixedWidth(ui->PanelCentral->width() / 2);
    }
    DisposePanelPrinc();
    // Ends by rewinding, which stops the timer and draws the first frame.
    DebutBtnClick();
}

void TFgrapheVariab::InitAnimationTemps()
{
    const Tpage* page = PageDe(pageCourante);
    if (page == nullptr)
        return;
    nbreParamAnimation = std::min(NbreConstExp, MaxParamAnimation);
    const int lignes = page->nmes();
    const TcodeGrandeur t = IndexNom(QStringLiteral("t"));
    const Tgrandeur* g = t < NbreMaxGrandeurs ? tabGrandeurs[t] : nullptr;
    // A quantity named "t" takes the place of time only if it is an experimental constant and not
    // the first quantity. Otherwise the animation follows the rows of column 0.
    const bool constante =
        g != nullptr && t != 0 && g->genreG == Constante && g->fonct->genreC == g_experimentale;
    if (!constante) {
        // 0 stands for "along the rows"; the functions that draw a frame test codeTemps to choose
        // between picking a row and recalculating the page.
        codeTemps = 0;
        debutTemps = Lu(page->ValeurVar[0], 0);
        finTemps = Lu(page->ValeurVar[0], lignes - 1);
        // A short page is stepped row by row: sixteen steps over fewer rows showed some rows
        // twice, and a step forward then left the picture as it was.
        nbrePasAnim = lignes < 16 ? std::max(lignes, 2) : std::min(lignes, 128);
    } else {
        codeTemps = t;
        // For a time constant the range runs from its value on the first page to its value on the
        // last.
        debutTemps = tabPages[1] ? tabPages[1]->ValeurConst[t] : std::nan("");
        finTemps = tabPages[NbrePages] ? tabPages[NbrePages]->ValeurConst[t] : std::nan("");
    }
    // Along the rows the frames are the steps' ends, the first and the last row among them: a
    // page evenly sampled shows each row once, at its own instant. Between the values of the time
    // constant the steps are counted as they are.
    const int intervalles = codeTemps == 0 ? nbrePasAnim - 1 : nbrePasAnim;
    // With 11 rows from 0 to 1 there are 11 frames and 10 intervals, so a step of 0.1. With 500
    // evenly spaced rows, 128 frames share 499 row gaps, so each step covers nearly four rows. The
    // maximum keeps the divisor above zero.
    pasTemps = (finTemps - debutTemps) / std::max(intervalles, 1);
    const Tgrandeur* temps = tabGrandeurs[codeTemps];
    ui->AnimationTemps->setText(QStringLiteral("f(") + (temps ? temps->nom : QString()) +
                                QStringLiteral(")"));
}

// Draws the frame of tempsCourant. Along the rows it only chooses the nearest row; with a time
// constant it writes the instant into the page and recalculates it. The instant is first brought
// back into the range, so callers may overshoot.
void TFgrapheVariab::CalculeAnimationTemps()
{
    Tpage* page = PageDe(pageCourante);
    if (page == nullptr)
        return;
    TgrapheTav& G = *Graphes[1];
    if (!G.grapheOK)
        PrepareGrapheAnimation();
    if (tempsCourant > finTemps)
        tempsCourant = finTemps;
    if (tempsCourant < debutTemps)
        tempsCourant = debutTemps;
    if (codeTemps <= 0) {
        const TVecteur& t = page->ValeurVar[0];
        const int dernier = page->nmes() - 1;
        int k = 0;
        // Stops at the first row not before the instant, then steps back if the previous row is
        // nearer. With times 0, 1, 2 and instant 1.4, k stops at 2, and since 0.6 > 0.4 it goes
        // back to 1. A tie, such as 1.5, keeps the later row. The times must be increasing.
        while (k < dernier && tempsCourant > Lu(t, k))
            ++k;
        if (k > 0 && Lu(t, k) - tempsCourant > tempsCourant - Lu(t, k - 1))
            --k;
        page->NumeroAnim = k;
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The original value is noted before it is overwritten on the next line; in the other
        // order, closing the animation would restore an animated value. The page and the quantity
        // are both given the instant before the recalculation.
        NoteConstanteAnimee(*page, codeTemps);
        page->ValeurConst[codeTemps] = tempsCourant;
        tabGrandeurs[codeTemps]->valeurCourante = tempsCourant;
        RecalculeAnimation(*page);
        QApplication::restoreOverrideCursor();
        // With useDefaut set the scale is locked and AjusteMonde is not even called.
        ModifMonde = !G.useDefaut && G.AjusteMonde();
    }
    TraceAnimationTemps();
}

void TFgrapheVariab::RecalculeAnimation(Tpage& page)
{
    // Cleared first so that, after the calculation, the flag speaks of this recalculation alone.
    page.changeAdresse = false;
    // An EErreur at one instant or slider position does not stop the animation: the frame is still
    // drawn with what the page holds. Other exceptions go through.
    try {
        RecalculP(page);
    } catch (const EErreur&) {
    }
    // Columns that moved leave the curves on the old ones: they are made again; else the curves
    // read the new values where they are, and only those on constants are filled anew.
    if (page.changeAdresse) {
        page.changeAdresse = false;
        AjouteCourbesAnimation();
    } else {
        RafraichitCourbesAnimation(*Graphes[1]);
    }
}

void TFgrapheVariab::NoteConstanteAnimee(const Tpage& page, int code)
{
    const QString& nom = tabGrandeurs[code]->nom;
    // Only the first value noted for a constant of a page counts, since it dates from before the
    // animation; later frames would offer values the animation wrote. The name is kept rather than
    // the code, and the code is looked up again when the value is restored.
    for (const TconstanteAnimee& c : constantesAnimees)
        if (c.page == &page && c.nom == nom)
            return;
    constantesAnimees.push_back({&page, nom, page.ValeurConst[code]});
}

void TFgrapheVariab::RestaureConstantesAnimees()
{
    std::vector<TconstanteAnimee> animees;
    // The swap empties the shared list at once, so a second call finds nothing left to restore.
    animees.swap(constantesAnimees);
    std::vector<Tpage*> recalculees;
    for (const TconstanteAnimee& c : animees) {
        Tpage* page = nullptr;
        // The noted address is only compared with those of the existing pages and not followed, so
        // a page that has since been removed is simply skipped.
        for (int p = 1; p <= NbrePages; ++p)
            if (tabPages[p].get() == c.page)
                page = tabPages[p].get();
        const TcodeGrandeur code = IndexNom(c.nom);
        // A constant that was removed, or whose name now belongs to another kind of quantity, is
        // left alone.
        if (page == nullptr || !IndexValide(code) || tabGrandeurs[code]->genreG != Constante)
            continue;
        page->ValeurConst[code] = c.valeur;
        // All the constants are written before any page is calculated, and a page with several
        // animated constants is calculated once.
        if (std::find(recalculees.begin(), recalculees.end(), page) == recalculees.end())
            recalculees.push_back(page);
    }
    for (Tpage* page : recalculees) {
        try {
            RecalculP(*page);
        } catch (const EErreur&) {
        }
    }
    // The quantities take the values of the current page again.
    if (Tpage* courante = PageDe(pageCourante)) {
        AffecteConstParam(*courante, false);
        courante->AffecteVariableP(false);
    }
}

bool TFgrapheVariab::AnimationEnCours() const
{
    // isVisibleTo(this) tells whether the panel would show if the window did, so a hidden window
    // does not make the animation look closed.
    return !ui->AnimationNone->isChecked() && ui->PanelAnimation->isVisibleTo(this);
}

void TFgrapheVariab::PrepareGrapheAnimation()
{
    TgrapheTav& G = *Graphes[1];
    // A scale the user locked stays locked while the frames follow one another.
    const bool defaut = G.useDefaut;
    const bool defautX = G.useDefautX;
    const bool zoom = G.useZoom;
    const bool autoTick = G.AutoTick;
    // The scale choices are saved before raz() and written back right after it, so that resetting
    // the graph does not lose them.
    G.raz();
    G.useDefaut = defaut;
    G.useDefautX = defautX;
    G.useZoom = zoom;
    G.AutoTick = autoTick;
    VerifCoordonnee(1);
    // Must be set before AjouteCourbesAnimation is called below: with grapheOK false, that method
    // calls this one, and the two would call each other without end.
    G.grapheOK = true;
    const bool temps = ui->AnimationTemps->isChecked();
    for (int i = 1; i <= G.NbreOrdonnee && i <= maxOrdonnee; ++i) {
        TCoordonnee& s = G.coordonnee[i];
        // Only a curve without a plot mode gets a default. Points alone need traceDefaut at 1 and
        // the time animation; a simulation or traceDefaut at 0 gives a line; the other cases give
        // points joined by a spline.
        if (s.Trace.vide()) {
            if (traceDefaut == 1 && temps) {
                s.Trace = {trPoint};
            } else if (modeAcquisition == acqSimulation || traceDefaut == 0) {
                s.Trace = {trLigne};
            } else {
                s.Trace = {trLigne, trPoint};
                s.Ligne = LiSpline;
            }
        }
        s.codeX = IndexNom(s.nomX);
        s.codeY = IndexNom(s.nomY);
    }
    AjouteCourbesAnimation();
    for (int i = 1; i <= G.NbreOrdonnee && i <= maxOrdonnee; ++i) {
        const TCoordonnee& s = G.coordonnee[i];
        // The world number is clamped because it indexes the table of worlds directly. An axis
        // already chosen stays, and only a missing one is taken from the curve's quantity.
        Tmonde& monde = G.monde[static_cast<std::size_t>(std::clamp<int>(s.iMondeC, 0, maxMonde))];
        if (monde.Axe == nullptr && IndexValide(s.codeY))
            monde.Axe = tabGrandeurs[s.codeY];
        if (G.monde[mondeX].Axe == nullptr && IndexValide(s.codeX))
            G.monde[mondeX].Axe = tabGrandeurs[s.codeX];
    }
    // The graph was rebuilt, so the next frame starts from a cleared picture and the abscissa
    // scale counts as undefined.
    ClearGrapheAnim = true;
    G.monde[mondeX].defini = false;
}

void TFgrapheVariab::AjouteCourbesAnimation()
{
    TgrapheTav& G = *Graphes[1];
    // A graph that is not ready is prepared instead; the preparation comes back here with grapheOK
    // set and adds the curves. Returning at once avoids adding them a second time.
    if (!G.grapheOK) {
        PrepareGrapheAnimation();
        return;
    }
    ::AjouteCourbesAnimation(G, Contexte());
    // The model curves take their values once the new curves are scaled.
    G.modif.fixe(gmEchelle, true);
}

void TFgrapheVariab::TraceImageAnimation()
{
    TgrapheTav& G = *Graphes[1];
    QWidget* boite = PaintBox(1);
    // A box without an area cannot have a usable image, so no frame is made until it has a size.
    if (boite->width() <= 0 || boite->height() <= 0)
        return;
    // A new QImage starts with undefined pixels, so replacing it after a change of size must also
    // ask for a clear. Otherwise the image is kept, which lets a frame be drawn over the previous
    // ones.
    if (!G.bitmapTav || G.bitmapTav->size() != boite->size()) {
        G.bitmapTav = std::make_unique<QImage>(boite->size(), QImage::Format_RGB32);
        ClearGrapheAnim = true;
    }
    // frameEnCours is up only while DessineGraphe draws into the image; update() then asks Qt for
    // the repaint.
    frameEnCours = true;
    DessineGraphe(1, *G.bitmapTav);
    frameEnCours = false;
    boite->update();
}

void TFgrapheVariab::TraceAnimationTemps()
{
    if (!Graphes[1]->grapheOK)
        return;
    TraceImageAnimation();
}

void TFgrapheVariab::TraceAnimationParam()
{
    // No frame is drawn while the parameters still wait to be initialised, while a file is being
    // read or added, or with fewer than two variables, which leaves nothing to plot one against
    // the other.
    if (InitManuelleAfaire || majFichierEnCours || ajoutEnCours || NbreVariab < 2 ||
        PageDe(pageCourante) == nullptr)
        return;
    TraceImageAnimation();
    for (int i = 0; i < NbreParamAnim(); ++i) {
        TparamAnimation& p = ParamAnim(i);
        if (p.groupBoxA == nullptr || !IndexValide(p.codeA) || p.codeA >= NbreGrandeurs)
            continue;
        p.groupBoxA->setTitle(LegendeParam(p));
    }
    // The request to clear was for the frame just drawn; lowering it keeps the following frames
    // from starting on an empty picture.
    ClearGrapheAnim = false;
    MajPageGrapheParam();
}

void TFgrapheVariab::PrepareTraceAnimationTemps(TgrapheTav& G)
{
    Tpage* page = PageDe(pageCourante);
    if (page == nullptr)
        return;
    G.avecAnimTemporelle = true;
    if (tabGrandeurs[0] != nullptr)
        ui->LabelTempsAnim->setText(tabGrandeurs[0]->formatNomEtUnite(tempsCourant, false));
    const int dernier = page->nmes() - 1;
    // The row is brought back into the page in case it now has fewer rows; an empty page gives 0.
    // With a time constant the row does not matter.
    const int numero = codeTemps > 0 ? 0 : std::clamp(page->NumeroAnim, 0, std::max(dernier, 0));
    for (int i = 0; i < G.courbes.Count(); ++i) {
        TCourbe& C = *G.courbes[i];
        if (C.Page != pageCourante)
            continue;
        if (codeTemps > 0) {
            // A simulated instant shows the whole curve of that instant.
            C.NumAnim = 0;
            continue;
        }
        // By default the curve shrinks to the single row of the instant. With the trace ticked, at
        // row 4 of 10, playing forward shows rows 0 to 4 and playing backward rows 4 to 9.
        C.DebutC = C.finC = C.NumAnim = numero;
        if (ui->TraceCB->isChecked()) {
            if (Avance)
                C.DebutC = 0;
            else
                C.finC = dernier;
        }
        // Comes after the trace on purpose: joining the points shows the whole curve and overrides
        // the bounds just set, while NumAnim still gives the current row.
        if (ui->LignePointCB->isChecked()) {
            C.trace.fixe(trLigne, true);
            C.DebutC = 0;
            C.finC = dernier;
        }
    }
    // With a time constant the curves are drawn whole, so the row-by-row mode set at the top is
    // taken back.
    if (codeTemps > 0)
        G.avecAnimTemporelle = false;
}

// ---- Parameter animation

void TFgrapheVariab::AnimationParamClick()
{
    if (PageDe(pageCourante) == nullptr || NbreConstExp <= 0) {
        ui->AnimationNone->setChecked(true);
        return;
    }
    // Must be worked out before the mode is ticked and the panel shown, since both would make it
    // true. Choosing the mode again while it is already active keeps the current settings, unless
    // an initialisation is still due.
    const bool deja = ui->PanelAnimation->isVisibleTo(this) && ui->AnimationParam->isChecked() &&
                      !ui->VideoTrackBar->isVisibleTo(this);
    ui->AnimationParam->setChecked(true);
    ui->OptionsAnimBtn->show();
    if (!ui->PanelAnimation->isVisibleTo(this)) {
        ui->PanelAnimation->show();
        SplitterModele()->setEnabled(false);
        ui->ModeleBtn->setEnabled(false);
    }
    TimerAnim->stop();
    ui->LabelTempsAnim->hide();
    ui->VideoTrackBar->hide();
    ui->LignePointCB->hide();
    ui->TitreAnimCB->show();
    ui->RandomBtn->setVisible(AvecBruit);
    Graphes[1]->avecAnimTemporelle = false;
    DisposePanelPrinc();
    if (!deja || InitManuelleAfaire)
        InitAnimationParam();
    // The banner ticked (a document read with it) is drawn.
    if (ui->TitreAnimCB->isChecked())
        TitreAnimCBClick();
    // All three graphs are marked for new abscissas and ordinates, although only graph 1 is
    // redrawn at once.
    for (int i = 1; i <= 3; ++i)
        Graphes[static_cast<std::size_t>(i)]->modif = TsetModifGraphe{gmXY};
    update();
    RepaintGraphe(1);
}

void TFgrapheVariab::InitAnimationParam()
{
    // The parameters a document read are those it animates: constants it gained since wait for
    // the user to choose the animation again.
    nbreParamAnimation = std::min(animationLue ? std::clamp(nbreParamAnimation, 0, NbreConstExp) : NbreConstExp,
                                  MaxParamAnimation);
    ui->AnimationParam->setVisible(nbreParamAnimation > 0);
    if (nbreParamAnimation <= 0)
        ui->AnimationParam->setChecked(false);
    if (!ui->AnimationParam->isChecked())
        return;
    const Tpage* page = PageDe(pageCourante);
    bool depuisDonnees = false;
    const int n = NbreParamAnim();
    for (int i = 0; i < n; ++i) {
        TparamAnimation& p = ParamAnim(i);
        const int c = indexConstExp[i];
        p.codeA = c;
        const Tgrandeur* g = IndexValide(c) ? tabGrandeurs[c] : nullptr;
        if (g == nullptr)
            continue;
        // A slot is filled only if it now stands for another constant or if its last attempt
        // lacked data. Bounds the user has set for the same constant are therefore kept.
        if (p.nomA != g->nom || p.Ainitialiser) {
            p.nomA = g->nom;
            double a = tabPages[1] ? tabPages[1]->ValeurConst[c] : std::nan("");
            double b = tabPages[NbrePages] ? tabPages[NbrePages]->ValeurConst[c] : std::nan("");
            p.Ainitialiser = std::isnan(a) || std::isnan(b);
            if (std::isnan(a))
                a = 1;
            if (std::isnan(b))
                b = a + 1;
            // The bounds are the values on the first and last pages, in increasing order: 5 and 2
            // give 2 to 5. Equal values, as on a document with one page, are widened by 1, so 3
            // gives 3 to 4 and the step is not zero.
            p.DebutA = std::min(a, b);
            p.FinA = std::max(a, b);
            p.VariationLog = false;
            if (p.FinA == p.DebutA)
                p.FinA = p.DebutA + 1;
            const double v = page != nullptr ? page->ValeurConst[c] : std::nan("");
            p.ValeurA = std::isfinite(v) ? v : (a + b) / 2;
            // In a simulation the first constant starts inactive when there are others.
            p.Active = !p.Ainitialiser && !(modeAcquisition == acqSimulation && i == 0 && n > 1);
            QSlider* curseur = p.sliderA;
            // The slider's maximum is the number of steps: from 2 to 5 with a maximum of 100, one
            // step is worth 0.03.
            p.PasA = (p.FinA - p.DebutA) / std::max(curseur ? curseur->maximum() : 100, 1);
            if (!p.Ainitialiser)
                depuisDonnees = true;
        }
    }
    // At least one parameter must be active, since an inactive one cannot be selected or moved;
    // failing any, the last one is chosen.
    if (n > 0 && std::none_of(tabParamAnimation.begin(), tabParamAnimation.begin() + n,
                              [](const TparamAnimation& p) { return p.Active; }))
        ParamAnim(n - 1).Active = true;
    for (int i = 0; i < nbreGroupesAnim; ++i)
        if (QWidget* boite = groupesAnim[static_cast<std::size_t>(i)])
            boite->setVisible(i < n);
    LegendesParamAnimation();
    // The current parameter may have disappeared or become inactive since last time.
    if (ParamAnimCourant < 0 || ParamAnimCourant >= n || !ParamAnim(ParamAnimCourant).Active)
        ParamAnimCourant = 0;
    InitManuelleAfaire = false;
    // Three ways to begin: values read from a document are drawn untouched, parameters just filled
    // from data open their settings if the window is visible, and otherwise the slider's position
    // is applied.
    if (animationLue && n > 0) {
        // The values read are drawn as they are, not as the nearest step of a slider.
        GroupBoxAnimClick(ParamAnimCourant);
        CalculeAnimationParam(false);
    } else if (depuisDonnees && n > 0 && isVisible()) {
        GroupBoxAnimDblClick();
    } else if (n > 0) {
        AnimSliderChange(ParamAnimCourant);
    }
}

void TFgrapheVariab::LegendesParamAnimation()
{
    const int n = NbreParamAnim();
    for (int i = 0; i < n; ++i) {
        TparamAnimation& p = ParamAnim(i);
        if (p.groupBoxA == nullptr || p.sliderA == nullptr)
            continue;
        p.groupBoxA->setTitle(LegendeParam(p));
        p.sliderA->setVisible(p.Active);
        p.groupBoxA->setFixedHeight(p.Active ? 48 : 24);
        // Without the blocker, setMaximum and setValue would call AnimSliderChange, which would
        // replace the value by the nearest slider step and recalculate the page for each parameter
        // being set up.
        const QSignalBlocker bloque(p.sliderA);
        const int max = p.sliderMaxValue();
        p.sliderA->setMaximum(max);
        p.sliderA->setSingleStep(max / 8 + 1);
        p.sliderA->setPageStep(max / 32 + 1);
        p.sliderA->setValue(PositionParam(p));
        p.groupBoxA->setVisible(true);
    }
}

void TFgrapheVariab::AnimSliderChange(int k)
{
    // An inactive k is refused by the selection, so the code below goes by ParamAnimCourant and
    // not by k.
    GroupBoxAnimClick(k);
    if (ParamAnimCourant < 0 || ParamAnimCourant >= NbreParamAnim())
        return;
    TparamAnimation& p = ParamAnim(ParamAnimCourant);
    if (p.sliderA == nullptr)
        return;
    const int position = p.sliderA->value();
    // Linear: start 2, step 0.03 and position 50 give 3.5. Logarithmic: PasA is a ratio, so start
    // 1, ratio 2 and position 3 give 8. PositionParam does the reverse.
    const double v = p.VariationLog ? p.DebutA * std::pow(p.PasA, position) : p.DebutA + position * p.PasA;
    // A position that gives the value already held stops here and costs no recalculation.
    if (v != p.ValeurA || std::isnan(p.ValeurA)) {
        p.ValeurA = v;
        CalculeAnimationParam();
        if (FTavinexoMain != nullptr)
            FTavinexoMain->AffValeurParametre();
    }
}

// Writes the active parameters into the page, recalculates it, refits if a value moved, refreshes
// the model and simulation curves and draws. The order matters, since each step reads what the
// previous one produced. With depuisCurseurs false nothing is written and the page's own constants
// are drawn.
void TFgrapheVariab::CalculeAnimationParam(bool depuisCurseurs)
{
    Tpage* page = PageDe(pageCourante);
    if (page == nullptr || !ui->PanelAnimation->isVisibleTo(this))
        return;
    TgrapheTav& G = *Graphes[1];
    if (!G.grapheOK)
        PrepareGrapheAnimation();
    const int n = NbreParamAnim();
    bool valeursChangees = false;
    for (int i = 0; i < n && depuisCurseurs; ++i) {
        TparamAnimation& p = ParamAnim(i);
        if (!p.Active)
            continue;
        // The code is looked up again by name at each frame, and a constant that no longer exists
        // is skipped.
        p.codeA = IndexNom(p.nomA);
        if (!IndexValide(p.codeA))
            continue;
        // Noted before the write below, so that closing the animation finds the value from before
        // it.
        NoteConstanteAnimee(*page, p.codeA);
        const double avant = page->ValeurConst[p.codeA];
        // NaN differs from itself, so two NaN values are explicitly taken as equal; otherwise an
        // undefined constant would start a new fit at each frame.
        if (avant != p.ValeurA && !(std::isnan(avant) && std::isnan(p.ValeurA)))
            valeursChangees = true;
        page->ValeurConst[p.codeA] = p.ValeurA;
        tabGrandeurs[p.codeA]->valeurCourante = p.ValeurA;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RecalculeAnimation(*page);
    try {
        // The fit follows the values a slider moved; a frame drawn again on the same values
        // keeps the fit the page has.
        if (valeursChangees && etatModele.contient(ModeleDefini) && etatModele.contient(ModeleConstruit))
            AjusteModeles(true);
    } catch (const EErreur&) {
    }
    MajCourbesModele(1);
    ExtrapoleModeles(1);
    MajCourbesSimulation(1);
    QApplication::restoreOverrideCursor();
    ModifMonde = !G.useDefaut && G.AjusteMonde();
    TraceAnimationParam();
}

void TFgrapheVariab::GroupBoxAnimClick(int k)
{
    const int n = NbreParamAnim();
    // An inactive parameter cannot become the current one, and the previous selection and its
    // highlight stay.
    if (k < 0 || k >= n || !ParamAnim(k).Active)
        return;
    ParamAnimCourant = k;
    for (int i = 0; i < n; ++i) {
        QWidget* boite = groupesAnim[static_cast<std::size_t>(i)];
        if (boite == nullptr)
            continue;
        // Without this a box would not paint the Window colour set just below. The palette is a
        // copy, so it has to be given back with setPalette.
        boite->setAutoFillBackground(true);
        QPalette couleurs = boite->palette();
        couleurs.setColor(QPalette::Window,
                          QApplication::palette().color(i == k ? QPalette::Highlight : QPalette::Button));
        boite->setPalette(couleurs);
    }
}

void TFgrapheVariab::GroupBoxAnimDblClick()
{
    // exec runs its own event loop, in which the timer would go on ticking and change the values
    // under the dialog.
    TimerAnim->stop();
    TAnimParamDlg& dialogue = AnimParamDlgCree(this);
    // What Save writes of each parameter, as it was before the dialog: its Active and Exp. cells
    // act at once, so Cancel gives them back; OK with anything else makes the document one to save.
    const auto reglages = [] {
        std::vector<std::tuple<double, double, double, double, bool, bool>> r;
        for (int i = 0; i < NbreParamAnim(); ++i) {
            const TparamAnimation& p = ParamAnim(i);
            r.emplace_back(p.DebutA, p.FinA, p.PasA, p.ValeurA, p.Active, p.VariationLog);
        }
        return r;
    };
    const auto avant = reglages();
    const auto memes = [](const auto& a, const auto& b) {
        // Undefined values count as equal, so a parameter that was NaN and still is does not mark
        // the document as changed.
        const auto egaux = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!egaux(std::get<0>(a[i]), std::get<0>(b[i])) || !egaux(std::get<1>(a[i]), std::get<1>(b[i])) ||
                !egaux(std::get<2>(a[i]), std::get<2>(b[i])) || !egaux(std::get<3>(a[i]), std::get<3>(b[i])) ||
                std::get<4>(a[i]) != std::get<4>(b[i]) || std::get<5>(a[i]) != std::get<5>(b[i]))
                return false;
        return true;
    };
    if (dialogue.exec() != QDialog::Accepted) {
        // The count is tested again beside the size of the saved list, so neither of the two can
        // be overrun.
        for (std::size_t i = 0; i < avant.size() && static_cast<int>(i) < NbreParamAnim(); ++i) {
            TparamAnimation& p = ParamAnim(static_cast<int>(i));
            p.Active = std::get<4>(avant[i]);
            p.VariationLog = std::get<5>(avant[i]);
        }
        return;
    }
    if (!memes(avant, reglages()) && !majFichierEnCours && pageCourante > 0)
        modifDonnees = true;
    const int n = NbreParamAnim();
    if (ParamAnimCourant < 0 || ParamAnimCourant >= n)
        ParamAnimCourant = 0;
    // If the dialog made the current parameter inactive, the first active one takes its place, so
    // that the step buttons still have a slider to move.
    if (n > 0 && !ParamAnim(ParamAnimCourant).Active)
        for (int i = 0; i < n; ++i)
            if (ParamAnim(i).Active) {
                ParamAnimCourant = i;
                break;
            }
    LegendesParamAnimation();
    CalculeAnimationParam();
}

void TFgrapheVariab::TitreAnimCBClick()
{
    if (!ui->TitreAnimCB->isEnabled())
        return;
    TgrapheTav& G = *GrapheCourant;
    // The banner is recognised by identAnimation, and looking for it first keeps the graph from
    // getting a second one when the box is already ticked.
    int trouve = -1;
    for (int i = 0; i < G.Dessins.Count(); ++i)
        if (G.Dessins[i]->Identification == identAnimation) {
            trouve = i;
            break;
        }
    if (trouve >= 0 && !ui->TitreAnimCB->isChecked()) {
        G.Dessins.Delete(trouve);
    } else if (trouve < 0 && ui->TitreAnimCB->isChecked()) {
        auto dessin = std::make_unique<Tdessin>(&G);
        dessin->avecCadre = true;
        dessin->isOpaque = true;
        dessin->hauteur = 6;
        dessin->Identification = identAnimation;
        dessin->longAnim = 0;
        dessin->vertical = false;
        dessin->pen.couleur = couleurCourbe[1];
        const QWidget* boite = PaintBox(indexGrCourant);
        double x = 0;
        double y = 0;
        try {
            // The banner starts halfway across and a twentieth of the height down, converted from
            // pixels to graph coordinates. If the conversion fails or gives no finite number, the
            // origin is used.
            G.MondeRT(boite->width() / 2, boite->height() / 20, mondeY, x, y);
        } catch (const std::exception&) {
            x = 0;
            y = 0;
        }
        if (!std::isfinite(x) || !std::isfinite(y))
            x = y = 0;
        dessin->x1 = dessin->x2 = x;
        dessin->y1 = dessin->y2 = y;
        QString ligne;
        for (int i = 0; i < NbreParamAnim(); ++i) {
            if (!ParamAnim(i).Active)
                continue;
            // The numbers are positions in the table counted from 1, and not ranks among the
            // active ones: with the first and third active the text is "%C1; %C3".
            ligne +=
                (ligne.isEmpty() ? QStringLiteral("%C") : QStringLiteral("; %C")) + QString::number(i + 1);
        }
        dessin->Texte = QStringList{ligne};
        // The graph takes over the ownership here, so dessin must not be used after this line.
        G.Dessins.Add(std::move(dessin));
    }
    if (PageDe(pageCourante) != nullptr) {
        ClearGrapheAnim = true;
        G.modif.fixe(gmOptions, true);
        RepaintGraphe(indexGrCourant);
    }
}

// ---- Playing

int TFgrapheVariab::IntervalleAnimation() const
{
    // The further the bar is to the right, the shorter the wait. On a bar that goes up to 10,
    // position 10 gives 55 ms and position 1 gives 550 ms.
    return (ui->NbreTickBar->maximum() - ui->NbreTickBar->value() + 1) * 55;
}

void TFgrapheVariab::TimerAnimTimer()
{
    TimerAnim->stop();
    // Set before the step, which lowers it when the end is reached without looping. The timer
    // starts again only after the frame is done, so slow frames cannot pile up, and the interval
    // is read each time so that a new speed acts while playing.
    ActiverTimerAnim = true;
    TimerAnim->setInterval(IntervalleAnimation());
    if (Avance)
        AvanceAnimation();
    else
        RetourAnimation();
    if (ActiverTimerAnim)
        TimerAnim->start();
}

void TFgrapheVariab::AvanceAnimation()
{
    PasAnimation(true);
}

void TFgrapheVariab::RetourAnimation()
{
    PasAnimation(false);
}

// One step forward or back; at the end of the range the loop starts again from the other end.
void TFgrapheVariab::PasAnimation(bool avance)
{
    if (ui->AnimationTemps->isChecked()) {
        // Within half a step of the end is the end: the sum of the steps falls a rounding short of
        // it, and one more step would show the last row twice.
        if (avance ? finTemps - tempsCourant > pasTemps / 2 : tempsCourant - debutTemps > pasTemps / 2) {
            tempsCourant += avance ? pasTemps : -pasTemps;
        } else if (ui->BoucleCB->isChecked()) {
            // Looping jumps to the opposite end and clears the picture, so the traces of the
            // finished pass do not stay under the new one.
            tempsCourant = avance ? debutTemps : finTemps;
            ClearGrapheAnim = true;
        } else {
            ActiverTimerAnim = false;
            return;
        }
        CalculeAnimationTemps();
        return;
    }
    if (ParamAnimCourant < 0 || ParamAnimCourant >= NbreParamAnim())
        return;
    QSlider* curseur = ParamAnim(ParamAnimCourant).sliderA;
    if (curseur == nullptr)
        return;
    if (avance ? curseur->value() < curseur->maximum() : curseur->value() >= 1) {
        // Moving the slider is enough: its valueChanged signal leads to AnimSliderChange, which
        // calculates and draws the frame.
        curseur->setValue(curseur->value() + (avance ? 1 : -1));
    } else if (ui->BoucleCB->isChecked()) {
        ClearGrapheAnim = true;
        curseur->setValue(avance ? 0 : curseur->maximum());
    } else {
        ActiverTimerAnim = false;
    }
}

void TFgrapheVariab::DebutBtnClick()
{
    // Stopping comes first, so that a pending tick does not move the animation away from the
    // start. In parameter mode a slider already at 0 emits nothing, and no new frame is drawn.
    StopBtnClick();
    ClearGrapheAnim = true;
    if (ui->AnimationTemps->isChecked()) {
        tempsCourant = debutTemps;
        CalculeAnimationTemps();
    } else if (ParamAnimCourant >= 0 && ParamAnimCourant < NbreParamAnim()) {
        if (QSlider* curseur = ParamAnim(ParamAnimCourant).sliderA)
            curseur->setValue(0);
    }
}

void TFgrapheVariab::FinBtnClick()
{
    StopBtnClick();
    ClearGrapheAnim = true;
    if (ui->AnimationTemps->isChecked()) {
        tempsCourant = finTemps;
        CalculeAnimationTemps();
    } else if (ParamAnimCourant >= 0 && ParamAnimCourant < NbreParamAnim()) {
        if (QSlider* curseur = ParamAnim(ParamAnimCourant).sliderA)
            curseur->setValue(curseur->maximum());
    }
}

void TFgrapheVariab::AvanceBtnClick()
{
    // Stepping by hand ends automatic play first, so exactly one step is made.
    StopBtnClick();
    AvanceAnimation();
}

void TFgrapheVariab::RetourBtnClick()
{
    StopBtnClick();
    RetourAnimation();
}

void TFgrapheVariab::StopBtnClick()
{
    TimerAnim->stop();
    // Lowered as well as stopping the timer, so that a stop asked for during a step is not undone
    // by the restart at the end of TimerAnimTimer.
    ActiverTimerAnim = false;
}

void TFgrapheVariab::AvanceRapideBtnClick()
{
    // Goes back to the first frame, then plays forward; RetourRapideBtnClick is its mirror from
    // the last frame.
    DebutBtnClick();
    WMTavAnimation(0);
}

void TFgrapheVariab::RetourRapideBtnClick()
{
    FinBtnClick();
    WMTavAnimation(1);
}

void TFgrapheVariab::WMTavAnimation(int sens)
{
    // 0 means forward and any other value backward. PrepareTraceAnimationTemps also reads this
    // direction to decide on which side of the current row the trace lies. The first step comes
    // after one interval, not at once.
    Avance = sens == 0;
    TimerAnim->setInterval(IntervalleAnimation());
    TimerAnim->start();
}

void TFgrapheVariab::VideoTrackBarChange()
{
    const Tpage* page = PageDe(pageCourante);
    if (page == nullptr)
        return;
    // Position 1 is row 0. A position past the column gives NaN.
    tempsCourant = Lu(page->ValeurVar[0], ui->VideoTrackBar->value() - 1);
    CalculeAnimationTemps();
    if (tabGrandeurs[0] != nullptr)
        ui->VideoTrackBar->setToolTip(tabGrandeurs[0]->formatNomEtUnite(tempsCourant, false));
}

void TFgrapheVariab::TimerModeleTimer()
{
    const QPoint position = QCursor::pos();
    const QPoint d = position - oldCursorPos;
    // The two distances are added: a move of 1 and 1 is ignored, one of 2 and 1 counts. While the
    // mouse drags a model on graph 1, its parameters are thus applied at most once per tick, every
    // 100 ms, and not at each mouse event.
    if (std::abs(d.x()) + std::abs(d.y()) > 2 && indexGrCourant == 1 && mouseMoving)
        AppliqueModeleGr(1);
    // The timer repeats and stops itself here once the model cursor has been left.
    if (Curseur != curModeleGr)
        TimerModele->stop();
    oldCursorPos = position;
}
