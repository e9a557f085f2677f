// The statistics window: creation, notifications, the rebuild of the graph and of the tables, and
// the paint.
#include "analysis/statisti.h"

#include "ui_statisti.h"
#include "ui_statopt.h"

#include "analysis/statopt.h"
#include "graph/couleursgraphe.h"
#include "graph/courbe.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "platform/boitecouleur.h"
#include "platform/couleurs.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/mosaique.h"
#include "util/tavutil_nombres.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// Shows the statistics of one quantity as a graph and two tables, rebuilt lazily. Notifications
// and commands put gmXY in the graph's modif set; the next paint sees it, has ConstruitStatistique
// compute and lay out the curves, then EchelleStat draws them into a kept picture that is copied
// to the screen. During a build, DessinePage and DessineReferences share xMin_, xMax_, yMax_ and
// the label row rangee_, so pages must come before reference lines, and the axes are set last.
// While a document is being read, majFichierEnCours or lectureEnCours holds the build back and the
// mark stays pending.
TFstatistique* Fstatistique = nullptr;

namespace {

// The width of the table of characteristics beside the histogram, and the least it has while the
// window has room for both.
constexpr int largeurTableStatistique = 300;
constexpr int largeurTableStatistiqueMinimale = 230;

// Copies the first n values, cut to the vector's size: asking for 5 of a vector of 3 gives 3, so a
// count that runs ahead of its data cannot read past the end.
TVecteurPartage Vecteur(const TVecteur& v, std::size_t n)
{
    n = std::min(n, v.size());
    return VecteurPropre(TVecteur(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n)));
}

// Turns the int counts and indices of the model into sizes. A negative becomes 0; a plain cast of
// -1 would give a huge unsigned value.
std::size_t Taille(int n)
{
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

} // namespace

// The widgets must exist before the rest runs: HauteurVocabulaire reads the layout, and the graph
// keeps a pointer to the paint box. The graph starts marked gmXY, so the first paint builds it.
// OptDlg is a child of the window, and Qt frees it with the window.
TFstatistique::TFstatistique(QWidget* parent) : QWidget(parent), ui(new Ui::TFstatistique)
{
    ui->setupUi(this);
    // The table of results scrolls where the window leaves it too little room.
    PanneauDefilant(ui->PanelValeurs);
    HauteurVocabulaire();
    Fstatistique = this;
    setProperty("aide", 56);
    setAttribute(Qt::WA_DeleteOnClose);

    Graphe = std::make_unique<TgrapheTav>();
    Graphe->OptionGraphe.fixe(OgQuadrillage, false);
    Graphe->monde[mondeX].zeroInclus = false;
    Graphe->modif = {gmXY};
    Graphe->paintBox = ui->PaintBoxStat;
    // The vertical quantity "N" belongs to the window, not to the document. FrequenceGr points to
    // it except when counts or frequencies are given by a quantity of the document, so FrequenceGr
    // itself must not be freed.
    FrequenceGrDefault = std::make_unique<Tgrandeur>();
    FrequenceGrDefault->init(QStringLiteral("N"), QString(), QString(), Variable);
    FrequenceGr = FrequenceGrDefault.get();
    OptDlg = new TStatOptDlg(this);
    OptDlg->NomStat.clear();
    OptDlg->NomEffectif.clear();
    reelClick = false;
    IndexPointCourant = -1;
    Modele.indexStat = 1;

    for (QTableWidget* g : {ui->StatGrid, ui->DistGrid}) {
        g->verticalHeader()->hide();
        g->verticalHeader()->setDefaultSectionSize(hauteurLigneGrille);
    }
    ui->StatGrid->horizontalHeader()->hide();
    // Columns as wide as what they hold, the last one taking what room is left: in a narrow tile
    // the table scrolls rather than cut its values to "0.…".
    for (QTableWidget* g : {ui->StatGrid, ui->DistGrid}) {
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        g->horizontalHeader()->setStretchLastSection(true);
    }
    ui->StatGrid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    ui->ToolBar->setIconSize(QSize(tailleIcone, tailleIcone));
    // Qt does not clear the box before a paint, which avoids flicker; the paint therefore has to
    // cover the box entirely, which the picture of the same size does.
    ui->PaintBoxStat->setAttribute(Qt::WA_OpaquePaintEvent);
    ui->PaintBoxStat->installEventFilter(this);

    connect(ui->SelectBtn, &QAction::triggered, this, [this] { SetCurseurStat(crsSelect); });
    connect(ui->TexteBtn, &QAction::triggered, this, [this] { TexteBtnClick(); });
    connect(ui->GommeBtn, &QAction::triggered, this, [this] { GommeBtnClick(); });
    connect(ui->OptionsBtn, &QAction::triggered, this, [this] { OptionsItemClick(); });
    connect(ui->GridBtn, &QAction::triggered, this, [this] { GridBtnClick(); });
    connect(ui->CopyBtn, &QAction::triggered, this, [this] { CopierTableauItemClick(); });
    connect(ui->ImprimeBtn, &QAction::triggered, this, [this] { ImprimeBtnClick(); });
    connect(ui->CopierBtn, &QAction::triggered, this, [this] { CopierItemClick(); });
    connect(ui->EchelleBtn, &QAction::triggered, this, [this] { EchelleBtnClick(); });
    connect(ui->SaveGrapheBtn, &QAction::triggered, this, [this] { EnregistrerGrapheItemClick(); });
    // textActivated comes from a choice by the user, not from setCurrentIndex, so MajListeNom can
    // refill the list without starting a rebuild.
    connect(ui->ListeNom, &QComboBox::textActivated, this, [this] { ListeNomChange(); });
    for (QLineEdit* e : {ui->miniXedit, ui->maxiXEdit, ui->miniYEdit, ui->MaxiYEdit})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // A new bound changes the scale and not the data: without gmXY the paint keeps the
            // curves and goes straight to EchelleStat, which reads the edits when the manual scale
            // is on.
            Graphe->modif = {gmEchelle};
            ui->PaintBoxStat->update();
        });
    SetCurseurStat(crsSelect);
    MajListeNom();
}

