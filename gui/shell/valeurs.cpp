#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"

#include "ui_tavmain.h"
#include "ui_valeurs.h"

#include "fit/modelegr.h"
#include "io/tw3_ecriture.h"
#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "platform/collage.h"
#include "platform/controles.h"
#include "platform/ecran.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/liensvaleurs.h"
#include "shell/mosaique.h"
#include "shell/tavmain.h"
#include "shell/tavmain_options.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_messages.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

TFValeurs* FValeurs = nullptr;

namespace {

bool PageCouranteExiste()
{
    return pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante];
}

// The block "£0 FenetreTxt" belongs to the window: written while it exists, read by it (made
// first when the frame is there to hold it).
void EnregistreBlocValeurs()
{
    EnregistreBlocFenetre(blocFenetreTxt, TblocFenetre{[] { return FValeurs != nullptr; },
                                                       [] {
                                                           if (FValeurs)
                                                               FValeurs->EcritConfig();
                                                       },
                                                       [] {
                                                           if (!FValeurs && FTavinexoMain)
                                                               GrandeursOpen(*FTavinexoMain);
                                                           if (FValeurs) {
                                                               FValeurs->LitConfig();
                                                               return;
                                                           }
                                                           while (!ligneCourante.isEmpty() &&
                                                                  ligneCourante.startsWith(MarqueurSection)) {
                                                               for (int i = NombreEnTete(ligneCourante);
                                                                    i > 0 && !finFichier; --i)
                                                                   LitLigneBrute();
                                                               LitLigne();
                                                           }
                                                       }});
}

} // namespace

TFValeurs::TFValeurs(QWidget* parent) : QWidget(parent), ui(new Ui::TFValeurs)
{
    ui->setupUi(this);
    // Where a layout leaves the window too little room, the bars of buttons scroll across, the
    // tabs of the sheets scroll across and the side tabs of the expressions scroll down, rather
    // than cutting the buttons' captions short or slipping tabs under their scroll buttons. The
    // width given to the side panel of the expressions holds its tabs with their strip.
    for (QWidget* barre : {ui->ToolBarParam, ui->ToolBarVariab, ui->ToolBarExpr})
        PanneauDefilant(barre);
    OngletsDefilants(ui->GrandeursPC);
    OngletsDefilants(ui->Feuillets);
    // What the reader gave the memo before the window existed: asked before the document view
    // turns to this window for it.
    const TvueDocument& vue = VueDocument();
    const QStringList memo = vue.LignesMemo();
    const bool logBox = vue.LogBox();
    const bool independantes = vue.PagesIndependantes();
    FValeurs = this;
    FormCreate();
    CableDialoguesGrandeurs(*this);
    CableGrilles(*this);
    memoMuet_ = true;
    FixeLignesMemo(memo);
    FixeLogBoxCochee(logBox);
    FixePagesIndependantesCochees(independantes);
    memoMuet_ = false;
}

TFValeurs::~TFValeurs()
{
    DecableDialoguesGrandeurs(*this);
    if (FValeurs == this) {
        FValeurs = nullptr;
        EnregistreBlocFenetre(blocFenetreTxt, {});
        FixeMajGridVariab = {};
        FixePassageEnRadianModeleGr({});
    }
    if (FenetreGrandeurs() == this)
        FixeFenetreGrandeurs(nullptr);
    delete ui;
}

