// The parameter graph window: creation and destruction, its reaction to the notifications, the
// ordinate buttons, the commands of its tool bar and its registration with the main frame.
#include "analysis/graphpar.h"

#include "ui_graphpar.h"

#include "fit/modelegr_graphe.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/transfertgraphe.h"
#include "graphwin/coordonneesphys.h"
#include "graphwin/gripsplitter.h"
#include "graphwin/zoommanuel.h"
#include "model/compile_document.h"
#include "model/compile_modele.h"
#include "model/compile_page.h"
#include "platform/couleurs.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/mosaique.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <bit>
#include <limits>

TfgrapheParam* fgrapheParam = nullptr;

namespace {

// The system colour of hot-tracked items, which marks the model splitter in both graph windows.
constexpr TColor clHotLight = static_cast<TColor>(0xFF00001A);

} // namespace

TfgrapheParam::TfgrapheParam(QWidget* parent) : QWidget(parent), ui(new Ui::TfgrapheParam)
{
    majFichierEnCours = true;
    modeleEnCours = true;
    ui->setupUi(this);
    // Below its toolbar, the fit panel scrolls where the window leaves it too little room.
    PanneauDefilant(ui->PanelModele, 1);
    fgrapheParam = this;
    setProperty("aide", 26);
    configCharge = false;
    verifGraphe = true;

    GrapheP = std::make_unique<TgrapheTav>();
    GrapheP->grapheParam = true;
    GrapheP->paintBox = ui->PaintBox;
    GrapheP->labelYcurseur = ui->LabelY;
    GrapheP->modif = {gmXY};
    vueModeleGr = std::make_unique<TgrapheModeleGrTav>(*GrapheP);
    Curseur = curSelect;
    ParamCourant = 1;
    ParamMaxAffiche = 8;

    ui->SplitterModele->setAssociate(ui->PanelModele);
    ui->SplitterModele->setColor(plateforme::VersQColor(clHotLight));
    ui->PanelModele->setFixedWidth(460);
    ui->SplitterModele->setSnapped(true);
    ui->SplitterModele->OnResize = [this](QObject*) {
        // A click on the grip folds or opens the panel right after this call.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (PanelModeleOuvert() != panelOuvert)
                    AffichePanelModele(PanelModeleOuvert());
            },
            Qt::QueuedConnection);
    };

    for (int i = 0; i < nbreBoutonsGrandeurs; ++i) {
        auto* bouton = findChild<QToolButton*>(QStringLiteral("ToolButton%1").arg(i + 1));
        boutonsGrandeurs[static_cast<std::size_t>(i)] = bouton;
        connect(bouton, &QToolButton::clicked, this, [this, bouton] { ToolButton1Click(bouton); });
    }
    ui->PaintBox->setAttribute(Qt::WA_OpaquePaintEvent);
    ui->PaintBox->installEventFilter(this);
    ui->MemoModele->installEventFilter(this);
    ui->LabelX->installEventFilter(this);
    ui->LabelY->installEventFilter(this);

    connect(ui->AjusteBtn, &QPushButton::clicked, this, &TfgrapheParam::AjusteBtnClick);
    connect(ui->TraceAutoCB, &QCheckBox::toggled, this, [this](bool coche) {
        GrapheP->OptionModele.fixe(OmManuel, !coche);
        if (coche)
            PosteCalcul(codeEvalueModeles);
    });
    connect(ui->ModeLinBtn, &QAction::triggered, this, &TfgrapheParam::ModeLinBtnClick);
    connect(ui->TitreModeleBtn, &QAction::triggered, this, &TfgrapheParam::TitreModeleBtnClick);
    connect(ui->CordonneesBtn, &QAction::triggered, this, [this] { CordonneesClick(); });
    connect(ui->ZoomAvantBtn, &QAction::triggered, this, [this] { AffecteCurseur(curZoomAv); });
    connect(ui->ZoomArriereBtn, &QAction::triggered, this, [this] {
        GrapheP->AffecteZoomArriere();
        GrapheP->modif.fixe(gmEchelle, true);
        ui->PaintBox->repaint();
    });
    connect(ui->ZoomAutoBtn, &QAction::triggered, this, [this] {
        GrapheP->modif.fixe(gmEchelle, true);
        GrapheP->monde[mondeX].defini = false;
        GrapheP->useDefaut = false;
        Redessine();
    });
    connect(ui->ZoomManuelBtn, &QAction::triggered, this, [this] { ZoomManuelClick(); });
    connect(ui->CopierBtn, &QAction::triggered, this, [this] { CopierItemClick(); });
    connect(ui->ImprimeBtn, &QAction::triggered, this, &TfgrapheParam::ImprimeGrItemClick);
    connect(ui->IdentPagesBtn, &QAction::triggered, this, [this] {
        if (GrapheP->grapheOK)
            Redessine();
    });
    connect(ui->TempsTB, &QSlider::valueChanged, this, [this] {
        if (!ui->ZoomManuelBtn->isChecked()) {
            GrapheP->monde[mondeX].defini = false;
            GrapheP->useDefaut = false;
            GrapheP->useDefautX = false;
            GrapheP->useZoom = false;
        }
        Redessine();
    });
    connect(ui->MemoModele, &QTextEdit::textChanged, this, &TfgrapheParam::MemoModeleChange);
    connect(ui->MemoModele, &QTextEdit::selectionChanged, this, &TfgrapheParam::MemoModeleChange);
    connect(ui->MajBtn, &QToolButton::clicked, this, [this] { PosteCalcul(codeMajModeles); });
    const std::pair<QString, Tcurseur> outils[] = {{QStringLiteral("Standard"), curSelect},
                                                   {QStringLiteral("&Text"), curTexte},
                                                   {QStringLiteral("&Line"), curLigne},
                                                   {QStringLiteral("&Eraser(s) (Ctrl)"), curEfface},
                                                   {QStringLiteral("&Crosshairs"), curReticule}};
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("CurseurMenu"));
    for (const auto& [texte, outil] : outils)
        menu->addAction(texte, this, [this, c = outil] {
            AffecteCurseur(c);
            // The crosshair starts where the mouse is.
            const QPoint p = ui->PaintBox->mapFromGlobal(QCursor::pos());
            if (c == curReticule && ui->PaintBox->rect().contains(p))
                MontreReticule(p.x(), p.y());
        });
    ui->CurseurBtn->setMenu(menu);
    connect(ui->CurseurBtn, &QAction::triggered, this, [this, menu] {
        menu->popup(ui->ToolBarGr->mapToGlobal(
            ui->ToolBarGr->widgetForAction(ui->CurseurBtn)->geometry().bottomLeft()));
    });
    // A click on the graph gives it the keyboard; the keys it does not take reach the window.
    ui->PaintBox->setFocusPolicy(Qt::ClickFocus);
    setFocusPolicy(Qt::StrongFocus);
    CreeMenus();
    LibereDerivees();
    modeleEnCours = false;
    AppliquePolices();
    MajBoutonsGrandeurs();
    ConnectePanneauxParam();
}