// The test matters because a closed window is freed later: if a second window has been opened
// meanwhile, Fstatistique names that one and must keep doing so.
void TFstatistique::QuitteGlobales()
{
    if (Fstatistique == this)
        Fstatistique = nullptr;
}

// Adds up the parts that are shown, with the table at its narrowest beside the smallest plot. The
// table and the plot stand side by side, so the higher of the two counts. isVisibleTo tells
// whether a part would show with the window, which gives the right answer even before the window
// itself is on screen.
QSize TFstatistique::TailleMinimale() const
{
    const bool table = ui->PanelValeurs->isVisibleTo(this);
    int hauteur = ui->ToolBar->sizeHint().height() + ui->MemoVocabulaire->maximumHeight();
    if (ui->EchellePanel->isVisibleTo(this))
        hauteur += ui->EchellePanel->sizeHint().height();
    hauteur +=
        std::max(tailleTraceMinimale.height(), table ? ui->PanelValeurs->minimumSizeHint().height() : 0);
    return {(table ? largeurPanneauCede : 0) + tailleTraceMinimale.width(), hauteur};
}

void TFstatistique::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    // The table gets what the smallest plot leaves, between largeurPanneauCede and 300 pixels.
    // With 260 left it may be 230 to 260 wide; with 210 left, if the floor allows it, minimum and
    // maximum are both 210, since a minimum of 230 would exceed the maximum.
    const int largeur =
        std::clamp(width() - tailleTraceMinimale.width(), largeurPanneauCede, largeurTableStatistique);
    ui->PanelValeurs->setMaximumWidth(largeur);
    ui->PanelValeurs->setMinimumWidth(std::min(largeurTableStatistiqueMinimale, largeur));
    HauteurVocabulaire();
}

void TFstatistique::HauteurVocabulaire()
{
    // The explanation is as high as its text wrapped to the width it has in the window, laid out
    // line by line as the text box lays it out: it shows whole and has no scroll bar, which would
    // narrow the text and keep itself shown. A text box counts a line as shown when a pixel is
    // left below it.
    QPlainTextEdit* vocabulaire = ui->MemoVocabulaire;
    vocabulaire->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QMargins bords = layout()->contentsMargins();
    const int cadre = 2 * vocabulaire->frameWidth();
    const QTextDocument* document = vocabulaire->document();
    const qreal marge = document->documentMargin();
    // The width is worked out from the window and not read from the text box, whose own size may
    // not have been updated yet during a resize. The floor of 1 keeps the line width positive in a
    // very narrow window.
    const qreal largeur = std::max<qreal>(width() - bords.left() - bords.right() - cadre - 2 * marge, 1);
    qreal hauteur = 2 * marge;
    for (QTextBlock bloc = document->begin(); bloc.isValid(); bloc = bloc.next()) {
        QTextLayout lignes(bloc.text(), document->defaultFont());
        lignes.setTextOption(document->defaultTextOption());
        lignes.beginLayout();
        for (QTextLine ligne = lignes.createLine(); ligne.isValid(); ligne = lignes.createLine()) {
            ligne.setLeadingIncluded(true);
            ligne.setLineWidth(largeur);
            hauteur += ligne.height();
        }
        lignes.endLayout();
    }
    // The sum is rounded up, then the frame is added, and the last pixel is the one the text box
    // wants below a line to count it as shown.
    vocabulaire->setFixedHeight(static_cast<int>(std::ceil(hauteur)) + cadre + 1);
}

void TFstatistique::closeEvent(QCloseEvent* evenement)
{
    // Freed later from the event loop: neither the frame, the bus nor a global finds it meanwhile.
    QuitteCadre(this);
    QWidget::closeEvent(evenement);
}

TFstatistique::~TFstatistique()
{
    // Covers a window destroyed without having gone through QuitteGlobales, with the same test so
    // that a newer window keeps its place.
    if (Fstatistique == this)
        Fstatistique = nullptr;
    Graphe.reset();
    delete ui;
}

// True when the document supplies the counts or frequencies itself instead of having values sorted
// into classes. It reads the options dialog, so during a build it must be asked after FixeClasse
// has brought the dialog in line with the model.
bool TFstatistique::ModeDonne() const
{
    const int c = OptDlg->Classe();
    return c == csEffectifDonne || c == csFrequenceDonnee;
}

