#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "fit/modelegr.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graph/transfertgraphe.h"
#include "graphwin/coordonneesphys.h"
#include "graphwin/graphvar_config.h"
#include "graphwin/graphvar_courbes.h"
#include "graphwin/gripsplitter.h"
#include "graphwin/zoommanuel.h"
#include "io/tw3_empreinte.h"
#include "model/compile_document.h"
#include "model/compile_modele.h"
#include "model/notification.h"
#include "platform/controles.h"
#include "platform/couleurs.h"
#include "reglages/tavmain_etat.h"
#include "shell/coordonnees_regles.h"
#include "shell/mosaique.h"
#include "shell/tavmain.h"
#include "shell/valeurs.h"
#include "util/tavutil_animation.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

TFgrapheVariab* FgrapheVariab = nullptr;

namespace {

constexpr const char* proprieteTag = "Tag";
// The desktop's colour of hot-tracked items.
constexpr TColor clHotLight = static_cast<TColor>(0xFF00001A);

int Tag(const QObject* objet)
{
    return objet != nullptr ? objet->property(proprieteTag).toInt() : 0;
}

// A line of text without its blanks and control characters.
QString LigneModeleSansBlancs(const QString& ligne)
{
    QString compacte;
    compacte.reserve(ligne.size());
    for (const QChar c : ligne)
        if (c.unicode() > 32)
            compacte += c;
    return compacte;
}

} // namespace

TFgrapheVariab::TFgrapheVariab(QWidget* parent) : QWidget(parent), ui(new Ui::TFgrapheVariab)
{
    ui->setupUi(this);
    SplitterModele()->setAssociate(ui->PanelModele);
    // Below its toolbar, the fit panel scrolls where the window leaves it too little room.
    PanneauDefilant(ui->PanelModele, 1);
    SplitterModele()->setColor(plateforme::VersQColor(clHotLight));
    SplitterModele()->OnResize = [this](QObject*) {
        FormResize();
        // A click on the grip folds or opens the panel right after this call.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (ui->ModeleItem->isChecked() != PanelModeleOuvert())
                    MajPanelModele();
            },
            Qt::QueuedConnection);
    };
    ui->PanelPrinc->installEventFilter(this);
    CreeMenus();
    FormCreate();
    CreePanelModele();
    CreeCommandesAjustement();
    CreePanelsParametres();
    // Alt+C reaches the axes dialog wherever the focus is in the window.
    ui->CoordonneesBtn->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
    ui->CoordonneesBtn->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ui->CoordonneesBtn);
    connect(ui->CoordonneesBtn, &QAction::triggered, this, [this] { CoordonneesItemClick(); });
    // Alt+I prints the graph the same way.
    ui->Imprimergraphe1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_I));
    ui->Imprimergraphe1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ui->Imprimergraphe1);
    crochets.coordonnees = [this] { CoordonneesItemClick(); };
    CreeDialoguesMarqueurs();
    CreeMenusLocaux();
    CreeAnimation();
    ui->RandomBtn->setVisible(AvecBruit);
    connect(ui->ZoomManuelBtn, &QAction::triggered, this, [this] { ZoomManuelItemClick(); });
    connect(ui->ZoomAutoBtn, &QAction::triggered, this, [this] { ZoomAutoItemClick(); });
    connect(ui->ZoomArBtn, &QAction::triggered, this, [this] { ZoomArriereItemClick(); });
    EnregistreBlocGrapheVar(this);
}

// ---- Scale commands

void TFgrapheVariab::ZoomAutoItemClick()
{
    CurMovePermis = false;
    TgrapheTav& G = *GrapheCourant;
    if (!G.grapheOK)
        return;
    // A scale of its own was saved; the automatic one is not.
    if (G.useDefaut || G.useDefautX || G.useZoom)
        MarqueEchelleSauvee(G);
    G.modif.fixe(gmEchelle, true);
    G.monde[mondeX].defini = false;
    G.useDefaut = false;
    G.useDefautX = false;
    G.useZoom = false;
    G.AutoTick = true;
    RepaintGraphe(indexGrCourant);
}

