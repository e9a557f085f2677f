// The spectrum window: creation and destruction, its reaction to the notifications, the quantity
// buttons, the layout of its panel, the playback availability and the automatic scale.
#include "analysis/graphfft.h"
#include "analysis/optionsfft.h"

#include "ui_graphfft.h"

#include "graph/couleursgraphe.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graph/reglagesgraphe.h"
#include "graphwin/graphvar.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "platform/audio.h"
#include "platform/controles.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/mosaique.h"
#include "shell/tavmain.h"
#include "shell/valeurs.h"
#include "util/tavutil_nombres.h"

#include <QEvent>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>

TFGrapheFFT* FGrapheFFT = nullptr;

const std::array<int, 5> imageFenetreFFT = {8, 29, 10, 30, 31};

namespace {

// The tool bar holds at most this many quantity buttons.
constexpr int nbreBoutonsGrandeurs = 12;

Tpage* PageCourante()
{
    return pageCourante >= 1 && pageCourante <= NbrePages
               ? tabPages[static_cast<std::size_t>(pageCourante)].get()
               : nullptr;
}

TsetModifGraphe Union(TsetModifGraphe a, TsetModifGraphe b)
{
    return TsetModifGraphe::DepuisBits(a.bits() | b.bits());
}

} // namespace

TFGrapheFFT::TFGrapheFFT(QWidget* parent) : QWidget(parent), ui(new Ui::TFGrapheFFT)
{
    ui->setupUi(this);
    FGrapheFFT = this;
    setProperty("aide", 23);
    majFichierEnCours = true;
    enveloppeSpectre = false;
    RazSon = true;
    reelClick = false;

    // The interval and peak-count controls sit in the tool bar.
    ui->FFTToolBar->addSeparator();
    ui->FFTToolBar->addWidget(ui->NbreHarmAffSpin);
    SeparePeriodeBtn = ui->FFTToolBar->addSeparator();
    SeparePeriodeBtn->setObjectName(QStringLiteral("SeparePeriodeBtn"));
    actionDebutFFT = ui->FFTToolBar->addWidget(ui->DebutFFTspin);
    actionPeriodeFFT = ui->FFTToolBar->addWidget(ui->PeriodeFFTEdit);
    actionFinFFT = ui->FFTToolBar->addWidget(ui->FinFFTspin);
    // The analysis duration is typed only when the options fix it, from the first showing on.
    for (QAction* a : {actionDebutFFT, actionPeriodeFFT, actionFinFFT, SeparePeriodeBtn})
        a->setVisible(dureeAnalyseFixee);
    ui->NbreHarmAffSpin->setValue(nbreHarmAff);

    ui->CurseurGrid->horizontalHeader()->hide();
    ui->CurseurGrid->verticalHeader()->hide();
    ui->CurseurGrid->setColumnWidth(0, 8 * largeurCaractereGrille);
    ui->CurseurGrid->setColumnWidth(1, 8 * largeurCaractereGrille);
    ui->CurseurGrid->setFixedWidth(17 * largeurCaractereGrille);
    ui->ValeursGrid->horizontalHeader()->hide();
    ui->ValeursGrid->verticalHeader()->hide();
    ui->ValeursGrid->setVisible(false);
    // Shown while the transforms of a long page are computed.
    barreCalcul_ = new QProgressBar(ui->ValeurCouranteH);
    barreCalcul_->setObjectName(QStringLiteral("CalculSpectreBarre"));
    barreCalcul_->setRange(0, 0);
    barreCalcul_->setMaximumWidth(160);
    barreCalcul_->setFormat(QStringLiteral("Computing the spectrum"));
    barreCalcul_->setTextVisible(true);
    barreCalcul_->setToolTip(QStringLiteral("Computing the spectrum"));
    ui->ValeurCouranteH->addPermanentWidget(barreCalcul_);
    barreCalcul_->hide();

    GrapheFrequence = std::make_unique<TgrapheTav>();
    GrapheFrequence->OptionGraphe = TsetOptionGraphe{OgPseudo3D};
    GrapheFrequence->paintBox = ui->PaintBoxFrequence;
    GrapheFrequence->labelYcurseur = ui->LabelY;
    GrapheFrequence->modif = {gmXY};
    majRaiesAfaire = true;
    CurseurF = curSelectF;
    CurseurT = curNormal;
    GrapheTemps = std::make_unique<TgrapheTav>();
    GrapheTemps->monde[mondeX].zeroInclus = false;
    GrapheTemps->paintBox = ui->PaintBoxTemps;

    NommeFrequence();
    CouleurPage = [](int p) { return CouleurPageDefaut(p); };
    CouleurClaire = [](TColor c) { return ::CouleurClaire(c); };
    SignaleTri = [] {
        if (FValeurs)
            FValeurs->MajGridVariab = true;
    };

    ui->PaintBoxTemps->setMinimumHeight(2);
    ui->SplitterTemps->setSizes({hauteurTempsInitiale, 400});
    // The frequency graph takes what the window gains or loses: the time graph keeps its height.
    ui->SplitterTemps->setStretchFactor(1, 1);
    connect(ui->SplitterTemps, &QSplitter::splitterMoved, this, [this] {
        const QList<int> tailles = ui->SplitterTemps->sizes();
        if (!tailles.isEmpty() && tailles[0] > 0)
            hauteurTemps_ = tailles[0];
    });
    ui->PaintBoxTemps->setVisible(false);
    for (QWidget* boite : {ui->PaintBoxFrequence, ui->PaintBoxTemps}) {
        // A click on a graph takes the keys from an edit of the panel, so that the space bar
        // and the arrows then act on the graph.
        boite->setFocusPolicy(Qt::ClickFocus);
        boite->setAttribute(Qt::WA_OpaquePaintEvent);
        boite->setMouseTracking(true);
        boite->installEventFilter(this);
    }
    ui->PanelCourbe->installEventFilter(this);
    // A count holds no blank: the space bar typed after the arrows marks a peak.
    for (QAbstractSpinBox* compteur : findChildren<QAbstractSpinBox*>())
        compteur->installEventFilter(this);

    ui->FaussesCouleursCB->setChecked(faussesCouleurs);
    ui->FenetrageBtn->setData(imageFenetreFFT[std::min<std::size_t>(typeFenetreFFT, 4)]);
    ui->PasSonAffEdit->setText(FormatReelPrecision(pasSonAff));
    ui->PasSonCalculSE->setValue(pasSonCalcul);
    ui->FreqmaxEdit->setText(FormatReelPrecision(freqSonMax));
    ui->FreqMaxSonUD->setValue(static_cast<int>(std::lround(freqSonMax)));
    ui->FreqMaxSonUD->setSingleStep(std::max(1, static_cast<int>(std::lround(freqSonMax / 10))));
    ui->ValeursGrid->verticalHeader()->setDefaultSectionSize(hauteurLigneGrille);
    ui->ValeursGrid->horizontalHeader()->setDefaultSectionSize(8 * largeurCaractereGrille);
    ui->CurseurGrid->verticalHeader()->setDefaultSectionSize(hauteurLigneGrille);
    ui->FFTToolBar->setIconSize(QSize(tailleIcone, tailleIcone));

    CreeIntervalle();
    CreeMenus();
    CreeMenuFenetrage();
    CreeRaccourcis();
    OptionsFFTDlg = new TOptionsFFTDlg(this, this);
    connect(ui->OptionsBtn, &QAction::triggered, this, [this] { OptionsFourierItemClick(false); });
    connect(ui->ImprimeBtn, &QAction::triggered, this, [this] { ImprimeBtnClick(); });
    connect(ui->ZoomBtn, &QAction::triggered, this, [this] { ZoomAvantItemClick(); });
    connect(ui->TempsBtn, &QAction::triggered, this, [this] { TempsItemClick(); });
    connect(ui->TableauBtn, &QAction::triggered, this, [this] { TableauItemClick(); });
    connect(ui->ZoomAutoBtn, &QAction::triggered, this, [this] { zoomAutoItemClick(); });
    connect(ui->SonagrammeBtn, &QAction::triggered, this, [this] {
        GrapheFrequence->modif = {gmXY};
        GrapheTemps->modif = {gmXY};
        MajAffichage();
    });
    connect(ui->NbreHarmAffSpin, &QSpinBox::valueChanged, this, [this](int n) {
        // Save keeps the count: Exit asks about it.
        if (!majFichierEnCours && n != nbreHarmAff)
            modifDonnees = true;
        // The arrows step one peak at a time, and wait for the labels of the last step; a typed
        // count is taken at once.
        if (n == nbreHarmAff + 1)
            NbreHarmAffSpinUpClick();
        else if (n == nbreHarmAff - 1)
            NbreHarmAffSpinDownClick();
        else {
            nbreHarmAff = n;
            afficheHarmoniques = n > 0;
            harmoniqueAffItem->setChecked(afficheHarmoniques);
            majRaiesAfaire = true;
            RepeintFrequence();
        }
        const QSignalBlocker bloque(ui->NbreHarmAffSpin);
        ui->NbreHarmAffSpin->setValue(nbreHarmAff);
    });
    // The sonogram's panel.
    connect(ui->PasSonAffEdit, &QLineEdit::editingFinished, this, [this] { PasSonAffEditExit(); });
    connect(ui->FreqmaxEdit, &QLineEdit::editingFinished, this, [this] { FreqmaxEditExit(); });
    connect(ui->PasSonCalculSE, &QSpinBox::valueChanged, this, [this] { pasSonCalculEditExit(); });
    connect(ui->FreqMaxSonUD, &QSpinBox::valueChanged, this, [this](int v) { FreqMaxSonUDChangingEx(v); });
    connect(ui->DecadeSE, &QSpinBox::valueChanged, this, [this] { DecadeSEChange(); });
    connect(ui->DecibelCB, &QCheckBox::clicked, this, [this] { DecibelCBClick(); });
    connect(ui->FaussesCouleursCB, &QCheckBox::clicked, this, [this] { FaussesCouleursCBClick(); });
    ui->DecadeSE->setVisible(ui->DecibelCB->isChecked());
    ui->DecadeLabel->setVisible(ui->DecibelCB->isChecked());
    MajBoutonsGrandeurs();
    reglagesOuverture = Reglages();
}