// ---- Notifications

void TFstatistique::Reconstruit(bool rafraichit)
{
    // Nothing is computed here: several notifications in a row before a paint cost one rebuild.
    Graphe->modif = {gmXY};
    if (rafraichit)
        ui->PaintBoxStat->update();
}

// MajDebutFichier opens a reading phase in which the paint builds nothing; MajFinFichier, or the
// first MajGrandeur received meanwhile, closes it. Outside that phase MajGrandeur merely refreshes
// the list of names.
void TFstatistique::WMTavMaj(TWMTavMessage& message)
{
    switch (message.code()) {
    case MajGrandeur:
        if (majFichierEnCours) {
            Reconstruit(false);
            majFichierEnCours = false;
            if (NbrePages >= 1) {
                Modele.statCourante = &TmodeleStatistique::StatPage(1);
                // The current calculator is set to that of page 1 and declared stale, so results
                // from the document shown before are not taken for those of the new one.
                Modele.statCourante->StatOK = false;
            }
        } else {
            MajListeNom();
        }
        break;
    case MajValeur:
    case MajAjoutPage:
    case MajSupprPoint:
    case MajLigne:
    case MajConstante:
    case 16:
        Reconstruit(true);
        break;
    case MajFinFichier:
        Modele.OublieRetraits();
        Reconstruit(false);
        majFichierEnCours = false;
        break;
    case MajPage:
    case MajSupprPage:
    case MajGroupePage:
        Reconstruit(false);
        Modele.RemplitStatPage(pageCourante);
        ui->PaintBoxStat->update();
        break;
    case MajDebutFichier:
        OptDlg->NomStat.clear();
        Modele.OublieRetraits();
        majFichierEnCours = true;
        break;
    case MajUnite:
    case MajUniteParam:
    case MajRenomme:
        MajListeNom();
        break;
    case MajPagesActives:
        Graphe->modif = {gmXY};
        // Code 0 leaves the way pages are drawn as it was; 1 shows the current page alone, and 2
        // or more asks for the active pages together.
        if (message.CodeMaj() != 0)
            Graphe->superposePage = message.CodeMaj() > 1;
        ui->PaintBoxStat->update();
        break;
    default:
        break;
    }
}

void TFstatistique::MajListeNom()
{
    // Clearing and refilling the list would otherwise emit its change signals while its content is
    // half built.
    const QSignalBlocker bloque(ui->ListeNom);
    ui->ListeNom->clear();
    for (int k = 0; k < NbreVariab; ++k)
        if (const Tgrandeur* g = tabGrandeurs[indexVariab[Taille(k)]])
            ui->ListeNom->addItem(g->nom);
    const int i = ui->ListeNom->findText(OptDlg->NomStat);
    // When the studied name is not in the list, the second entry is shown, or the first if it is
    // alone; an empty list gives min(1, -1) = -1, no selection. This changes the display and not
    // OptDlg->NomStat.
    ui->ListeNom->setCurrentIndex(i >= 0 ? i : std::min(1, ui->ListeNom->count() - 1));
}

void TFstatistique::ListeNomChange()
{
    // Choosing the name already studied costs no rebuild.
    if (ui->ListeNom->currentText() == OptDlg->NomStat)
        return;
    OptDlg->NomStat = ui->ListeNom->currentText();
    Modele.indexStat = IndexNom(OptDlg->NomStat);
    Reconstruit(true);
}

// ---- Rebuild

void TFstatistique::LigneReference(double x, const QString& label, TColor couleur)
{
    // A NaN would pass the range test below, since comparisons with it are false, and an infinite
    // value would stretch the axis without limit.
    if (!std::isfinite(x))
        return;
    if (x < xMin_ || x > xMax_) {
        // The extent is taken before either bound moves, and the margin past the line is 1/32 of
        // it. With a range of 0 to 32, a line at 40 gives 0 to 41, and a line at -4 gives -5 to
        // 32.
        const double etendue = xMax_ - xMin_;
        xMin_ = std::min(xMin_, x - etendue / 32);
        xMax_ = std::max(xMax_, x + etendue / 32);
        Graphe->useDefautX = true;
    }
    auto ligne = std::make_unique<Tdessin>(Graphe.get());
    ligne->x1 = x;
    ligne->y1 = 0;
    ligne->x2 = x;
    // The line rises to the row of its own label. Rows go downward, so each later row has shorter
    // lines and its label stays clear of those above.
    ligne->y2 = rangee_;
    ligne->pen = Tplume{couleur, psSolid, 1};
    ligne->Deplacable = false;
    ligne->isTexte = false;
    Graphe->Dessins.Add(std::move(ligne));
    if (x >= xMin_ && x <= xMax_) {
        auto texte = std::make_unique<Tdessin>(Graphe.get());
        texte->x1 = x;
        texte->y1 = rangee_;
        texte->x2 = x;
        texte->y2 = rangee_;
        texte->Texte = QStringList{QLatin1Char(' ') + label + QLatin1Char(' ')};
        texte->pen = Tplume{couleur, psSolid, 1};
        texte->isOpaque = true;
        texte->couleurFond = DepuisQColor(palette().color(QPalette::Window));
        texte->hauteur = 3;
        texte->Deplacable = false;
        texte->isTexte = true;
        Graphe->Dessins.Add(std::move(texte));
    }
}