void TFgrapheVariab::ZoomArriereItemClick()
{
    TgrapheTav& G = *GrapheCourant;
    if (!G.grapheOK)
        return;
    G.AffecteZoomArriere();
    MarqueEchelleSauvee(G);
    G.modif.fixe(gmEchelle, true);
    RepaintGraphe(indexGrCourant);
}

void TFgrapheVariab::MarqueEchelleSauvee(const TgrapheTav& G) const
{
    if (&G == Graphes[1].get() && pageCourante > 0)
        modifDonnees = true;
}

void TFgrapheVariab::ZoomManuelItemClick()
{
    TgrapheTav& G = *GrapheCourant;
    if (!G.grapheOK)
        return;
    if (!ZoomManuelGraphe(G, ui->ZoomManuelBtn, this))
        return;
    // The scale locked, or unlocked by the dialog's own button, is kept by a save.
    MarqueEchelleSauvee(G);
    RepaintGraphe(indexGrCourant);
}

void TFgrapheVariab::CoordonneesItemClick()
{
    GrapheCourant = Graphes[static_cast<std::size_t>(indexGrCourant)].get();
    TgrapheTav& G = *GrapheCourant;
    if (!G.grapheOK)
        return;
    TFcoordonneesPhys& dialogue = FcoordonneesPhysCree(this);
    dialogue.Agraphe = &G;
    dialogue.ListeConst = false;
    dialogue.configParPage = configParPage;
    const QString ancienX = G.coordonnee[1].nomX;
    const QString ancienY = G.coordonnee[1].nomY;
    const bool modele = PanelModeleOuvert() && NbreModeles > 0;
    dialogue.modeleEnCours = modele;
    dialogue.modelePermis = NbreModeles > 0;
    dialogue.Transfert->AssignEntree(G);
    std::array<TsetTrace, maxOrdonnee + 1> traces{};
    std::array<Tligne, maxOrdonnee + 1> lignes{};
    for (int i = 1; i <= maxOrdonnee; ++i) {
        traces[static_cast<std::size_t>(i)] = G.coordonnee[i].Trace;
        lignes[static_cast<std::size_t>(i)] = G.coordonnee[i].Ligne;
    }
    // What the dialog changes is kept by a save: a change of it is asked about before the
    // document goes.
    const std::optional<TempreinteDocument> avant = EmpreinteDocument();
    if (dialogue.exec() != QDialog::Accepted)
        return;

    if (Curseur != curSelect)
        AffecteCurseur(curSelect);
    verifOrthonorme = true;
    dialogue.Transfert->AssignSortie(G);
    // A curve without a plot mode of its own is drawn in the default one, which the dialog shows
    // ticked: left as shown, it keeps none, as its document holds it.
    const Tpage* page = PageDe(pageCourante);
    for (int i = 1; i <= maxOrdonnee; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!traces[k].vide())
            continue;
        TdonneesTransfert defaut;
        defaut.Trace[i] = {};
        defaut.Ligne[i] = lignes[k];
        TraceDefautCourbe(defaut, i, page != nullptr ? page->nmes() : 0);
        TCoordonnee& c = G.coordonnee[i];
        if (c.Trace == defaut.Trace[i] && c.Ligne == defaut.Ligne[i]) {
            c.Trace = {};
            c.Ligne = lignes[k];
        }
    }
    configParPage = dialogue.configParPage;
    if (EmpreinteDocument() != avant)
        modifDonnees = true;
    G.modif.fixe(gmXY, true);
    // Other quantities on the first curve: the annotations of the old ones go, unless the scale
    // is locked.
    if ((G.coordonnee[1].nomX != ancienX || G.coordonnee[1].nomY != ancienY) && !G.useDefaut)
        G.Dessins.Clear();
    RepaintGraphe(indexGrCourant);
    if (indexGrCourant != 1) {
        Graphes[1]->PasPoint = G.PasPoint;
        optionGrapheDefaut = G.OptionGraphe;
    }
    if (ui->PanelAnimation->isVisibleTo(this))
        ZoomAutoItemClick();
    if (modele && !dialogue.modeleEnCours) {
        NbreModeles = 0;
        etatModele.vide();
        AffichePanelModele(false);
    }
}