void TFGrapheFFT::QuitteGlobales()
{
    if (FGrapheFFT == this)
        FGrapheFFT = nullptr;
}

void TFGrapheFFT::closeEvent(QCloseEvent* evenement)
{
    // Freed later from the event loop: neither the frame, the bus nor a global finds it meanwhile.
    QuitteCadre(this);
    // Transforms still running are no longer wanted; the destructor waits for their thread.
    arretCalcul_ = true;
    ++generation_;
    QWidget::closeEvent(evenement);
}

TFGrapheFFT::~TFGrapheFFT()
{
    AbandonneCalcul();
    if (FGrapheFFT == this)
        FGrapheFFT = nullptr;
    if (MediaPlayer && MediaPlayerOpen)
        MediaPlayer->ferme();
    MediaPlayer.reset();
    if (GrapheFrequence && GrapheFrequence->DessinCourant == dessinEnAttente.get())
        GrapheFrequence->DessinCourant = nullptr;
    dessinEnAttente.reset();
    GrapheFrequence.reset();
    GrapheTemps.reset();
    for (TlistePic& l : listePic)
        l.Clear();
    delete ui;
}

// ---- Notifications

void TFGrapheFFT::WMTavMaj(TWMTavMessage& message)
{
    // What this notification asks for joins what is still waiting for the next paint: a
    // rebuild asked for and not yet painted is never dropped.
    TsetModifGraphe demande;
    bool razSon = true;
    // Transforms computed before this notification may read what it changed.
    ++generation_;
    switch (message.code()) {
    case MajDebutFichier:
        majFichierEnCours = true;
        return;
    case MajGrandeur:
        if (majFichierEnCours)
            FinChargement();
        MajBoutonsGrandeurs();
        demande = {gmXY};
        break;
    case MajValeur:
    case MajConstante:
        if (majFichierEnCours)
            FinChargement();
        demande.fixe(gmValeurs, true);
        break;
    case MajLigne:
    case MajSupprPoint:
        // Rows deleted, added, left out or put back by an undo: the spectra read other rows.
        demande.fixe(gmValeurs, true);
        break;
    case MajFinFichier:
        if (majFichierEnCours)
            FinChargement();
        break;
    case MajPage:
        if (!GrapheFrequence->superposePage)
            demande = {gmValeurs};
        break;
    case MajSupprPage:
        // Superposed spectra read the columns of every page: those of a deleted page go too.
        demande = {gmValeurs};
        break;
    case MajGroupePage:
        demande = {gmValeurs};
        break;
    case MajTri: {
        auto* cadre = qobject_cast<QMdiSubWindow*>(parentWidget());
        const bool active =
            cadre != nullptr && cadre->mdiArea() != nullptr && cadre->mdiArea()->activeSubWindow() == cadre;
        if (active)
            razSon = false;
        else
            demande = {gmValeurs};
        break;
    }
    case MajPagesActives:
        if (message.CodeMaj() != 0) {
            GrapheFrequence->superposePage = message.CodeMaj() > 1;
            GrapheTemps->superposePage = message.CodeMaj() > 1;
            demande = {gmValeurs};
        }
        break;
    default:
        break;
    }
    GrapheFrequence->modif = Union(GrapheFrequence->modif, demande);
    if (!GrapheFrequence->modif.vide()) {
        GrapheTemps->modif = GrapheFrequence->modif;
        MajAffichage();
    }
    if (razSon)
        RazSon = true;
}