// Draws the two bounds around the mean on one row: a mean of 10 and a deviation of 2 give lines at
// 8 and 12. LigneReference leaves rangee_ where it is, so its callers move down a row, here once
// for the pair.
void TFstatistique::PaireReference(const TcalculStatistique& s, double ecart, const QString& suffixe,
                                   TColor couleur)
{
    LigneReference(s.Moyenne - ecart, QStringLiteral("m-") + suffixe, couleur);
    LigneReference(s.Moyenne + ecart, QStringLiteral("m+") + suffixe, couleur);
    rangee_ += pasRangee_;
}

// Adds what is ticked in the options for one page. rangee_ is not reset here: with several pages,
// the labels of the next one go on below those of the one before.
void TFstatistique::DessineReferences(int page, const TcalculStatistique& s, TColor couleurPage,
                                      bool superposees)
{
    TgrapheTav& G = *Graphe;
    Tgrandeur& x = *Modele.GrandeurStat();
    // Pages drawn together tell their lines apart by the page's colour.
    const auto couleur = [&](TColor propre) { return superposees ? couleurPage : propre; };
    auto valeur = [&x](double v) { return x.formatValeurEtUnite(v); };
    const auto& o = *OptDlg->ui;
    if (o.MoyenneCB->isChecked()) {
        LigneReference(s.Moyenne, QStringLiteral("Mean  ") + valeur(s.Moyenne), couleur(clBlue));
        rangee_ += pasRangee_;
    }
    if (o.MedianeCB->isChecked() && !ModeDonne()) {
        LigneReference(s.Mediane, QStringLiteral("Median  ") + valeur(s.Mediane), couleur(clRed));
        rangee_ += pasRangee_;
    }
    if (!std::isnan(s.Cible)) {
        LigneReference(s.Cible, QStringLiteral("Target  ") + valeur(s.Cible), couleur(clLime));
        rangee_ += pasRangee_;
    }
    // Turns a computed model into a curve of the graph, drawn from its own first useful point to
    // its last. An empty model adds nothing and gives null, which callers must test before they
    // use the curve.
    auto ajouteModele = [&](const TcourbeStatistique& c, Tmotif motif, TsetTrace trace) {
        if (c.X.empty())
            return static_cast<TCourbe*>(nullptr);
        TCourbe* m = G.AjouteCourbe(VecteurPropre(c.X), VecteurPropre(c.Y), mondeY,
                                    static_cast<int>(c.X.size()), Modele.GrandeurStat(), FrequenceGr, page);
        m->setStyle(CouleurClaire(couleurPage), psSolid, motif);
        m->trace = trace;
        m->Adetruire = true;
        m->DebutC = c.debut;
        m->finC = static_cast<int>(c.X.size()) - 1;
        return m;
    };
    // A normal curve has no finite height when the spread is zero, as with identical values; the
    // test also turns away a NaN.
    if (o.CourbeGaussCB->isChecked() && s.Sigma > 0)
        ajouteModele(CourbeGauss(s), mCroix, TsetTrace{trLigne});
    // Names a model on the current row and moves down by itself. It stands at a tenth of xMax_ as
    // it is at the call, so the widening below has to come first.
    auto etiquette = [&](const QString& texte) {
        auto t = std::make_unique<Tdessin>(Graphe.get());
        t->x1 = t->x2 = xMax_ / 10;
        t->y1 = t->y2 = rangee_;
        t->Texte = QStringList{texte};
        t->pen = Tplume{CouleurClaire(couleurPage), psSolid, 1};
        t->Deplacable = false;
        t->hauteur = 3;
        G.Dessins.Add(std::move(t));
        rangee_ += pasRangee_;
    };
    const bool poisson = Modele.PoissonPermis && o.CourbePoissonCB->isChecked();
    const bool binome = Modele.PoissonPermis && o.CourbeBinomeCB->isChecked();
    if (poisson || binome) {
        // These laws count from 0, so the axis starts there; the right end can move out and not
        // in. With xMax_ at 8 and a last useful count of 12 it becomes 12.
        xMin_ = 0;
        xMax_ = std::max<double>(KmaxPoisson(s), xMax_);
    }
    if (poisson) {
        const TcourbeStatistique c = CourbePoisson(s);
        if (TCourbe* m = ajouteModele(c, mHisto, TsetTrace{trPoint})) {
            m->IndexModele = 1;
            m->CourbeExp = false;
            // Taking the maximum needs a Y that is not empty. A curve returned by ajouteModele
            // proves that X is not, and CourbePoisson has to give as many Y as X.
            const double maxi = *std::max_element(c.Y.begin(), c.Y.end());
            // Leaves 5 % above the highest point: with yMax_ at 10 and a peak of 12, it becomes
            // 12.6. The label rows were laid out from the earlier yMax_ and do not move.
            if (maxi > yMax_)
                yMax_ = 1.05 * maxi;
            etiquette(QStringLiteral("Poisson"));
        }
    }
    if (binome) {
        if (TCourbe* m = ajouteModele(CourbeBinome(s), mBarreD, TsetTrace{trPoint})) {
            m->IndexModele = 1;
            m->CourbeExp = false;
            etiquette(QStringLiteral("Binomial"));
        }
    }
    if (o.t95CB->isChecked())
        PaireReference(s, s.t95, QStringLiteral("µ95"), couleur(clBlue));
    if (o.t99CB->isChecked())
        PaireReference(s, s.t99, QStringLiteral("µ99"), couleur(clRed));
    if (o.int2SigmaCB->isChecked())
        PaireReference(s, 2 * s.Sigma, QStringLiteral("2s"), couleur(clBlue));
    if (o.int3SigmaCB->isChecked())
        PaireReference(s, 3 * s.Sigma, QStringLiteral("3s"), couleur(clRed));
    if (o.Int1SigmaCB->isChecked())
        PaireReference(s, s.Sigma, QStringLiteral("s"), couleur(clLime));
}