TfgrapheParam::~TfgrapheParam()
{
    LibereDerivees();
    for (int k = 1; k <= NbreMaxModeles; ++k)
        if (modelesGraphiquesGlb[k].Graphe == vueModeleGr.get())
            modelesGraphiquesGlb[k].Graphe = nullptr;
    vueModeleGr.reset();
    GrapheP.reset();
    if (fgrapheParam == this)
        fgrapheParam = nullptr;
    delete ui;
}

void TfgrapheParam::QuitteGlobales()
{
    if (fgrapheParam == this)
        fgrapheParam = nullptr;
}

void TfgrapheParam::closeEvent(QCloseEvent* evenement)
{
    // Closing frees the window, and with it its subwindow in the frame.
    setAttribute(Qt::WA_DeleteOnClose);
    if (auto* cadre = qobject_cast<QMdiSubWindow*>(parentWidget()))
        cadre->setAttribute(Qt::WA_DeleteOnClose);
    // Freed later from the event loop: neither the frame, the bus nor a global finds it meanwhile.
    QuitteCadre(this);
    evenement->accept();
}

void TfgrapheParam::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    FormResize();
}

QSize TfgrapheParam::TailleMinimale() const
{
    int largeur = ui->SplitterModele->Size() + tailleTraceMinimale.width();
    if (PanelModeleOuvert())
        largeur += largeurPanneauCede;
    return {largeur, ui->PanelCourbe->minimumSizeHint().height() + tailleTraceMinimale.height()};
}