void TFGrapheFFT::FinChargement()
{
    auto* cadre = qobject_cast<QMdiSubWindow*>(parentWidget());
    QWidget* fenetre = cadre ? static_cast<QWidget*>(cadre) : this;
    if (fenetre->isMinimized() && DispositionEffective() != 4)
        fenetre->showNormal();
    ui->FenetrageBtn->setData(imageFenetreFFT[std::min<std::size_t>(typeFenetreFFT, 4)]);
    GrapheFrequence->modif = {gmXY};
    analyseSurPeriode = false;
    majFichierEnCours = false;
}

void TFGrapheFFT::MajAffichage()
{
    majRaiesAfaire = true;
    RepeintFrequence();
    RepeintTemps();
    if (const Tpage* page = PageCourante(); page != nullptr && NbreGrandeurs > 0)
        ui->PeriodeFFTEdit->setText(tabGrandeurs[indexTri]->formatValeurEtUnite(page->PeriodeFFT));
    // The spins show the rows of the interval the page has, whatever set it.
    MontreLignesIntervalle();
}

// ---- Quantity buttons

void TFGrapheFFT::MajBoutonsGrandeurs()
{
    for (QToolButton* b : boutonsGrandeurs)
        delete b;
    boutonsGrandeurs.clear();
    auto* disposition = qobject_cast<QBoxLayout*>(ui->ToolBarGrandeurs->layout());
    for (int k = 0; k < NbreVariab && static_cast<int>(boutonsGrandeurs.size()) < nbreBoutonsGrandeurs; ++k) {
        const TcodeGrandeur index = indexVariab[static_cast<std::size_t>(k)];
        const Tgrandeur* g = tabGrandeurs[index];
        if (g == nullptr || index == indexTri)
            continue;
        auto* bouton = new QToolButton(ui->ToolBarGrandeurs);
        bouton->setCheckable(true);
        bouton->setText(g->nom);
        bouton->setObjectName(QStringLiteral("BoutonGrandeur%1").arg(boutonsGrandeurs.size() + 1));
        bouton->setProperty("Tag", static_cast<int>(index));
        bouton->setToolTip(QStringLiteral("Click to display the spectrum of the variable"));
        bouton->setChecked(ListeY.contains(g->nom));
        connect(bouton, &QToolButton::clicked, this, [this, bouton] { BoutonGrandeurClick(bouton); });
        disposition->insertWidget(static_cast<int>(boutonsGrandeurs.size()), bouton);
        boutonsGrandeurs.push_back(bouton);
    }
}