TFgrapheVariab::~TFgrapheVariab()
{
    // The graphs draw on the paint boxes: they go first.
    for (auto& graphe : Graphes)
        graphe.reset();
    // The animation parameters outlive the window: they lose its controls.
    for (TparamAnimation& parametre : tabParamAnimation) {
        parametre.groupBoxA = parametre.groupBoxF = nullptr;
        parametre.sliderA = parametre.sliderF = nullptr;
    }
    RetireBlocGrapheVar(this);
    if (FgrapheVariab == this)
        FgrapheVariab = nullptr;
    if (FenetreGrapheVariab() == this)
        FixeFenetreGrapheVariab(nullptr);
    delete ui;
}

TGripSplitter* TFgrapheVariab::SplitterModele() const
{
    return ui->SplitterModele;
}

QWidget* TFgrapheVariab::PaintBox(int index) const
{
    switch (index) {
    case 1:
        return ui->PaintBox1;
    case 2:
        return ui->PaintBox2;
    case 3:
        return ui->PaintBox3;
    default:
        return nullptr;
    }
}

bool TFgrapheVariab::PanelModeleOuvert() const
{
    return !SplitterModele()->Snapped();
}

void TFgrapheVariab::CreeMenus()
{
    const auto menu = [this](const char* nom, std::initializer_list<QAction*> items) {
        auto* m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(nom));
        for (QAction* item : items)
            m->addAction(item);
        return m;
    };
    NgraphesMenu = menu("NgraphesMenu", {ui->UngrapheItem, ui->DeuxGraphesVert, ui->DeuxGraphesHoriz,
                                         ui->ResidusItemBis, ui->IdentifierPagesItemN});
    PopupMenuModele = menu("PopupMenuModele", {ui->ResidusItem, ui->ImprimeModeleItem, ui->ModelePagesIndependantesMenu,
                                               ui->intersectionTer});
    AnimationMenu = menu("AnimationMenu", {ui->AnimationNone, ui->AnimationTemps, ui->AnimationParam});
    MenuAxes = menu("MenuAxes", {ui->ModeleItem, ui->AffIncert, ui->ProprieteCourbe});
    CurseurMenu = menu("CurseurMenu", {});
    BornesMenu = menu("BornesMenu", {});
    MenuDessin = menu("MenuDessin", {});
    MenuIndicateur = menu("MenuIndicateur", {});
    VecteursMenu = menu("VecteursMenu", {});
    MenuReticule = menu("MenuReticule", {ui->ProprieteCourbeBis});
    for (QAction* item : {ui->ProprieteCourbe, ui->ProprieteCourbeBis})
        connect(item, &QAction::triggered, this, &TFgrapheVariab::ProprieteCourbeClick);
    CopyMenu = menu("CopyMenu", {});
    ModeleMenu = menu("ModeleMenu", {});
    CreeMenuOutils();

    auto* nombre = new QActionGroup(this);
    for (QAction* item : {ui->UngrapheItem, ui->DeuxGraphesVert, ui->DeuxGraphesHoriz})
        nombre->addAction(item);
    ui->UngrapheItem->setChecked(true);
    auto* animation = new QActionGroup(this);
    for (QAction* item : {ui->AnimationNone, ui->AnimationTemps, ui->AnimationParam})
        animation->addAction(item);
    ui->AnimationNone->setChecked(true);
    // Showing or hiding a graph lays the window out again at its next paint.
    for (QAction* item : {ui->UngrapheItem, ui->DeuxGraphesVert, ui->DeuxGraphesHoriz, ui->ResidusItem})
        connect(item, &QAction::toggled, this, [this] { update(); });
    // The graphs button of the tool bar opens the graphs menu.
    ui->NgraphesBtn->setMenu(NgraphesMenu);
    if (auto* bouton = qobject_cast<QToolButton*>(ui->ToolBarGraphe->widgetForAction(ui->NgraphesBtn)))
        bouton->setPopupMode(QToolButton::InstantPopup);
    for (QAction* item : {ui->UngrapheItem, ui->DeuxGraphesVert, ui->DeuxGraphesHoriz})
        connect(item, &QAction::triggered, this, &TFgrapheVariab::DeuxGraphesVertClick);
    for (QAction* item : {ui->ResidusItem, ui->ResidusItemBis})
        connect(item, &QAction::triggered, this, &TFgrapheVariab::ResidusItemClick);
    connect(ui->ResidusNormalisesCB, &QCheckBox::clicked, this, &TFgrapheVariab::ResidusNormalisesCBClick);
    // The abscissa chooser stands over the graph: painting its own background, it does not make
    // the graph under it paint again whenever its list changes.
    ui->AbscisseCB->setAutoFillBackground(true);

    const auto minuterie = [this](const char* nom) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(nom));
        return t;
    };
    TimerAnim = minuterie("TimerAnim");
    RepeatTimer = minuterie("RepeatTimer");
    TimerModele = minuterie("TimerModele");
}