void TfgrapheParam::FormResize()
{
    ui->SplitterModele->setPlace(
        std::max(width() - ui->SplitterModele->Size() - tailleTraceMinimale.width(), 0), largeurPanneauCede);
    const int h = height() - ui->ToolBarModele->sizeHint().height();
    const int lignes = ui->MemoModele->document()->blockCount();
    const int L = lignes > 2 ? lignes : 3;
    const int hauteurFonte = std::abs(ui->MemoModele->fontMetrics().height());
    const int memo = (hauteurFonte + 4) * (L + 2);
    const int p = NbreParametres[ParamGlb];
    const int hauteurPanneau = ui->PanelParam1->sizeHint().height();
    const int ajuste = std::max(p, 3) * (hauteurPanneau + 2) + ui->PanelAjusteBtn->sizeHint().height() + 8;
    const ThauteursModele hauteurs =
        HauteursPanneauModele(h, memo, ajuste, 76, ui->MemoModele->minimumSizeHint().height(),
                              ui->PanelAjuste->minimumSizeHint().height());
    ui->MemoModele->setFixedHeight(hauteurs.texte);
    ui->PanelAjuste->setFixedHeight(hauteurs.ajuste);
}

// ---- Notifications

void TfgrapheParam::Reconstruit(bool garderModele)
{
    MajBoutonsGrandeurs();
    if (garderModele) {
        GrapheP->modif.fixe(gmXY, true);
        GrapheP->modif.fixe(gmModele, true);
    } else {
        // The fit a save would have written goes with what it stood on: a save no longer keeps it,
        // whichever road got here (the expressions compiled again, a page added, a value typed).
        if (!majFichierEnCours && AjustementGlbEcrit())
            modifDonnees = true;
        GrapheP->modif = {gmEchelle, gmXY};
        etatModele.vide();
        ModeleCalcule = false;
        // The fit read stood on what has just changed; at the end of a load it is what was read.
        if (!majFichierEnCours)
            ajustementGlbLu.reset();
        if (Curseur == curModeleGr)
            AffecteCurseur(curSelect);
        GrapheP->useDefaut = false;
        GrapheP->useDefautX = false;
        GrapheP->useZoom = false;
    }
    // The models of a document just read are set up after the rebuild, which would drop them.
    if (majFichierEnCours)
        FinChargement();
    configCharge = true;
    Redessine();
}

TfgrapheParam::TresultatsPages TfgrapheParam::ResultatsPages(const QStringList* constantesRetenues)
{
    TresultatsPages r;
    std::vector<TcodeGrandeur> constantes;
    for (int i = 0; i < NbreConst; ++i) {
        const TcodeGrandeur c = indexConst[static_cast<std::size_t>(i)];
        const Tgrandeur* g = tabGrandeurs[c];
        if (g != nullptr && (constantesRetenues == nullptr || constantesRetenues->contains(g->nom)))
            constantes.push_back(c);
    }
    const int np = std::clamp(NbreParametres[ParamNormal], 0, NbreMaxParam);
    for (int k = 1; k <= np; ++k)
        if (const Tgrandeur* g = tabParametres[ParamNormal][k])
            r.noms << g->nom;
    // A constant renamed leaves its values but not the model text that names it.
    for (const TcodeGrandeur c : constantes)
        r.noms << tabGrandeurs[c]->nom;
    const auto ajoute = [&r](double x) { r.valeurs.push_back(std::bit_cast<std::uint64_t>(x)); };
    for (int p = 1; p <= NbrePages; ++p) {
        const Tpage* page = tabPages[p].get();
        if (page == nullptr)
            continue;
        ++r.pages;
        ajoute(page->Active ? 1 : 0);
        for (int k = 1; k <= np; ++k) {
            ajoute(page->ValeurParam[ParamNormal][k]);
            ajoute(page->incertParam[k]);
            ajoute(page->incert95Param[k]);
        }
        for (const TcodeGrandeur c : constantes) {
            ajoute(page->ValeurConst[c]);
            ajoute(page->IncertConst[c]);
        }
    }
    return r;
}