void TFValeurs::FormCreate()
{
    SauveLigne.clear();
    SauveLigneCourante = false;
    CompilationEnCours = false;
    MajGridVariab = false;
    Recompiler = false;
    MajSimulation = false;
    oldNmes = 0;
    MesureCourante = 0;
    prevenirPi = true;
    setFocusPolicy(Qt::StrongFocus);

    MajTimer = new QTimer(this);
    MajTimer->setInterval(440);
    connect(MajTimer, &QTimer::timeout, this, [this] {
        imageMajBtn = imageMajBtn == 0 ? -1 : 0;
        AfficheImageMajBtn();
    });
    AfficheImageMajBtn();

    CreeMenus();
    CreePanneaux();
    CableSimulation();

    connect(ui->MajBtn, &QToolButton::clicked, this, [this] { MajBtnClick(ui->MajBtn); });
    connect(ui->HelpBtn, &QToolButton::clicked, this, [] { AfficheAide(602); });
    connect(ui->TrigoBtn, &QToolButton::clicked, this, &TFValeurs::TrigoBtnClick);
    connect(ui->TrigoBtnBis, &QToolButton::clicked, this, &TFValeurs::TrigoBtnClick);
    connect(ui->UniteSIBtn, &QToolButton::clicked, this, &TFValeurs::UniteSIBtnClick);
    connect(ui->UniteSIBtnBis, &QToolButton::clicked, this, &TFValeurs::UniteSIBtnClick);
    connect(ui->CopierBtn, &QToolButton::clicked, this, [this] {
        // The whole memo, as rich text and as text.
        auto* donnees = new QMimeData;
        donnees->setHtml(ui->Memo->toHtml());
        donnees->setText(ui->Memo->toPlainText());
        QGuiApplication::clipboard()->setMimeData(donnees);
    });
    connect(ui->ImprimeBtn, &QToolButton::clicked, this, [this] {
        if (ImprimeBtnClick)
            ImprimeBtnClick();
    });
    connect(ui->RandomBtnBis, &QToolButton::clicked, this, [this] {
        if (RandomBtnClick)
            RandomBtnClick(ui->RandomBtnBis);
    });
    connect(ui->AddPageBtn, &QToolButton::clicked, this, [] {
        if (FTavinexoMain)
            if (QAction* ajout = FTavinexoMain->findChild<QAction*>(QStringLiteral("PageAddItem")))
                ajout->trigger();
    });

    ui->Memo->installEventFilter(this);
    connect(ui->Memo, &QTextEdit::textChanged, this, &TFValeurs::MemoChange);
    ui->Memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->Memo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenuExpr->popup(ui->Memo->mapToGlobal(p)); });
    for (QWidget* grille : {static_cast<QWidget*>(ui->gridVariab), static_cast<QWidget*>(ui->GridParam)}) {
        grille->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grille, &QWidget::customContextMenuRequested, this,
                [this, grille](const QPoint& p) { PopupMenuGrid->popup(grille->mapToGlobal(p)); });
    }
    connect(ui->Feuillets, &QTabWidget::currentChanged, this, &TFValeurs::FeuilletsChange);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TFValeurs::BitBtn1Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TFValeurs::Button1Click);
    ui->WebBrowser1->setOpenExternalLinks(true);

    // F2 updates in the memo (its menu's key) and edits the current cell in the grids; elsewhere
    // it is the frame's Save. F4 draws the random values again, Alt+I prints: anywhere in the
    // window.
    auto* f4 =
        new QShortcut(QKeySequence(Qt::Key_F4), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, this, [this] {
        if (RandomBtnClick)
            RandomBtnClick(nullptr);
    });
    auto* altI = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_I), this, nullptr, nullptr,
                               Qt::WidgetWithChildrenShortcut);
    connect(altI, &QShortcut::activated, this, [this] {
        if (ImprimeBtnClick)
            ImprimeBtnClick();
    });

    MontreOnglet(ui->Feuillets, ongletMath, avecMathPlayer);
    ui->Feuillets->setCurrentIndex(ongletExp);
    ongletCourant_ = ongletExp;
    ui->GrandeursPC->setCurrentWidget(ui->GrandeursTS);

    FixeFenetreGrandeurs(this);
    FixeMajGridVariab = [] {
        if (FValeurs)
            FValeurs->MajGridVariab = true;
    };
    FixePassageEnRadianModeleGr([](bool force) {
        if (FValeurs)
            FValeurs->PassageEnRadian(force);
    });
    EnregistreBlocValeurs();
    EnvoieMajDirect(this, MajPolice);
    AffAngle();
    AffUniteSI();
}