// Adds the curves of one page and sets the extents. xMin_ and xMax_ are overwritten for the page,
// so a caller drawing several pages must merge them itself, while yMax_ accumulates through max.
void TFstatistique::DessinePage(int p, TColor couleur, TcalculStatistique& s)
{
    TgrapheTav& G = *Graphe;
    Tgrandeur* gx = Modele.GrandeurStat();
    const bool donne = ModeDonne();
    const std::size_t n = Taille(s.FNbre);
    if (!donne) {
        // The values themselves, as crosses on the line y = 0. This curve has to be added first:
        // PaintBoxStatPaint looks for the selected value in curve 0, at height 0.
        TCourbe* c = G.AjouteCourbe(Vecteur(s.Donnees, n), VecteurPropre(TVecteur(n, 0.0)), mondeY,
                                    static_cast<int>(n), gx, FrequenceGr, p);
        c->setStyle(couleur, psSolid, mCroix);
        c->trace = TsetTrace{trPoint};
        c->Adetruire = true;
    }
    int i, l;
    ClassesOccupees(s, i, l);
    // The bars of classes i..l need boundaries i-1..l: l + 1 points.
    const std::size_t points = Taille(l + 1);
    TCourbe* h = G.AjouteCourbe(Vecteur(s.BornesDist, points), Vecteur(s.NbreDist, points), mondeY,
                                static_cast<int>(points), gx, FrequenceGr, p);
    h->setStyle(couleur, psSolid, donne ? mHisto : mCroix);
    h->Adetruire = true;
    if (donne) {
        h->trace = TsetTrace{trPoint};
        h->DebutC = 0;
        h->finC = std::min(s.FNbre, static_cast<int>(points)) - 1;
    } else {
        h->trace = TsetTrace{trStat};
        h->DebutC = std::max(i - 1, 0);
        h->finC = l;
    }
    // The first and last values serve as the extremes, so the data must be in ascending order. The
    // margin is a third of the standard deviation: values from 10 to 20 with a deviation of 3 give
    // 9 to 21.
    if (s.ClasseStat == csEffectifDonne && n > 0) {
        xMin_ = s.Donnees[0] - s.Sigma / 3;
        xMax_ = s.Donnees[n - 1] + s.Sigma / 3;
    } else if (l >= i) {
        xMin_ = s.BornesDist[Taille(i - 1)] - s.Sigma / 3;
        xMax_ = s.BornesDist[Taille(l)] + s.Sigma / 3;
    }
    // A tenth is left free above the highest bar: a maximum of 20 gives 22.
    yMax_ = std::max(yMax_, 1.1 * s.maxDist);
    if (OptDlg->ui->DistributionCB->isChecked() && l >= i) {
        TCourbe* d = G.AjouteCourbe(VecteurPropre(s.MoyDist), VecteurPropre(s.NbreDist), mondeY,
                                    static_cast<int>(std::min(s.MoyDist.size(), s.NbreDist.size())), gx,
                                    FrequenceGr, p);
        d->setStyle(couleur, psSolid, mCroix);
        d->trace = TsetTrace{trLigne};
        d->Adetruire = true;
        d->DebutC = i;
        d->finC = l;
    }
}