QString TfgrapheParam::CauseChangementPages() const
{
    const TresultatsPages maintenant = ResultatsPages();
    if (maintenant.pages != resultatsPagesEvalues.pages)
        return QStringLiteral("The pages have changed");
    if (maintenant.noms == resultatsPagesEvalues.noms && maintenant.valeurs != resultatsPagesEvalues.valeurs)
        return QStringLiteral("The values of the pages have changed");
    return QStringLiteral("The quantities have changed");
}

void TfgrapheParam::WMTavMaj(TWMTavMessage& message)
{
    switch (message.code()) {
    case MajAjustement:
        LacheAjustement(QStringLiteral("The fits of the pages have changed"));
        break;
    case MajSupprPoint:
    case MajLigne:
    case MajTri:
        LacheAjustement(QStringLiteral("The rows of the pages have changed"));
        break;
    case MajUnite:
        // A quantity's unit changed: the parameters' units follow it.
        ReprendUnites();
        break;
    case MajGrandeur:
        LacheAjustement(CauseChangementPages());
        break;
    case MajValeur:
    case MajConstante:
        LacheAjustement(QStringLiteral("The values of the pages have changed"));
        break;
    case MajAjoutPage:
    case MajSupprPage:
    case MajPagesActives:
        LacheAjustement(QStringLiteral("The pages have changed"));
        break;
    case MajParamGlb:
        if (ModeleCalcule)
            resultatsPagesEvalues = ResultatsPages();
        Reconstruit(true);
        MajPanneauxParam();
        AfficheResultat();
        break;
    case MajFinFichier:
        if (majFichierEnCours)
            FinChargement();
        break;
    case MajPage:
        // The parameter animation changes a constant of the current page and says so with a
        // page change: the points are read again, the models and scales stay.
        GrapheP->modif.fixe(gmXY, true);
        Redessine();
        break;
    case MajDebutFichier:
        majFichierEnCours = true;
        ajustementGlbLu.reset();
        break;
    case MajPolice:
        AppliquePolices();
        break;
    case MajPreferences:
        ui->ImprimeBtn->setVisible(true);
        ui->ModeLinBtn->setVisible(true);
        break;
    default:
        break;
    }
}

// Every change of the pages comes here: a fit of the pages kept while what it stood on is unchanged
// (a change set back, the expressions compiled again as they were); else what the graph plots is
// read again and the fit goes, and the user is told once, as no window of this graph need be open
// to see it go and a save no longer keeps it.
void TfgrapheParam::LacheAjustement(const QString& cause)
{
    // A constant made since (parameters saved as constants) is none the fit stood on.
    if (!majFichierEnCours && (ModeleCalcule || ajustementGlbLu) &&
        ResultatsPages(&resultatsPagesEvalues.noms) == resultatsPagesEvalues) {
        MajBoutonsGrandeurs();
        // The page models may have been compiled or their units worked out since: the units
        // the global models give their parameters follow them.
        ReprendUnites();
        GrapheP->modif.fixe(gmXY, true);
        Redessine();
        return;
    }
    const bool ajusteAvant = !majFichierEnCours && AjustementGlbEcrit().has_value();
    Reconstruit(false);
    if (ajusteAvant)
        AfficheMessage(cause + QStringLiteral(": the fit of the parameter graph no longer holds and must be done again."));
}