void TFgrapheVariab::FormCreate()
{
    majFichierEnCours = true;
    ui->PanelAjuste->setEnabled(true);

    auto* grille = new QTableWidget(0, 2, this);
    grille->setObjectName(QStringLiteral("CurseurGrid"));
    grille->setColumnWidth(0, 6 * largeurCaractereGrille);
    grille->setColumnWidth(1, 12 * largeurCaractereGrille);
    grille->resize(19 * largeurCaractereGrille, grille->height());
    grille->horizontalHeader()->hide();
    grille->verticalHeader()->hide();
    grille->hide();

    InitiationAfaire = true;
    QWidget* const panneaux[] = {nullptr, ui->PanelPrinc, ui->PanelBis, ui->PanelPrinc};
    for (int i = 1; i <= 3; ++i) {
        auto graphe = std::make_unique<TgrapheTav>();
        QWidget* boite = PaintBox(i);
        boite->setProperty(proprieteTag, i);
        boite->installEventFilter(this);
        boite->setAttribute(Qt::WA_OpaquePaintEvent);
        graphe->paintBox = boite;
        graphe->panel = panneaux[i];
        graphe->labelYcurseur = ui->LabelY;
        Graphes[static_cast<std::size_t>(i)] = std::move(graphe);
    }

    indexGrCourant = 1;
    GrapheCourant = Graphes[1].get();
    GrapheResidu = Graphes[3].get();
    Curseur = curSelect;
    ui->SelectItem->setChecked(true);
    EntreeValidee = false;
    for (int k = 1; k <= 4; ++k)
        ValeurDeriveeX[k].clear();
    verifGraphe = true;

    for (QObject* enfant : ui->ParamScrollBoxContenu->children()) {
        auto* panneau = qobject_cast<QWidget*>(enfant);
        const int k = Tag(enfant);
        if (panneau == nullptr || k < 1 || k > NbreMaxParam)
            continue;
        panelParam[static_cast<std::size_t>(k)] = panneau;
        editValeur[static_cast<std::size_t>(k)] = panneau->findChild<QLineEdit*>();
    }

    AppliquePolice();
    hintMemoResultat.clear();
    LigneMemoResultat.clear();
    ui->ToolBarGraphe->setIconSize(QSize(tailleIcone, tailleIcone));

    InitManuelleAfaire = true;
    ActiverTimerAnim = false;
    for (TparamAnimation& parametre : tabParamAnimation)
        parametre = TparamAnimation();
    nbrePasAnim = 100;
    ParamAnimCourant = 0;
    ClearGrapheAnim = true;
}

void TFgrapheVariab::AppliquePolice()
{
    MajModelePermis = false;
    AppliqueTailleMemo(ui->memoModele);
    MajModelePermis = true;
    AppliqueTailleMemo(ui->memoResultat);
    const QFontMetrics mesure(font());
    const int largeur = 18 * mesure.height();
    ui->PanelModele->setFixedWidth(largeur);
    RedimensionnePanelModele();
}

// ---- Layout

int TFgrapheVariab::LargeurGraphesMinimale() const
{
    // The graphs, and the bars above them with the buttons of the quantities.
    const int graphes = (ui->PanelBis->isVisibleTo(this) ? 2 : 1) * tailleTraceMinimale.width();
    return std::max(graphes, ui->PanelCentral->minimumSizeHint().width());
}