// Rebuilds the curves, tables and drawings from the options and the model. Each way out empties
// modif, failures included, so a document without usable statistics is not computed again at every
// paint but at the next mark.
void TFstatistique::ConstruitStatistique()
{
    TgrapheTav& G = *Graphe;
    G.raz();
    G.Dessins.Clear();
    G.DessinCourant = nullptr;
    G.grapheOK = NbreGrandeurs > 0;
    if (!G.grapheOK) {
        G.modif = {};
        return;
    }
    // The options go to the model, Charge settles what can really be studied, and the result comes
    // back to the dialog, which then agrees with the graph. The calculator is taken after Charge,
    // as statCourante then names the right one.
    Modele.NomStat = OptDlg->NomStat;
    Modele.NomEffectif = OptDlg->NomEffectif;
    Modele.classe = static_cast<TClasseStat>(OptDlg->Classe());
    const bool charge = Modele.Charge();
    OptDlg->NomStat = Modele.NomStat;
    OptDlg->NomEffectif = Modele.NomEffectif;
    OptDlg->FixeClasse(Modele.classe);
    TcalculStatistique& s = *Modele.statCourante;
    G.grapheOK = charge && s.StatOK;
    if (!G.grapheOK) {
        G.modif = {};
        MajListeNom();
        return;
    }
    setWindowTitle(QStringLiteral("Statistics: ") + Modele.NomStat);
    FrequenceGr = ModeDonne() ? tabGrandeurs[Modele.indexEffectif] : FrequenceGrDefault.get();

    Tgrandeur& x = *Modele.GrandeurStat();
    // The quantity belongs to the document, and its format and precision are borrowed for the
    // tables and labels. They are put back at the end, so a return added in between would leave
    // the document altered.
    const int precisionGardee = x.PrecisionU;
    const TnombreFormat formatGarde = x.FormatU;
    if (x.FormatU == fDefaut)
        x.FormatU = fExponent;
    // Digits enough to show the spread: a mean of 250 with a deviation of 2 gives 2.1, rounded up
    // to 3, plus 1, so 4. A zero mean or deviation makes the logarithm infinite and the global
    // precision is used, still held between 3 and 8.
    const double rapport = -std::log10(s.Sigma / std::abs(s.Moyenne));
    x.PrecisionU = std::clamp(
        std::isfinite(rapport) ? static_cast<int>(std::ceil(rapport)) + 1 : precisionGlobale, 3, 8);
    RemplitGrilles(s);

    // Pages drawn, each with its colour; the reference lines of a page alone keep their own colours.
    struct TpageDessinee {
        int page;
        TColor couleur;
        TcalculStatistique* stat;
    };
    std::vector<TpageDessinee> dessinees;
    int actives = 1;
    if (G.superposePage) {
        actives = 0;
        for (int p = 1; p <= NbrePages; ++p)
            actives += tabPages[Taille(p)]->Active ? 1 : 0;
    }
    // Starting extents, kept when no page gives others. yMax_ must restart from 0 because pages
    // can raise it and not lower it.
    xMin_ = 0;
    xMax_ = 1;
    yMax_ = 0;
    // Pages are overlaid when at least two are active and the quantity varies within a page;
    // otherwise the current page is drawn alone.
    const bool superposees = actives >= 2 && Modele.EstVariable();
    if (!superposees) {
        DessinePage(pageCourante, couleurOrdonnee[1], s);
        dessinees.push_back({pageCourante, couleurOrdonnee[1], &s});
    } else {
        int k = 0;
        double xmin = INFINITY, xmax = -INFINITY;
        for (int p = 1; p <= NbrePages; ++p) {
            Tpage& page = *tabPages[Taille(p)];
            if (!page.Active)
                continue;
            // Counted before the statistics are tested: an active page that cannot be drawn still
            // uses up its colour, so the others keep theirs.
            ++k;
            page.Stat.Calcul();
            Modele.RemplitStatPage(p);
            if (!page.Stat.StatOK)
                continue;
            DessinePage(p, CouleurPageDefaut(k), page.Stat);
            dessinees.push_back({p, CouleurPageDefaut(k), &page.Stat});
            xmin = std::min(xmin, xMin_);
            xmax = std::max(xmax, xMax_);
        }
        // Still infinite when no active page could be drawn; the range from 0 to 1 then stands.
        if (std::isfinite(xmin)) {
            xMin_ = xmin;
            xMax_ = xmax;
        }
    }
    // Without any height the axis would be flat and the label rows would fall on one another.
    if (!(yMax_ > 0))
        yMax_ = 1;

    // Reference lines and theoretical curves, of every page drawn. Their labels stand one under
    // the other from the top of the plot down, a row apart: a label is written at 3 % of the
    // box's mean side (Tdessin::hauteur) in a frame a few pixels higher; a row is that, as a share
    // of the plot's height (the last one drawn, else the box's less the axes' margins).
    const QSize boite = ui->PaintBoxStat->size();
    // The plot's height from the last drawing is trusted if the box has not changed size since;
    // otherwise it is estimated at 80 % of the box.
    const int hauteurTrace = G.LimiteCourbe.height() > 0 && G.LimiteFenetre.size() == boite
                                 ? G.LimiteCourbe.height()
                                 : static_cast<int>(0.8 * boite.height());
    const double ligne = 1.4 * 0.03 * (boite.width() + boite.height()) / 2 + 12;
    const double partHauteur = hauteurTrace > 0 ? ligne / hauteurTrace : 0.04;
    // A box of 800 by 600 gives rows of 1.4 x 0.03 x 700 + 12 = 41.4 pixels; on a plot 480 high
    // that is 8.6 % of yMax_. The step is negative since rows go down, and 4 % is its least size.
    // The first row is set three quarters of a step below the top.
    pasRangee_ = -std::max(0.04, partHauteur) * yMax_;
    rangee_ = yMax_ + 0.75 * pasRangee_;
    for (const TpageDessinee& d : dessinees)
        DessineReferences(d.page, *d.stat, d.couleur, superposees);

    Tmonde& mx = G.monde[mondeX];
    Tmonde& my = G.monde[mondeY];
    // The axes take the extents here, after the reference lines and models have had their chance
    // to widen them.
    mx.mini = xMin_;
    mx.maxi = xMax_;
    mx.defini = true;
    my.mini = 0;
    my.maxi = yMax_;
    my.defini = true;
    G.modif = {};
    x.PrecisionU = precisionGardee;
    MajListeNom();
    x.FormatU = formatGarde;
}