void TfgrapheParam::ReprendUnites()
{
    // Models not built yet derive their units when they are; but models dropped since they were
    // built (the fit gone with a change of the pages) left their units on the parameters, and an
    // XML save writes them: those follow the quantities as the document reopened derives them.
    if (!etatModele.contient(ModeleConstruit)) {
        UnitesSansModeles();
        return;
    }
    DefinitUnitesParam();
    // A fit read and not shown yet is shown whole when the models are evaluated.
    if (ModeleCalcule && !ajustementGlbLu)
        AfficheResultat();
}

void TfgrapheParam::UnitesSansModeles()
{
    const QStringList lignes = LignesModele();
    if (!uniteParamAuto || lignes.isEmpty())
        return;
    // Compiled for their units only: the parameters keep their names, their values and their
    // number, the models their state, and a text that does not compile leaves everything as it was.
    struct Tparametre {
        QString nom;
        double valeur;
    };
    std::vector<Tparametre> avant;
    const int n = std::clamp(NbreParametres[ParamGlb], 0, NbreMaxParam);
    for (int k = 1; k <= n; ++k)
        if (const Tgrandeur* g = tabParametres[ParamGlb][k])
            avant.push_back({g->nom, g->valeurCourante});
    const QString erreur = texteErreurCompile;
    int posErreur = 0;
    int longErreur = 0;
    bool memes = CompileTexteModele(lignes, posErreur, longErreur) && NbreModelesGlb > 0 &&
                 NbreParametres[ParamGlb] == static_cast<int>(avant.size());
    for (int k = 1; memes && k <= NbreParametres[ParamGlb]; ++k)
        memes = tabParametres[ParamGlb][k] != nullptr &&
                tabParametres[ParamGlb][k]->nom == avant[static_cast<std::size_t>(k - 1)].nom;
    if (memes)
        CalculUnitesParamGlb();
    NbreParametres[ParamGlb] = static_cast<int>(avant.size());
    for (int k = 1; k <= NbreParametres[ParamGlb]; ++k)
        if (Tgrandeur* g = tabParametres[ParamGlb][k]) {
            g->nom = avant[static_cast<std::size_t>(k - 1)].nom;
            g->valeurCourante = avant[static_cast<std::size_t>(k - 1)].valeur;
        }
    texteErreurCompile = erreur;
}

void TfgrapheParam::FinChargement()
{
    auto* cadre = qobject_cast<QMdiSubWindow*>(parentWidget());
    QWidget* fenetre = cadre ? static_cast<QWidget*>(cadre) : this;
    if (fenetre->isMinimized() && DispositionEffective() != 4)
        fenetre->showNormal();
    majFichierEnCours = false;
    MajModelePermis = true;
    etatModele.vide();
    ModeleCalcule = false;
    // The pages as read: the fit read stands on them.
    resultatsPagesEvalues = ResultatsPages();
    if (!ui->MemoModele->toPlainText().trimmed().isEmpty()) {
        // The pages stay active or not as the document was saved.
        pagesCommeLues_ = true;
        AffichePanelModele(true);
        pagesCommeLues_ = false;
    }
    configCharge = true;
    // The models as the document holds them, shown.
    etatLu_ = EtatEcrit();
    marqueParModeles_ = false;
}