void TFValeurs::CreeMenus()
{
    PopupMenuExpr = new QMenu(this);
    PopupMenuExpr->setObjectName(QStringLiteral("PopupMenuExpr"));
    const auto item = [](QMenu* menu, QAction*& action, const char* nom, const QString& texte) {
        action = menu->addAction(texte);
        action->setObjectName(QString::fromLatin1(nom));
    };
    item(PopupMenuExpr, CompileItem, "CompileItem", QStringLiteral("Update"));
    CompileItem->setShortcut(QKeySequence(Qt::Key_F2));
    CompileItem->setShortcutContext(Qt::WidgetShortcut);
    item(PopupMenuExpr, CreerGrandeurItem, "CreerGrandeurItem", QStringLiteral("Create variable"));
    item(PopupMenuExpr, CopierItem, "CopierItem", QStringLiteral("Copy"));
    item(PopupMenuExpr, CollerItem, "CollerItem", QStringLiteral("Paste"));
    item(PopupMenuExpr, ImporterTraitements, "ImporterTraitements", QStringLiteral("Import processing"));
    item(PopupMenuExpr, RazItem, "RazItem", QStringLiteral("Reset"));
    item(PopupMenuExpr, Phase, "Phase", QStringLiteral("Phase"));
    connect(CompileItem, &QAction::triggered, this, &TFValeurs::CompileMemo);
    connect(RazItem, &QAction::triggered, this, [this] { MajBtnClick(RazItem); });
    connect(CopierItem, &QAction::triggered, ui->Memo, &QTextEdit::copy);
    // The memo's own paste would end the program on a clipboard that holds nothing at all.
    connect(CollerItem, &QAction::triggered, this, [this] { plateforme::Colle(ui->Memo); });
    connect(PopupMenuExpr, &QMenu::aboutToShow, this,
            [this] { CollerItem->setEnabled(plateforme::TexteAColler()); });
    connect(ImporterTraitements, &QAction::triggered, this, [] {
        if (FTavinexoMain && FTavinexoMain->ui->FileCalcItem->isEnabled())
            FTavinexoMain->ui->FileCalcItem->trigger();
    });

    PopupMenuGrid = new QMenu(this);
    PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
    item(PopupMenuGrid, TrierItem, "TrierItem", QStringLiteral("&Sort"));
    item(PopupMenuGrid, CreerGrandeurGrid, "CreerGrandeurGrid", QStringLiteral("&Create variable"));
    CreerGrandeurGrid->setVisible(false);
    item(PopupMenuGrid, DelGrandeurItem, "DelGrandeurItem", QStringLiteral("&Delete phys. quantity"));
    item(PopupMenuGrid, DelSelectItem, "DelSelectItem", QStringLiteral("Delete &rows"));
    item(PopupMenuGrid, DeltaItem, "DeltaItem", QStringLiteral("Display uncertainties"));
    item(PopupMenuGrid, PrintGridItem, "PrintGridItem", QStringLiteral("Print table"));
    item(PopupMenuGrid, CopierTableauItem, "CopierTableauItem", QStringLiteral("Copy table"));
    item(PopupMenuGrid, PhaseItem, "PhaseItem", QStringLiteral("Continuous phase"));
    item(PopupMenuGrid, TrigoItem, "TrigoItem", QStringLiteral("Angles"));
    item(PopupMenuGrid, RandomItemBis, "RandomItemBis", QStringLiteral("Recalculate"));
    RandomItemBis->setShortcut(QKeySequence(Qt::Key_F4));
    RandomItemBis->setShortcutContext(Qt::WidgetShortcut);
    connect(TrigoItem, &QAction::triggered, this, &TFValeurs::TrigoBtnClick);
    connect(PrintGridItem, &QAction::triggered, this, [this] {
        if (ImprimeBtnClick)
            ImprimeBtnClick();
    });
    connect(RandomItemBis, &QAction::triggered, this, [this] {
        if (RandomBtnClick)
            RandomBtnClick(RandomItemBis);
    });
}

// ---- Notifications