void TFGrapheFFT::BoutonGrandeurClick(QAbstractButton* bouton)
{
    const QString nom = bouton->text();
    if (bouton->isChecked()) {
        // A seventh quantity takes the place of the oldest.
        if (ListeY.size() >= maxSpectres)
            ListeY.removeFirst();
        ListeY.append(nom);
    } else {
        ListeY.removeOne(nom);
        if (ListeY.isEmpty() && NbreVariab > 1)
            if (const Tgrandeur* g = tabGrandeurs[indexVariab[1]])
                ListeY.append(g->nom);
    }
    // The quantities chosen are the document's: Save keeps them.
    grandeursChoisies = true;
    GrapheFrequence->modif = {gmXY};
    GrapheTemps->modif = {gmXY};
    MajAffichage();
}

QString TFGrapheFFT::DefautListeY() const
{
    if (FgrapheVariab != nullptr && FgrapheVariab->Graphes[1] &&
        FgrapheVariab->Graphes[1]->courbes.Count() > 0)
        if (const Tgrandeur* y = FgrapheVariab->Graphes[1]->courbes[0]->varY)
            return y->nom;
    return {};
}

void TFGrapheFFT::VerifieListeY()
{
    TspectresFFT::VerifieListeY(DefautListeY());
    const int n = std::min(NbreVariab, static_cast<int>(boutonsGrandeurs.size()));
    for (int k = 0; k < n; ++k)
        boutonsGrandeurs[static_cast<std::size_t>(k)]->setChecked(
            ListeY.contains(boutonsGrandeurs[static_cast<std::size_t>(k)]->text()));
}