QByteArray TfgrapheParam::EtatEcrit() const
{
    QByteArray etat;
    const auto nombre = [&etat](double x) {
        char ecrit[largeurReelFichier];
        FormatReelFichier(x, ecrit);
        etat.append(ecrit, largeurReelFichier);
    };
    etat.append(LignesModele().join(u'\n').toUtf8()).append('\0');
    const int g = std::clamp(NbreParametres[ParamGlb], 0, NbreMaxParam);
    for (int k = 1; k <= g; ++k) {
        const Tgrandeur* p = tabParametres[ParamGlb][k];
        etat.append(p ? p->nom.toUtf8() : QByteArray()).append('\0');
        nombre(p ? p->valeurCourante : std::numeric_limits<double>::quiet_NaN());
    }
    if (const std::optional<TajustementGlbEcrit> ajustement = AjustementGlbEcrit())
        for (int k = 1; k <= ajustement->n; ++k) {
            const auto i = static_cast<std::size_t>(k);
            nombre(ajustement->incert[i]);
            nombre(ajustement->incert95[i]);
            nombre(ajustement->arrondie[i]);
        }
    etat.append('\0');
    for (int p = 1; p <= NbrePages; ++p)
        etat.append(tabPages[p] && tabPages[p]->Active ? '1' : '0');
    etat.append(QByteArray::number(GrapheP->OptionModele.bits()));
    return etat;
}

void TfgrapheParam::MarqueSiChange()
{
    if (pageCourante <= 0 || majFichierEnCours)
        return;
    if (EtatEcrit() == etatLu_) {
        if (marqueParModeles_ && modifDonnees && modifDonnees.Revision() == revisionMarquee_)
            modifDonnees = false;
        marqueParModeles_ = false;
        return;
    }
    // The mark is this window's own while the document was unchanged before it and nothing
    // changed it since.
    if (!modifDonnees)
        marqueParModeles_ = true;
    else if (modifDonnees.Revision() != revisionMarquee_)
        marqueParModeles_ = false;
    modifDonnees = true;
    revisionMarquee_ = modifDonnees.Revision();
}

void TfgrapheParam::FormActivate()
{
    reelClick = false;
    ui->ModeLinBtn->setVisible(true);
    ui->ImprimeBtn->setVisible(true);
    if (FTavinexoMain)
        if (auto* bouton = FTavinexoMain->findChild<QAction*>(QStringLiteral("GrapheConstBtn")))
            bouton->setChecked(true);
    if (pageCourante >= 1 && pageCourante <= NbrePages) {
        const int lignes = tabPages[pageCourante]->nmes();
        ui->TempsTB->setMaximum(std::max(lignes, 0));
        ui->TempsTB->setPageStep(std::max(lignes / 16, 1));
    }
    if (const QScreen* ecran = screen())
        ui->SplitterModele->setSize(std::max(1, static_cast<int>(ecran->logicalDotsPerInch()) / 6));
    MajBoutonsGrandeurs();
}

void TfgrapheParam::setPointCourant(int i)
{
    EnvoieMessageMaj(MajAvantPage, pageCourante);
    pageCourante = i + 1;
    EnvoieMessageMaj(MajPage);
}

void MajPageGrapheParam()
{
    if (fgrapheParam)
        EnvoieMajDirect(fgrapheParam, MajPage);
}

// ---- Ordinate buttons

void TfgrapheParam::MajBoutonsGrandeurs()
{
    const int c = NbreConst;
    const int p = NbreParametres[ParamNormal];
    for (int i = 0; i < nbreBoutonsGrandeurs; ++i) {
        QToolButton* bouton = boutonsGrandeurs[static_cast<std::size_t>(i)];
        int code = grandeurInconnue;
        if (i < c)
            code = indexConst[static_cast<std::size_t>(i)];
        else if (i < c + p)
            code = CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(i - c + 1));
        const Tgrandeur* g = code != grandeurInconnue ? tabGrandeurs[code] : nullptr;
        bouton->setVisible(g != nullptr);
        if (!g)
            continue;
        bouton->setText(g->nom);
        bouton->setProperty("Tag", code);
        bouton->setToolTip(QStringLiteral("Click: ") + g->nom + QStringLiteral(" as y-coordinate"));
    }
}