// Fills both tables through the format of the quantity, so it must run while ConstruitStatistique
// has the adapted precision in place. The tables own their items and free the old ones when they
// are cleared or replaced.
void TFstatistique::RemplitGrilles(const TcalculStatistique& s)
{
    Tgrandeur& x = *Modele.GrandeurStat();
    const TformatStatistique f = FormatStatistique(s, x, precisionGlobale);
    const auto caracteristiques = GrilleCaracteristiques(s, x, f);
    QTableWidget* g = ui->StatGrid;
    g->clearContents();
    g->setRowCount(static_cast<int>(caracteristiques.size()));
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            g->setItem(r, c, new QTableWidgetItem(caracteristiques[Taille(r)][Taille(c)]));
    // The whole table when the window has room; else it scrolls, and the histogram keeps its height.
    g->setMaximumHeight((g->rowCount() + 1) * hauteurLigneGrille);
    // Counts one row more than the table has: 10 rows allow a height of 3 to 11 rows, while a
    // single row fixes it at 2.
    g->setMinimumHeight(std::min(3, g->rowCount() + 1) * hauteurLigneGrille);

    const auto classes = GrilleClasses(s, x, f);
    QTableWidget* d = ui->DistGrid;
    d->clear();
    const int colonnes = classes.empty() ? 3 : static_cast<int>(classes[0].size());
    d->setColumnCount(colonnes);
    // The first line of classes holds the headings, so there is one row less than lines; with no
    // lines at all the count stays at 0 instead of -1.
    d->setRowCount(std::max<int>(static_cast<int>(classes.size()) - 1, 0));
    if (!classes.empty())
        d->setHorizontalHeaderLabels(classes[0]);
    for (std::size_t r = 1; r < classes.size(); ++r)
        for (int c = 0; c < colonnes && c < classes[r].size(); ++c)
            d->setItem(static_cast<int>(r) - 1, c, new QTableWidgetItem(classes[r][c]));
}

// ---- Paint

void TFstatistique::PeintImageStat()
{
    QWidget* boite = ui->PaintBoxStat;
    TgrapheTav& G = *Graphe;
    if (!G.bitmapTav || G.bitmapTav->size() != boite->size())
        G.bitmapTav = std::make_unique<QImage>(boite->size(), QImage::Format_RGB32);
    QImage& image = *G.bitmapTav;
    // The flag is consumed at each paint, so it holds for one. If a rebuild is pending it gives
    // way to a full drawing, since the kept picture would be out of date.
    const bool seule = std::exchange(marqueSeule_, false) && !G.modif.contient(gmXY);
    if (!seule)
        image.fill(palette().color(QPalette::Window));
    // While a document is being read the box stays plain and the gmXY mark is left in place, so
    // the build takes place at a later paint.
    if (!seule && !majFichierEnCours && !lectureEnCours) {
        if (G.modif.contient(gmXY))
            ConstruitStatistique();
        // The curves built are laid out again at each drawing: one made in a box without room
        // for the graph is drawn once the box has room.
        if (G.courbes.Count() == 0) {
            if (!Modele.statCourante->StatOK) {
                QPainter p(&image);
                p.drawText(image.rect(), Qt::AlignCenter,
                           QStringLiteral("Variable not defined: click the Options button"));
            }
        } else {
            EchelleStat(image);
        }
    }
    // A full drawing drops the selection, whose index may no longer match the values; it survives
    // the paints that just show the picture again.
    if (!seule)
        IndexPointCourant = -1;
}

// Draws the curves already built into the given image, for the screen as for the report. It
// computes no statistics, so it can run again at another size.
void TFstatistique::EchelleStat(QImage& image)
{
    TgrapheTav& G = *Graphe;
    G.LimiteFenetre = image.rect();
    Tmonde& mx = G.monde[mondeX];
    Tmonde& my = G.monde[mondeY];
    if (ui->EchelleBtn->isChecked()) {
        auto lit = [](QLineEdit* e, double defaut) {
            // An edit that cannot be read as a number leaves its bound as it was.
            const double v = TexteVersReel(e->text());
            return std::isfinite(v) ? v : defaut;
        };
        mx.mini = lit(ui->miniXedit, mx.mini);
        mx.maxi = lit(ui->maxiXEdit, mx.maxi);
        my.mini = lit(ui->miniYEdit, my.mini);
        my.maxi = lit(ui->MaxiYEdit, my.maxi);
        G.useDefautX = true;
        ui->XLabel->setText(mx.Axe ? QStringLiteral("Abscissa ") + mx.Axe->nom : QStringLiteral("Abscissa"));
        ui->YLabel->setText(my.Axe ? QStringLiteral("y-coordinate ") + my.Axe->nom
                                   : QStringLiteral("y-coordinate"));
    } else {
        // With the automatic scale the edits follow the graph, so switching to the manual scale
        // starts from the bounds on screen.
        ui->miniXedit->setText(FormatReelPrecision(mx.mini));
        ui->maxiXEdit->setText(FormatReelPrecision(mx.maxi));
        ui->miniYEdit->setText(FormatReelPrecision(my.mini));
        ui->MaxiYEdit->setText(FormatReelPrecision(my.maxi));
    }
    mx.defini = true;
    my.defini = true;
    G.modif = {};
    QPainter peintre(&image);
    G.canvas = &peintre;
    G.setEchelle(&peintre);
    G.ChercheMonde();
    G.Draw();
    G.resetEchelle();
    // The painter is local and ends with this method; the graph must not keep a pointer to it.
    G.canvas = nullptr;
}