void TFValeurs::WMTavMaj(TWMTavMessage& message)
{
    if (message.Msg == WM_TAV_CALCUL) {
        WMTavCalcul(static_cast<int>(message.TypeMaJ()));
        return;
    }
    const int onglet = ui->Feuillets->currentIndex();
    const auto rebuild = [this] {
        MajGridVariab = true;
        TraceGrid();
    };
    const auto initSimulation = [this] {
        if (modeAcquisition == acqSimulation)
            InitSimulation();
        else
            ui->SimulationBox->hide();
    };
    switch (message.code()) {
    case MajAjustement:
        if (onglet == ongletParam)
            TraceGridParam();
        break;
    case MajValeur:
    case MajConstante:
        MajGridVariab = true;
        // The frame's band shows the constants of the page: edited, or given back at the end of
        // an animation.
        if (FTavinexoMain)
            FTavinexoMain->AffValeurParametre();
        AffSimulation();
        break;
    case MajFinFichier: {
        MontreFeuillet(ongletExp);
        auto* sousFenetre = qobject_cast<QMdiSubWindow*>(parentWidget());
        QWidget* fenetre = sousFenetre ? static_cast<QWidget*>(sousFenetre) : this;
        if (fenetre->isMinimized() && PageCouranteExiste() && DispositionEffective() != 4)
            fenetre->showNormal();
        AffAngle();
        initSimulation();
        MajSimulation = false;
        Recompiler = false;
        ArreteRappel();
        if (NbrePages >= 1) {
            memoCommeLu_ = true;
            MajBtnClick(nullptr);
            memoCommeLu_ = false;
        } else {
            // Nothing to compile: the list of the document before goes all the same.
            RemplitListeGrandeurs();
        }
        MajGridVariab = true;
        AffSimulation();
        AffUniteSI();
        modifDonnees = false;
        break;
    }
    case MajPage:
    case MajAjoutPage:
    case MajSupprPage:
    case MajGroupePage:
        ajoutEnCours = false;
        if (PageCouranteExiste())
            tabPages[pageCourante]->AffecteVariableP(false);
        MajGridVariab = true;
        initSimulation();
        AffSimulation();
        TraceGrid();
        break;
    case MajDebutFichier: {
        // What the status line said was about the document that goes.
        ui->StatusBar->clearMessage();
        MontreFeuillet(ongletExp);
        MajGridVariab = true;
        MesureCourante = 0;
        {
            const QSignalBlocker silence(ui->LogBox);
            ui->LogBox->setChecked(false);
        }
        ArreteRappel();
        // What was typed into the simulation's fields and not validated was the document's that
        // goes.
        for (QLineEdit* edit : {ui->NomEdit, ui->UniteEdit, ui->MiniEdit, ui->MaxiEdit, ui->NmesEdit, ui->DeltaEdit})
            edit->setModified(false);
        memoMuet_ = true;
        ui->Memo->clear();
        memoMuet_ = false;
        memoCompile_.clear();
        erreurDite_.clear();
        ui->DeltaBtn->setChecked(false);
        ellipseParDelta_ = false;
        // The names offered to type from were the document's that goes: the row index and its
        // forms stay.
        RemplitListeGrandeurs();
        while (ui->ListeGrandeur->count() > 5)
            delete ui->ListeGrandeur->takeItem(5);
        // So were the widths of the table's columns: the next document lays out its own, or the
        // default ones.
        largeurColVariab.fill(largeurColonneVariabDefaut);
        MajWidthsVariab = true;
        break;
    }
    case MajAvantPage:
        // The page left is sorted as it goes: rows typed on it do not wait for a look.
        TrieLignesTapees(false);
        break;
    case MajTri:
        MajGridVariab = true;
        if (NbreGrandeurs > 0 && tabGrandeurs[cDeltaT])
            tabGrandeurs[cDeltaT]->nom = QStringLiteral("\u0394") + tabGrandeurs[0]->nom;
        if (EstActive() && onglet == ongletVariab) {
            TraceGridVariab();
            ui->gridVariab->setFocus();
        }
        break;
    case MajPolice: {
        // A new size changes no expression: the memo's change handler stays silent.
        const bool muet = memoMuet_;
        memoMuet_ = true;
        AppliqueTailleMemo(ui->Memo);
        AppliqueTailleMemo(ui->ConstGlbEdit);
        memoMuet_ = muet;
        break;
    }
    case MajIncertitude:
        break;
    case MajLigne:
        // The table drew its rows itself; the constants worked out from them show in the frame's
        // band.
        if (FTavinexoMain)
            FTavinexoMain->AffValeurParametre();
        break;
    case ::MajPointCourant:
        MajPointCourant(static_cast<int>(message.CodeMaj()));
        break;
    case MajUnite:
    case 16:
        MajGridVariab = true;
        break;
    case MajUniteParam:
        if (onglet == ongletParam) {
            TraceGridParam();
            if (EstActive())
                ui->GridParam->setFocus();
        }
        break;
    case MajSupprPoint:
        if (FTavinexoMain)
            FTavinexoMain->AffValeurParametre();
        rebuild();
        break;
    case MajOrigine:
        rebuild();
        break;
    case MajGrandeur:
        // A quantity made or renamed elsewhere (a graph tool, a dialog) is offered in the list
        // the expressions are typed from.
        RemplitListeGrandeurs();
        MesureCourante = 0;
        rebuild();
        break;
    case MajPreferences:
        ui->ImprimeBtn->show();
        if (onglet == ongletVariab) {
            MajGridVariab = true;
            TraceGridVariab();
        } else if (onglet == ongletParam) {
            TraceGridParam();
        }
        MontreOnglet(ui->Feuillets, ongletMath, avecMathPlayer);
        AffUniteSI();
        break;
    default:
        MesureCourante = 0;
        rebuild();
        break;
    }
}