void TfgrapheParam::ToolButton1Click(QToolButton* bouton)
{
    const int code = bouton->property("Tag").toInt();
    const Tgrandeur* g = tabGrandeurs[code];
    if (!g)
        return;
    TgrapheTav& G = *GrapheP;
    bool retire = false;
    for (int k = 1; k <= maxOrdonnee; ++k) {
        if (G.coordonnee[k].codeY == code && !G.coordonnee[k].nomY.isEmpty()) {
            G.coordonnee[k].nomX.clear();
            G.coordonnee[k].nomY.clear();
            retire = true;
        }
    }
    if (!retire) {
        int n = G.NbreOrdonnee + 1;
        if (n > maxOrdonnee)
            n = 1;
        G.NbreOrdonnee = n;
        TCoordonnee& o = G.coordonnee[n];
        o.codeY = code;
        o.nomY = g->nom;
        o.iMondeC = mondeY;
        if (n > 1) {
            o.Trace = G.coordonnee[1].Trace;
            o.Ligne = G.coordonnee[1].Ligne;
            o.couleur = couleurOrdonnee[static_cast<std::size_t>(n)];
            o.nomX = G.coordonnee[1].nomX;
        } else if (o.nomX.isEmpty()) {
            o.nomX = G.coordonnee[2].nomX;
        }
    }
    G.modif.fixe(gmXY, true);
    Redessine();
}

// ---- Commands

void TfgrapheParam::Redessine()
{
    ui->PaintBox->update();
}

void TfgrapheParam::CordonneesClick()
{
    TgrapheTav& G = *GrapheP;
    if (!G.grapheOK)
        return;
    TFcoordonneesPhys& dialogue = FcoordonneesPhysCree(this);
    dialogue.Agraphe = &G;
    dialogue.ListeConst = true;
    dialogue.modeleEnCours = false;
    dialogue.modelePermis = NbreModelesGlb > 0;
    dialogue.configParPage = false;
    dialogue.Transfert->AssignEntree(G);
    if (dialogue.exec() != QDialog::Accepted)
        return;
    dialogue.Transfert->AssignSortie(G);
    G.useDefaut = false;
    G.Equivalences[0].Clear();
    G.modif.fixe(gmXY, true);
    Redessine();
}

void TfgrapheParam::ZoomManuelClick()
{
    TgrapheTav& G = *GrapheP;
    if (!G.grapheOK) {
        ui->ZoomManuelBtn->setChecked(G.useDefaut);
        return;
    }
    if (ZoomManuelGraphe(G, ui->ZoomManuelBtn, this))
        Redessine();
}

void TfgrapheParam::CopierItemClick()
{
    GrapheP->VersPressePapier(formatCopieGraphe);
}

void TfgrapheParam::ImprimerGraphe(int& bas)
{
    GrapheP->VersImprimante(0.32, bas);
}

void TfgrapheParam::PrepareRapport()
{
    TgrapheTav& G = *GrapheP;
    if (pageCourante < 1 || pageCourante > NbrePages || !configCharge || majFichierEnCours)
        return;
    // A window that has not been painted since the document was read has no curves yet.
    if (G.modif.contient(gmXY) || G.modif.contient(gmModele))
        ConstruitGraphe();
    if (G.courbes.Count() == 0)
        return;
    EchelleHorsEcran(G, ui->PaintBox->size(), palette().color(QPalette::Window),
                     [this](QImage& image) { Dessine(image); });
}

void TfgrapheParam::VersLatex(const QString& NomFichier)
{
    GrapheP->VersLatex(NomFichier, u'P');
}

// ---- Registration

void EnregistreFenetreGrapheParam()
{
    EnregistreBlocsGrapheParam();
    EnregistreFabriqueFenetre(TfenetreCadre::grapheParam, [](TFTavinexoMain& cadre) -> QWidget* {
        auto* fenetre = new TfgrapheParam;
        QObject::connect(cadre.ZoneClient(), &QMdiArea::subWindowActivated, fenetre,
                         [fenetre](QMdiSubWindow* activee) {
                             if (activee && activee->widget() == fenetre)
                                 fenetre->FormActivate();
                         });
        // Made by the user's command, the window shows the open document at once; made by a
        // document reader, it waits for the end of the load.
        if (!lectureEnCours)
            fenetre->FinChargement();
        return fenetre;
    });
}