QSize TFgrapheVariab::TailleMinimale() const
{
    const int graphesDessus = ui->PaintBox3->isVisibleTo(this) ? 2 : 1;
    int largeur = SplitterModele()->Size() + LargeurGraphesMinimale();
    if (PanelModeleOuvert())
        largeur += largeurPanneauCede;
    if (ui->PanelAnimation->isVisibleTo(this))
        largeur += ui->PanelAnimation->sizeHint().width();
    int hauteur = ui->PanelCentral->minimumSizeHint().height() + graphesDessus * tailleTraceMinimale.height();
    if (ui->VideoTrackBar->isVisibleTo(this))
        hauteur += ui->VideoTrackBar->sizeHint().height();
    return {largeur, hauteur};
}

void TFgrapheVariab::FormResize()
{
    // The fit panel gives way to the graphs: it narrows when the window leaves them less than
    // their least width, down to a floor, and widens again with the window.
    int autres = SplitterModele()->Size();
    if (ui->PanelAnimation->isVisibleTo(this))
        autres += ui->PanelAnimation->width();
    SplitterModele()->setPlace(std::max(width() - autres - LargeurGraphesMinimale(), 0), largeurPanneauCede);
    const int largeurCentrale = ui->PanelCentral->width();
    if (ui->PanelBis->isVisibleTo(this))
        ui->PanelBis->setFixedWidth(ui->ResidusItem->isChecked() ? largeurCentrale / 3 : largeurCentrale / 2);
    else
        ui->PanelBis->setFixedWidth(0);
    const int hauteurPrinc = ui->PanelPrinc->height();
    if (ui->PaintBox3->isVisibleTo(this)) {
        const bool residus = PanelModeleOuvert() && ui->ResidusItem->isChecked();
        ui->PaintBox3->resize(ui->PaintBox3->width(), residus ? hauteurPrinc / 3 : hauteurPrinc / 2);
    } else {
        ui->PaintBox3->resize(ui->PaintBox3->width(), 0);
    }
    DisposePanelPrinc();
    RedimensionnePanelModele();

    if (!ui->AnimationNone->isChecked() && !majFichierEnCours) {
        ClearGrapheAnim = true;
        for (int i = 1; i <= 3; ++i)
            RepaintGraphe(i);
    }

    // Captions beside the images while the whole bar fits.
    QAction* derniere = nullptr;
    if (ui->RandomBtn->isVisible())
        derniere = ui->RandomBtn;
    else if (ui->CopierBtn->isVisible())
        derniere = ui->CopierBtn;
    if (derniere != nullptr) {
        if (const QWidget* bouton = ui->ToolBarGraphe->widgetForAction(derniere)) {
            const bool tient = bouton->geometry().right() < largeurCentrale;
            ui->ToolBarGraphe->setToolButtonStyle(tient ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        }
    }
}

void TFgrapheVariab::FormPaint()
{
    const bool bis = ui->DeuxGraphesVert->isChecked();
    const bool trois = ui->DeuxGraphesHoriz->isChecked() || (ui->ResidusItem->isChecked() && PanelModeleOuvert());
    const bool change = ui->PanelBis->isVisibleTo(this) != bis || ui->PaintBox3->isVisibleTo(this) != trois;
    ui->PanelBis->setVisible(bis);
    ui->PaintBox2->setVisible(bis);
    ui->PaintBox3->setVisible(trois);
    // The residual graph's box goes with it; the paint of that graph shows it again in place.
    if (!trois)
        ui->ResidusNormalisesCB->hide();
    if (change)
        QMetaObject::invokeMethod(this, &TFgrapheVariab::FormResize, Qt::QueuedConnection);
}

void TFgrapheVariab::DisposePanelPrinc()
{
    const int W = ui->PanelPrinc->width();
    int bas = ui->PanelPrinc->height();
    if (ui->PaintBox3->isVisibleTo(this)) {
        const int h = ui->PaintBox3->height();
        ui->PaintBox3->setGeometry(0, bas - h, W, h);
        bas -= h;
        ui->Bevel->setGeometry(0, bas - 2, W, 2);
        ui->Bevel->show();
        bas -= 2;
    } else {
        ui->Bevel->hide();
    }
    if (ui->VideoTrackBar->isVisibleTo(this)) {
        const int h = ui->VideoTrackBar->sizeHint().height();
        ui->VideoTrackBar->setGeometry(0, bas - h, W, h);
        bas -= h;
    }
    ui->PaintBox1->setGeometry(0, 0, W, std::max(bas, 0));
}

void TFgrapheVariab::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    FormResize();
}