// ---- Commands

void TFGrapheFFT::TempsItemClick()
{
    const bool temps = ui->TempsBtn->isChecked();
    ui->PaintBoxTemps->setVisible(temps);
    TdisponibiliteSon son;
    if (const Tpage* page = PageCourante(); page != nullptr && NbreGrandeurs > 0)
        son = DisponibiliteSon(*page);
    ui->PlayBtn->setVisible(temps);
    ui->PlayBtn->setEnabled(son.permis);
    ui->PlayBtn->setToolTip(son.conseil);
    FormPaint();
    update();
    RepeintFrequence();
    RepeintTemps();
}

void TFGrapheFFT::TableauItemClick()
{
    GrapheFrequence->monde[mondeX].defini = false;
    QTableWidget* grille = ui->ValeursGrid;
    grille->setVisible(ui->TableauBtn->isChecked());
    if (grille->isVisible()) {
        // The table takes the width of its columns, the graphs the rest.
        int largeur = 2 * grille->frameWidth() + 2;
        for (int c = 0; c < grille->columnCount(); ++c)
            largeur += grille->columnWidth(c);
        const int total = ui->SplitterGrid->width();
        ui->SplitterGrid->setSizes({std::max(total - largeur, total / 3), std::min(largeur, 2 * total / 3)});
    }
    update();
    RepeintFrequence();
}

void TFGrapheFFT::zoomAutoItemClick()
{
    TgrapheTav& G = *GrapheFrequence;
    G.monde[mondeX].defini = false;
    G.monde[mondeX].zeroInclus = true;
    G.useDefautX = false;
    G.useDefaut = false;
    // The whole band is shown: there is nothing left to pan over.
    CurMovePermis = false;
    for (int i = 0; i < G.courbes.Count(); ++i) {
        TCourbe& c = *G.courbes[i];
        c.DebutC = ContinuInclus ? 0 : 1;
        TcourbeFFT vue;
        vue.Y = c.valY;
        vue.nbre = c.valY ? static_cast<int>(c.valY->size()) : 0;
        vue.ligne = c.trace.contient(trLigne);
        c.finC = std::max(0, FinAutomatique(vue));
    }
    RepeintFrequence();
}

// ---- Layout and painting