void TFValeurs::WMTavCalcul(int requete)
{
    // The options also ask for it when the unit coefficients are switched: the buttons and the
    // table's note then tell the option now in force.
    if (requete == 1) {
        CompileMemo();
        AffUniteSI();
    } else if (requete == 2)
        CalculSimulation();
}

void TFValeurs::MajPointCourant(int ligne)
{
    if (!ui->gridVariab->isVisible() || ui->Feuillets->currentIndex() != ongletVariab ||
        !PageCouranteExiste() || ligne < 0 || ligne >= tabPages[pageCourante]->nmes() ||
        ligne >= modeleVariab->rowCount())
        return;
    QTableView* grille = ui->gridVariab;
    MesureCourante = ligne;
    const int colonne = std::max(0, grille->columnAt(0));
    grille->setCurrentIndex(modeleVariab->index(ligne, colonne));
    grille->selectRow(ligne);
}

// ---- "Update" and its reminder

void TFValeurs::MajBtnClick(QObject* Sender)
{
    ui->Memo->show();
    // A pending change of the control variable goes first: its regeneration compiles as well
    // when the memo asks for it.
    if (Sender == nullptr || Sender == RazItem || (Sender == ui->MajBtn && !MajSimulation)) {
        CompileMemo();
        return;
    }
    if (MajSimulation) {
        CalculSimulation();
        return;
    }
    if (Recompiler) {
        CompileMemo();
        return;
    }
    if (AvecBruit && RandomBtnClick)
        RandomBtnClick(Sender);
    ArreteRappel();
}

void TFValeurs::DemarreRappel()
{
    imageMajBtn = 0;
    AfficheImageMajBtn();
    MajTimer->start();
}

void TFValeurs::ArreteRappel()
{
    MajTimer->stop();
    imageMajBtn = 16;
    AfficheImageMajBtn();
}