void TFgrapheVariab::paintEvent(QPaintEvent* evenement)
{
    QWidget::paintEvent(evenement);
    FormPaint();
}

void TFgrapheVariab::closeEvent(QCloseEvent* evenement)
{
    // The window lives as long as the program: closing it only puts it aside.
    evenement->ignore();
    MetDeCote(this);
}

bool TFgrapheVariab::eventFilter(QObject* objet, QEvent* evenement)
{
    // The keys act where the mouse was last seen over the graphs.
    if (evenement->type() == QEvent::MouseMove || evenement->type() == QEvent::MouseButtonPress)
        positionPointeur = static_cast<QMouseEvent*>(evenement)->globalPosition().toPoint();
    if (FiltreModele(objet, evenement) || FiltreParametre(objet, evenement) || SourisFiltre(objet, evenement) ||
        FiltreBoutonsGrandeurs(objet, evenement))
        return true;
    if (objet == ui->PanelPrinc && evenement->type() == QEvent::Resize) {
        FormResize();
        return false;
    }
    const int index = Tag(objet);
    if (index >= 1 && index <= 3 && objet == PaintBox(index)) {
        if (evenement->type() == QEvent::Paint) {
            PaintBoxPaint(index);
            return true;
        }
        // The controls over a graph follow its box at once: the box is drawn again only at its
        // next paint, which may come late.
        if (evenement->type() == QEvent::Resize || evenement->type() == QEvent::Move) {
            if (index == 1)
                PlaceAbscisse();
            else if (index == 3)
                PlaceResidusNormalises();
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

void TFgrapheVariab::PaintBoxClick(QWidget* Sender)
{
    if (!ui->DeuxGraphesVert->isChecked() && !ui->DeuxGraphesHoriz->isChecked())
        return;
    const int index = Tag(Sender);
    if (index < 1 || index > 3)
        return;
    indexGrCourant = index;
    GrapheCourant = Graphes[static_cast<std::size_t>(index)].get();
    for (int i = 1; i <= 3; ++i) {
        if (PaintBox(i)->isVisibleTo(this))
            Graphes[static_cast<std::size_t>(i)]->EncadreTitre(i == indexGrCourant);
    }
}

void TFgrapheVariab::DeuxGraphesVertClick()
{
    if (majFichierEnCours)
        return;
    // One graph is the main graph alone: the residual graph goes with the others.
    if (ui->UngrapheItem->isChecked()) {
        ui->ResidusItem->setChecked(false);
        ui->ResidusItemBis->setChecked(false);
    }
    indexGrCourant = 1;
    GrapheCourant = Graphes[1].get();
    FormPaint();
    update();
}

void TFgrapheVariab::ResidusItemClick(bool coche)
{
    ui->ResidusItem->setChecked(coche);
    ui->ResidusItemBis->setChecked(coche);
    // Checked, the window hears of the fit again and builds the residual graph.
    if (coche)
        EnvoieMessageMaj(MajAjustement, 0);
    indexGrCourant = 1;
    GrapheCourant = Graphes[1].get();
    FormPaint();
    update();
}

void TFgrapheVariab::ResidusNormalisesCBClick()
{
    MajGrapheResidus();
    // The curves are built: the next paint only scales and draws them.
    GrapheResidu->modif.fixe(gmEchelle, true);
    RepaintGraphe(3);
}

void TFgrapheVariab::RepaintGraphe(int index)
{
    QWidget* boite = PaintBox(index);
    if (majFichierEnCours || ajoutEnCours || boite == nullptr || !boite->isVisibleTo(this))
        return;
    // A change of what the animated graph shows makes its curves again and starts its picture
    // anew; a frame alone leaves the trail on the picture.
    TgrapheTav& G = *Graphes[static_cast<std::size_t>(index)];
    const TsetModifGraphe& m = G.modif;
    if (index == 1 && AnimationEnCours() && !frameEnCours &&
        (m.contient(gmOptions) || m.contient(gmXY) || m.contient(gmValeurs) || m.contient(gmPage))) {
        PrepareGrapheAnimation();
        ClearGrapheAnim = true;
        if (ui->AnimationTemps->isChecked())
            CalculeAnimationTemps();
        else
            CalculeAnimationParam(false);
    }
    boite->update();
}

// ---- Curves

TcontexteCourbes TFgrapheVariab::Contexte() const
{
    TcontexteCourbes contexte;
    contexte.graphe1 = Graphes[1].get();
    contexte.etatModele = etatModele;
    contexte.modeleOuvert = PanelModeleOuvert();
    auto* fenetre = const_cast<TFgrapheVariab*>(this);
    contexte.coloreModele = [fenetre](int k, TColor couleur) { fenetre->ColoreModeleMemo(k, couleur); };
    return contexte;
}

void TFgrapheVariab::AppliqueVerif(const TbilanVerif& bilan)
{
    if (bilan.defaut)
        Curseur = curSelect;
    // The uncertainty commands are offered only when a plotted quantity has uncertainties.
    ui->IncertBtn->setEnabled(bilan.incertitudes);
    ui->AffIncert->setEnabled(bilan.incertitudes);
    if (!bilan.incertitudes) {
        ui->IncertBtn->setChecked(false);
        ui->AffIncert->setChecked(false);
    }
}

void TFgrapheVariab::VerifCoordonnee(int indexGr)
{
    AppliqueVerif(::VerifCoordonnee(*Graphes[static_cast<std::size_t>(indexGr)], Contexte()));
}

void TFgrapheVariab::SetCoordonnee(int indexGr)
{
    std::array<TColor, NbreMaxModeles + 1> couleurs{};
    for (int k = 1; k <= NbreMaxModeles; ++k)
        couleurs[static_cast<std::size_t>(k)] = tabModeles[k] ? tabModeles[k]->couleur : 0;
    // A model that no curve shows is black, in its text as in its results; in the text it would
    // otherwise keep the colour of the model it was typed after. The curves then colour theirs.
    if (indexGr == 1)
        for (int k = 1; k <= NbreModeles; ++k)
            if (tabModeles[k]) {
                tabModeles[k]->couleur = clBlack;
                ColoreModeleMemo(k, clBlack);
            }
    const TbilanCourbes bilan = ::SetCoordonnee(*Graphes[static_cast<std::size_t>(indexGr)], indexGr, Contexte());
    // The results were written before the curves gave the models their colours: they are
    // written again once the painting is over.
    bool recolore = false;
    for (int k = 1; k <= NbreModeles; ++k)
        recolore =
            recolore || (tabModeles[k] && tabModeles[k]->couleur != couleurs[static_cast<std::size_t>(k)]);
    if (recolore && PanelModeleOuvert() && !ui->memoResultat->document()->isEmpty())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (PanelModeleOuvert() && !ui->memoResultat->document()->isEmpty() && !MonteCarloActif)
                    AfficheResultatModele();
            },
            Qt::QueuedConnection);
    AppliqueVerif(bilan.verif);
    // The quantities window shows the rows in their new order at its next refresh.
    if (bilan.grilleATrier && FValeurs != nullptr)
        FValeurs->MajGridVariab = true;
    if (indexGr == 1)
        ui->AbscisseCB->setCurrentIndex(bilan.abscisse);
}

void TFgrapheVariab::ColoreModeleMemo(int k, TColor couleur)
{
    const Tmodele* modele = k >= 1 && k <= NbreMaxModeles ? tabModeles[k].get() : nullptr;
    if (modele == nullptr)
        return;
    MajModelePermis = false;
    QTextDocument* texte = ui->memoModele->document();
    // The model was compiled from its line without blanks: its line as typed is the one it was
    // read from when that still reads the same, else the first place its expression is written.
    QTextCursor trouve;
    const QTextBlock ligne = texte->findBlockByNumber(modele->LigneMemo);
    const int egal = ligne.text().indexOf(u'=');
    if (ligne.isValid() && egal >= 0 &&
        LigneModeleSansBlancs(ligne.text()) == modele->enTete + u'=' + modele->expression) {
        trouve = QTextCursor(ligne);
        trouve.setPosition(ligne.position() + egal + 1);
        trouve.setPosition(ligne.position() + static_cast<int>(ligne.text().size()), QTextCursor::KeepAnchor);
    } else if (!modele->expression.isEmpty()) {
        trouve = texte->find(modele->expression);
    }
    if (!trouve.isNull() && trouve.hasSelection()) {
        QTextCharFormat format;
        format.setForeground(plateforme::VersQColor(couleur));
        trouve.mergeCharFormat(format);
        // What is typed next is black; what is selected (the faulty text of a line that did not
        // compile, after the lines that did) stays selected.
        const QTextCursor selection = ui->memoModele->textCursor();
        QTextCursor curseur = selection;
        curseur.clearSelection();
        ui->memoModele->setTextCursor(curseur);
        QTextCharFormat noir;
        noir.setForeground(Qt::black);
        ui->memoModele->setCurrentCharFormat(noir);
        if (selection.hasSelection())
            ui->memoModele->setTextCursor(selection);
    }
    MajModelePermis = true;
}

void TFgrapheVariab::MajListeAbscisse()
{
    ui->AbscisseCB->clear();
    for (int i = 0; i < NbreVariab; ++i)
        if (const Tgrandeur* g = tabGrandeurs[indexVariab[static_cast<std::size_t>(i)]])
            ui->AbscisseCB->addItem(g->nom);
}

// ---- What the fit engine asks of the window

QStringList TFgrapheVariab::LignesModele() const
{
    return ui->memoModele->toPlainText().split(u'\n');
}

TgrapheModele TFgrapheVariab::GrapheModele(int i) const
{
    TgrapheModele resultat;
    const TgrapheTav* G = i >= 1 && i <= 3 ? Graphes[static_cast<std::size_t>(i)].get() : nullptr;
    if (G == nullptr)
        return resultat;
    resultat.visible = i == 1 || PaintBox(i)->isVisibleTo(this);
    for (int j = 1; j <= G->NbreOrdonnee && j <= maxOrdonnee; ++j)
        resultat.courbes.push_back({G->coordonnee[j].nomX, G->coordonnee[j].nomY});
    return resultat;
}

void TFgrapheVariab::ChangeCourbes(int i, const std::vector<TcourbeModele>& courbes)
{
    if (i < 1 || i > 3)
        return;
    TgrapheTav& G = *Graphes[static_cast<std::size_t>(i)];
    int j = 0;
    for (const TcourbeModele& courbe : courbes) {
        if (++j > maxOrdonnee)
            break;
        G.coordonnee[j].nomX = courbe.nomX;
        G.coordonnee[j].nomY = courbe.nomY;
    }
    G.NbreOrdonnee = std::min(j, maxOrdonnee);
    for (int k = G.NbreOrdonnee + 1; k <= maxOrdonnee; ++k) {
        G.coordonnee[k].nomX.clear();
        G.coordonnee[k].nomY.clear();
    }
    G.modif.fixe(gmXY, true);
}

void TFgrapheVariab::ModeleModifie()
{
    for (int i = 1; i <= 3; ++i)
        Graphes[static_cast<std::size_t>(i)]->modif.fixe(gmModele, true);
}

TcodeGrandeur TFgrapheVariab::AbscisseGraphe() const
{
    const Tgrandeur* axe = Graphes[1]->monde[mondeX].Axe;
    return axe != nullptr ? axe->indexG : grandeurInconnue;
}

bool TFgrapheVariab::ExtrapoleModele() const
{
    return Graphes[1]->OptionModele.contient(OmExtrapole);
}

void TFgrapheVariab::PassageEnRadian(bool force)
{
    if (FValeurs != nullptr)
        FValeurs->PassageEnRadian(force);
    AffAngle();
}

void TFgrapheVariab::DecocheChi2()
{
    ui->IncertChi2Item->setChecked(false);
}