void TFGrapheFFT::FormResize()
{
    const QRect panneau = ui->PanelCourbe->rect();
    ui->SplitterTemps->setGeometry(panneau);
    QTableWidget* grille = ui->CurseurGrid;
    const int hauteurLigne =
        grille->rowCount() > 1 ? grille->rowHeight(1) : grille->verticalHeader()->defaultSectionSize();
    // The grid reads the frequency graph's peaks: it sits at that graph's top right, below the
    // time graph when it is shown.
    QWidget* boite = ui->PaintBoxFrequence;
    const QRect frequence(boite->mapTo(ui->PanelCourbe, QPoint(0, 0)), boite->size());
    grille->setGeometry(frequence.left() + frequence.width() - grille->width(), frequence.top(),
                        grille->width(), (grille->rowCount() + 1) * hauteurLigne);
}

QSize TFGrapheFFT::TailleMinimale() const
{
    int largeur = tailleTraceMinimale.width();
    if (ui->ValeursGrid->isVisibleTo(this))
        largeur += ui->ValeursGrid->minimumSizeHint().width() + ui->SplitterGrid->handleWidth();
    int hauteur = layout()->minimumSize().height() + tailleTraceMinimale.height();
    // The time graph gives way to the spectrum, down to half a graph.
    if (ui->TempsBtn->isChecked())
        hauteur += tailleTraceMinimale.height() / 2 + ui->SplitterTemps->handleWidth();
    return {largeur, hauteur};
}

void TFGrapheFFT::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    FormResize();
}

bool TFGrapheFFT::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ui->PanelCourbe && evenement->type() == QEvent::Resize) {
        FormResize();
        PlaceTemps();
        return false;
    }
    if (objet == ui->PeriodeFFTEdit) {
        if (evenement->type() == QEvent::FocusOut) {
            LitPeriodeFFT();
        } else if (evenement->type() == QEvent::KeyPress) {
            auto* touche = static_cast<QKeyEvent*>(evenement);
            const QString texte = touche->text();
            if (texte.size() == 1 && texte[0].isPrint()) {
                QChar c = texte[0];
                FiltreToucheNombre(c);
                if (c.isNull())
                    return true;
            }
        }
        return false;
    }
    if (evenement->type() == QEvent::ShortcutOverride && qobject_cast<QAbstractSpinBox*>(objet)) {
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->key() == Qt::Key_Space && touche->modifiers() == Qt::NoModifier) {
            evenement->ignore();
            return true;
        }
    }
    if (objet == ui->PaintBoxFrequence &&
        (evenement->type() == QEvent::Resize || evenement->type() == QEvent::Move))
        FormResize();
    if (SourisFiltre(objet, evenement))
        return true;
    if (evenement->type() == QEvent::Paint) {
        if (objet == ui->PaintBoxFrequence) {
            PaintBoxPaint(ui->PaintBoxFrequence, *GrapheFrequence);
            return true;
        }
        if (objet == ui->PaintBoxTemps) {
            PaintBoxPaint(ui->PaintBoxTemps, *GrapheTemps);
            return true;
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

// ---- Menus

void TFGrapheFFT::OutilDessin(bool texte)
{
    TgrapheTav& G = *GrapheFrequence;
    if (G.DessinCourant == dessinEnAttente.get())
        G.DessinCourant = nullptr;
    dessinEnAttente = std::make_unique<Tdessin>(&G);
    dessinEnAttente->isTexte = texte;
    G.DessinCourant = dessinEnAttente.get();
    G.posDessinCourant = sdPoint2;
    AffecteCurseurF(texte ? curTexteF : curLigneF);
}

// ---- Registration

void EnregistreFenetreFourier()
{
    EnregistreFabriqueFenetre(TfenetreCadre::fourier, [](TFTavinexoMain&) -> QWidget* {
        auto* fenetre = new TFGrapheFFT;
        // Made by the user's command, the window shows the open document at once; made by a
        // document reader, it waits for the end of the load.
        fenetre->majFichierEnCours = lectureEnCours;
        return fenetre;
    });
    EnregistreDocumentFourier();
}

std::vector<const QAbstractItemModel*> TFGrapheFFT::TableauxRapport() const
{
    return {ui->ValeursGrid->model()};
}