// Brings the graph up to date without waiting for a paint. The build clears gmXY, so a later paint
// reuses these curves. It does nothing while a document is being read or when there is no curve.
void TFstatistique::PrepareRapport()
{
    TgrapheTav& G = *Graphe;
    if (majFichierEnCours || lectureEnCours)
        return;
    // A window that has not been painted since the document was read has no curves yet.
    if (G.modif.contient(gmXY))
        ConstruitStatistique();
    if (G.courbes.Count() == 0)
        return;
    EchelleHorsEcran(G, ui->PaintBoxStat->size(), palette().color(QPalette::Window),
                     [this](QImage& image) { EchelleStat(image); });
}

// The zone, the selected value and the line being placed are drawn on the screen over the picture
// and not into it, so they can move or vanish without the graph being drawn again. The picture has
// to be ready first, as its drawing may reset the selection.
void TFstatistique::PaintBoxStatPaint()
{
    PeintImageStat();
    TgrapheTav& G = *Graphe;
    const QImage& image = *G.bitmapTav;
    QPainter ecran(ui->PaintBoxStat);
    ecran.drawImage(0, 0, image);
    if (zoneVisible) {
        ecran.setPen(QPen(Qt::black, 1, Qt::DotLine));
        ecran.setBrush(Qt::NoBrush);
        ecran.drawRect(zoneSelect.normalized());
    }
    // The selected value: a disc on its point of the first curve.
    if (IndexPointCourant >= 0 && G.courbes.Count() > 0) {
        const TCourbe& c = *G.courbes[0];
        const auto k = static_cast<std::size_t>(IndexPointCourant);
        // The index can be older than the curve, so it is checked against the values present
        // before use.
        if (c.valX && k < c.valX->size()) {
            int xi = 0, yi = 0;
            G.WindowRT((*c.valX)[k], 0, c.iMondeC, xi, yi);
            const int r = G.dimPoint + 3;
            ecran.setPen(plateforme::VersQColor(c.Couleur));
            ecran.setBrush(plateforme::VersQColor(c.Couleur));
            ecran.drawEllipse(QPoint(xi, yi), r, r);
        }
    }
    if (texteNouveau_ && CurseurStat == crsTexte && QGuiApplication::mouseButtons() & Qt::LeftButton) {
        ecran.setPen(QPen(Qt::black, 1, Qt::DotLine));
        ecran.drawLine(texteNouveau_->x1i, texteNouveau_->y1i, texteNouveau_->x2i, texteNouveau_->y2i);
    }
}

// ---- Registration

void EnregistreFenetreStatistique()
{
    EnregistreFabriqueFenetre(TfenetreCadre::statistique, [](TFTavinexoMain&) -> QWidget* {
        auto* fenetre = new TFstatistique;
        // A window opened in the middle of a reading missed the notification that starts it; it
        // takes the state from lectureEnCours so as not to build from a partial document.
        fenetre->majFichierEnCours = lectureEnCours;
        return fenetre;
    });
    EnregistreBlocFenetre(blocStatistique,
                          TblocFenetre{[] { return Fstatistique != nullptr && statistiquesDuDocument; },
                                       [] {
                                           if (Fstatistique != nullptr)
                                               Fstatistique->EcritConfig();
                                       },
                                       [] {
                                           // Reading the block opens the window if there is none,
                                           // then tests again because opening may not have
                                           // produced one. In that case the block is still read
                                           // through, into settings that are dropped.
                                           if (FTavinexoMain != nullptr && Fstatistique == nullptr)
                                               FTavinexoMain->OuvreFenetre(TfenetreCadre::statistique);
                                           if (Fstatistique != nullptr) {
                                               Fstatistique->LitConfig();
                                           } else {
                                               TreglagesBlocStatistique ignores;
                                               LitBlocStatistique(ignores);
                                           }
                                       }});
}

// The characteristics, then the classes. The models belong to the tables, so the pointers hold as
// long as the window does, and their content is that of the last build.
std::vector<const QAbstractItemModel*> TFstatistique::TableauxRapport() const
{
    return {ui->StatGrid->model(), ui->DistGrid->model()};
}