void TFValeurs::AfficheImageMajBtn()
{
    switch (imageMajBtn) {
    case 0:
        if (iconeRecharge_.isNull())
            iconeRecharge_ = style()->standardIcon(QStyle::SP_BrowserReload);
        ui->MajBtn->setIcon(iconeRecharge_);
        break;
    case 16:
        if (iconeApplique_.isNull())
            iconeApplique_ = style()->standardIcon(QStyle::SP_DialogApplyButton);
        ui->MajBtn->setIcon(iconeApplique_);
        break;
    default:
        ui->MajBtn->setIcon(QIcon());
        break;
    }
    ui->MajBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

// ---- Grids

void TFValeurs::TraceGrid()
{
    switch (ui->Feuillets->currentIndex()) {
    case ongletVariab:
        TraceGridVariab();
        break;
    case ongletParam:
        TraceGridParam();
        break;
    default:
        break;
    }
}

void TFValeurs::TraceGridVariab()
{
    if (traceGridVariab)
        traceGridVariab(*this);
    MajGridVariab = false;
}

void TFValeurs::TraceGridParam()
{
    if (traceGridParam)
        traceGridParam(*this);
}

// ---- Tabs, activation, keys, close

void TFValeurs::FeuilletsChange(int index)
{
    const int ancien = ongletCourant_;
    if (feuilletMuet_) {
        ongletCourant_ = index;
        return;
    }
    if (!PageCouranteExiste()) {
        // Without a page there is nothing to type in: the sheet before stays.
        MontreFeuillet(ancien);
        return;
    }
    ongletCourant_ = index;
    // A row typed out of order takes its place once the user leaves the table for another sheet,
    // as it does when he leaves the window: it no longer waits where he cannot see it.
    if (ancien == ongletVariab && index != ongletVariab && !CompilationEnCours)
        TrieLignesTapees();
    // Lines typed then undone back to those compiled leave nothing to apply, as a save finds:
    // compiling them again would drop the fits the document holds.
    if (ancien == ongletExp && MajTimer->isActive() && !CompilationEnCours &&
        !(!MajSimulation && Recompiler && MemoCommeCompile(LignesMemoEcrites())))
        MajBtnClick(this);
    if (ui->Feuillets->currentIndex() != index)
        return; // the compilation showed another tab
    if (index == ongletParam || index == ongletVariab)
        TraceGrid();
    else if (index == ongletMath)
        AfficheMathML();
    // The tab was chosen to type in it: its current cell takes the keys at once.
    if (EstActive())
        DonneClavier();
}

void TFValeurs::MontreFeuillet(int index, bool commeClic)
{
    if (ui->Feuillets->currentIndex() != index) {
        const bool muet = feuilletMuet_;
        feuilletMuet_ = !commeClic;
        ui->Feuillets->setCurrentIndex(index);
        feuilletMuet_ = muet;
    }
    ongletCourant_ = ui->Feuillets->currentIndex();
    if (EstActive())
        DonneClavier();
}

QWidget* TFValeurs::ControleSaisie() const
{
    switch (ui->Feuillets->currentIndex()) {
    case ongletParam:
        if (ui->GridParam->isVisibleTo(ui->ParamSheet))
            return ui->GridParam;
        if (ui->GridParamGlb->isVisibleTo(ui->ParamSheet))
            return ui->GridParamGlb;
        return nullptr;
    case ongletVariab:
        return ui->gridVariab;
    case ongletExp:
        return ui->Memo;
    default:
        return nullptr;
    }
}

void TFValeurs::DonneClavier()
{
    QWidget* controle = ControleSaisie();
    if (controle == nullptr)
        return;
    if (auto* grille = qobject_cast<QTableView*>(controle)) {
        const QAbstractItemModel* modele = grille->model();
        if (!grille->currentIndex().isValid() && modele->rowCount() > 0 && modele->columnCount() > 0)
            grille->setCurrentIndex(modele->index(0, 0));
    }
    controle->setFocus(Qt::OtherFocusReason);
}

void TFValeurs::focusInEvent(QFocusEvent* evenement)
{
    QWidget::focusInEvent(evenement);
    // The window itself holds no text: what is typed goes to the control the tab shows.
    DonneClavier();
}

bool TFValeurs::EstActive() const
{
    if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sousFenetre->mdiArea() && sousFenetre->mdiArea()->activeSubWindow() == sousFenetre;
    return isActiveWindow();
}

void TFValeurs::FormActivate()
{
    ui->ImprimeBtn->show();
    if (FTavinexoMain)
        FTavinexoMain->ui->GrandeursBtn->setChecked(true);
    MontreOnglet(ui->Feuillets, ongletMath, avecMathPlayer);
    ui->GrandeursPC->parentWidget()->setFixedWidth(14 * std::max(largeurCaractereGrille, 10));
    AffUniteSI();
    if (NbrePages >= 1 && MajGridVariab && ui->Feuillets->currentIndex() == ongletVariab) {
        TraceGridVariab();
        ui->gridVariab->setFocus();
    }
}

void TFValeurs::FormDeactivate()
{
    AppliqueSaisie();
}

bool TFValeurs::SaisieEnAttente() const
{
    // A row typed out of order and not left yet takes its place when the typing is over.
    if (!CompilationEnCours && PageCouranteExiste() && tabPages[pageCourante]->TriEnAttente())
        return true;
    return ExpressionsEnAttente();
}

bool TFValeurs::ExpressionsEnAttente() const
{
    if (!MajTimer->isActive() || CompilationEnCours || !PageCouranteExiste())
        return false;
    return MajSimulation || (Recompiler && !MemoCommeCompile(LignesMemoEcrites()));
}

bool TFValeurs::MemoCommeCompile(const QStringList& lignes) const
{
    return LignesMemoStockees(lignes) == LignesMemoStockees(memoCompile_);
}

void TFValeurs::AppliqueSaisie()
{
    if (!CompilationEnCours)
        TrieLignesTapees();
    if (!MajTimer->isActive() || CompilationEnCours || !PageCouranteExiste())
        return;
    // The cell being typed is validated as on leaving the grid.
    ValideCelluleCourante();
    // Lines typed then undone back to those compiled leave nothing to apply: compiling them again
    // would drop the fits the document holds.
    if (!MajSimulation && Recompiler && MemoCommeCompile(LignesMemoEcrites()))
        return;
    // The user goes elsewhere: the lines he typed are compiled and kept, but an error he was told
    // about already and left as it stood is not put before him again.
    const bool tacite = applicationTacite_;
    applicationTacite_ = true;
    MajBtnClick(this);
    applicationTacite_ = tacite;
}

bool TFValeurs::event(QEvent* evenement)
{
    if (isWindow()) {
        if (evenement->type() == QEvent::WindowActivate)
            FormActivate();
        else if (evenement->type() == QEvent::WindowDeactivate)
            FormDeactivate();
    }
    return QWidget::event(evenement);
}

void TFValeurs::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    if (NbrePages >= 1 && MajGridVariab && ui->Feuillets->currentIndex() == ongletVariab) {
        TraceGridVariab();
        ui->gridVariab->setFocus();
    }
}

void TFValeurs::closeEvent(QCloseEvent* evenement)
{
    // The window lives as long as the program: closing it puts it aside.
    evenement->ignore();
    MetDeCote(this);
}

bool TFValeurs::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::ShortcutOverride && objet == ui->Memo) {
        // The memo's F2 comes before the frame's.
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->key() == Qt::Key_F2 && touche->modifiers() == Qt::NoModifier) {
            evenement->accept();
            return true;
        }
    } else if (evenement->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        if (objet == ui->Memo)
            return MemoKeyPress(touche);
        if (objet == ui->NomEdit)
            return NomEditKeyPress(touche);
        if (objet == ui->MiniEdit || objet == ui->MaxiEdit || objet == ui->NmesEdit || objet == ui->DeltaEdit)
            return EditSimulationKeyPress(objet, touche);
    } else if (evenement->type() == QEvent::FocusIn && objet == ui->NmesEdit) {
        NmesEditEnter();
    } else if (evenement->type() == QEvent::FocusOut) {
        // Only a move within the window validates: not a box or another window coming up.
        const Qt::FocusReason raison = static_cast<QFocusEvent*>(evenement)->reason();
        if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason)
            return QWidget::eventFilter(objet, evenement);
        // A field validates only what the user typed into it since it showed the document's
        // value: a text left from the document before gives the one open nothing.
        if (auto* ligne = qobject_cast<QLineEdit*>(objet); ligne && !ligne->isModified())
            return QWidget::eventFilter(objet, evenement);
        if (objet == ui->NomEdit)
            NomEditExit();
        else if (objet == ui->UniteEdit)
            UniteEditExit();
        else if (objet == ui->NmesEdit)
            NmesEditExit();
        else if (objet == ui->MiniEdit || objet == ui->MaxiEdit || objet == ui->DeltaEdit)
            EditMinMaxExit(objet);
    } else if (evenement->type() == QEvent::MouseMove && objet == ui->ListeGrandeur->viewport()) {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        const QModelIndex index = ui->ListeGrandeur->indexAt(souris->position().toPoint());
        ui->StatusBar->showMessage(TexteListeGrandeur(index.isValid() ? index.row() : -1));
    } else if (evenement->type() == QEvent::MouseMove && objet == ui->ListConstanteUniv->viewport()) {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        const QModelIndex index = ui->ListConstanteUniv->indexAt(souris->position().toPoint());
        const QString texte = TexteListeConstante(index.isValid() ? index.row() : -1);
        if (!texte.isEmpty())
            ui->StatusBar->showMessage(texte);
    } else if (evenement->type() == QEvent::Enter && objet->property("texteStatut").isValid()) {
        ui->StatusBar->showMessage(objet->property("texteStatut").toString());
    }
    return QWidget::eventFilter(objet, evenement);
}

// ---- The window's block of the native document

void TFValeurs::EcritConfig()
{
    // The place of the window is kept only when the user lays the windows out himself.
    if (DispositionEffective() != 4)
        return;
    auto* sousFenetre = qobject_cast<QMdiSubWindow*>(parentWidget());
    const QWidget* fenetre = sousFenetre ? static_cast<QWidget*>(sousFenetre) : this;
    EcritEnTete(MarqueurSection, 5, QStringLiteral("FENETRE"));
    EcritEntierLigne(fenetre->isMinimized() ? 1 : fenetre->isMaximized() ? 2 : 0);
    const QRect cadre = fenetre->geometry();
    EcritEntierLigne(cadre.top());
    EcritEntierLigne(cadre.left());
    EcritEntierLigne(cadre.width());
    EcritEntierLigne(cadre.height());
}

void TFValeurs::LitConfig()
{
    while (!ligneCourante.isEmpty() && ligneCourante.startsWith(MarqueurSection)) {
        const int n = NombreEnTete(ligneCourante);
        if (ligneCourante.contains(QLatin1String("FENETRE"))) {
            const int etat = LitEntierLigne();
            const int haut = LitEntierLigne();
            const int gauche = LitEntierLigne();
            const int largeur = LitEntierLigne();
            const int hauteur = LitEntierLigne();
            auto* sousFenetre = qobject_cast<QMdiSubWindow*>(parentWidget());
            QWidget* fenetre = sousFenetre ? static_cast<QWidget*>(sousFenetre) : this;
            if (etat == 1)
                fenetre->showMinimized();
            else if (etat == 2)
                fenetre->showMaximized();
            else
                fenetre->showNormal();
            if (largeur > 0 && hauteur > 0)
                plateforme::FixePlaceDocument(*fenetre, gauche, haut, largeur, hauteur);
            dispositionDocument = true;
        } else {
            // As many lines as the head claims, as far as the file goes.
            for (int i = 0; i < n && !finFichier; ++i)
                LitLigneBrute();
        }
        LitLigne();
    }
}

// ---- The frame's side

bool TFTavinexoMain::SaisiesEnAttente() const
{
    return FValeurs != nullptr && FValeurs->SaisieEnAttente();
}

void TFTavinexoMain::AppliqueSaisiesEnAttente()
{
    if (FValeurs != nullptr)
        FValeurs->AppliqueSaisie();
}

TFValeurs* GrandeursOpen(TFTavinexoMain& cadre)
{
    if (FValeurs) {
        if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(FValeurs->parentWidget())) {
            if (sousFenetre->isMinimized())
                cadre.RestaureFenetre(sousFenetre);
            sousFenetre->show();
            cadre.ZoneClient()->setActiveSubWindow(sousFenetre);
        }
        return FValeurs;
    }
    auto* fenetre = new TFValeurs;
    QMdiSubWindow* sousFenetre = cadre.AjouteFenetre(fenetre);
    FixeFenetreGrandeurs(fenetre);
    QObject::connect(cadre.ZoneClient(), &QMdiArea::subWindowActivated, fenetre,
                     [fenetre, sousFenetre, active = false](QMdiSubWindow* activee) mutable {
                         const bool maintenant = activee == sousFenetre;
                         if (maintenant && !active)
                             fenetre->FormActivate();
                         else if (!maintenant && active)
                             fenetre->FormDeactivate();
                         active = maintenant;
                     });
    cadre.PlaceNouvelleFenetre(sousFenetre);
    cadre.ZoneClient()->setActiveSubWindow(sousFenetre);
    // A document read before the window existed is shown and compiled now.
    if (PageCouranteExiste())
        EnvoieMajDirect(fenetre, MajFinFichier);
    return fenetre;
}

void CableGrandeurs(TFTavinexoMain&)
{
    // The frame makes the window through its factory, on its commands and on every document.
    EnregistreFabriqueFenetre(TfenetreCadre::grandeurs,
                              [](TFTavinexoMain& cadre) { return GrandeursOpen(cadre); });
}
