#pragma once
// The statistics window "Statistics": a child window of the main frame that shows, for one
// quantity of the document, its histogram or the distribution of its values, the table of its
// characteristics and the table of its classes, with reference lines and theoretical curves.
// Notifications only mark a rebuild; the rebuild runs at the next paint.
#include "analysis/statisti_modele.h"
#include "model/notification.h"
#include "util/tavutil_couleurs.h"
#include "shell/tavmain.h"

#include <QWidget>

#include <memory>

class TgrapheTav;
class Tdessin;
class Tgrandeur;
class TStatOptDlg;
class QTableWidget;
class QImage;

namespace Ui {
class TFstatistique;
}

enum TcurseurStat : std::uint8_t { crsSelect, crsTexte, crsEfface };

class TFstatistique : public QWidget,
                      public TrecepteurMaj,
                      public TfenetreGraphe,
                      public TfenetreRapport,
                      public TfenetreGlobale,
                      public TfenetreTaillee {
    Q_OBJECT
public:
    explicit TFstatistique(QWidget* parent = nullptr);
    ~TFstatistique() override;
    // Fstatistique names this window no more.
    void QuitteGlobales() override;
    QSize TailleMinimale() const override;

    Ui::TFstatistique* ui;
    std::unique_ptr<TgrapheTav> Graphe;
    Tgrandeur* FrequenceGr = nullptr;
    std::unique_ptr<Tgrandeur> FrequenceGrDefault;
    // The calculators, the studied quantity (indexStat, indexEffectif), statCourante and
    // PoissonPermis.
    TmodeleStatistique Modele;
    TStatOptDlg* OptDlg = nullptr; // the options dialog, a child of the window
    QRect zoneSelect;
    bool zoneVisible = false;
    bool reelClick = false;
    TcurseurStat CurseurStat = crsSelect;
    int IndexPointCourant = -1;
    bool majFichierEnCours = false;

    void WMTavMaj(TWMTavMessage& message) override;
    void CopierItemClick() override;

    // ---- Commands
    void OptionsItemClick();
    void SetCurseurStat(TcurseurStat t);
    void TexteBtnClick();
    void GommeBtnClick();
    void GridBtnClick();
    void CopierTableauItemClick();
    void ImprimeBtnClick();
    void EchelleBtnClick();
    void EnregistrerGrapheItemClick();
    void ListeNomChange();
    // Delete: the selected value out of the calculator shown.
    bool SupprimeValeurCourante();
    void MarquePointCourant(int index);
    // Takes the values whose points lie between two pixel columns out of the calculator shown;
    // asks first. False when the rectangle misses the row of values.
    bool EffaceZone(const QRect& zone);
    void MarqueRetrait();

    // ---- Settings block and report
    void EcritConfig();
    void LitConfig();
    void ImprimerGraphe(int& bas) override;
    // The statistics built when they must be and the graph scaled, in a picture of its own when
    // its box cannot hold it.
    void PrepareRapport() override;
    void VersLatex(const QString& NomFichier) override;
    std::vector<const QAbstractItemModel*> TableauxRapport() const override;

    // The rebuild, run by the paint when the graph asks for it.
    void ConstruitStatistique();
    void MajListeNom();
    // Marks a rebuild; with refresh, repaints.
    void Reconstruit(bool rafraichit);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    bool event(QEvent* evenement) override;
    // The table of characteristics gives way to the histogram, down to a floor, and the explanation
    // takes the height its text needs at the new width.
    void resizeEvent(QResizeEvent* evenement) override;
    // Closed, the window is freed.
    void closeEvent(QCloseEvent* evenement) override;

private:
    void HauteurVocabulaire();
    void PaintBoxStatPaint();
    // Draws the graph into its picture, building it first when it must be.
    void PeintImageStat();
    // Scales the graph for that picture (from the scale edits when the manual scale is on) and
    // draws it there.
    void EchelleStat(QImage& image);
    void DessinePage(int p, TColor couleur, TcalculStatistique& s);
    void LigneReference(double x, const QString& label, TColor couleur);
    void PaireReference(const TcalculStatistique& s, double ecart, const QString& suffixe, TColor couleur);
    // The reference lines and theoretical curves of a page drawn in `couleurPage`; pages drawn
    // together draw their lines in that colour too.
    void DessineReferences(int page, const TcalculStatistique& s, TColor couleurPage, bool superposees);
    void RemplitGrilles(const TcalculStatistique& s);
    void SourisPresse(QMouseEvent* e);
    void SourisBouge(QMouseEvent* e);
    void SourisLache(QMouseEvent* e);
    bool ModeDonne() const;

    double xMin_ = 0, xMax_ = 1, yMax_ = 1, rangee_ = 0, pasRangee_ = 0;
    std::unique_ptr<Tdessin> texteNouveau_; // the annotation placed by the text tool, until released
    // The next paint only shows the picture again with the rubber figures and the selection.
    bool marqueSeule_ = false;
};

// The one statistics window; null until created, and again once closed.
extern TFstatistique* Fstatistique;

// Registers the window with the main frame and its block with the native document.
void EnregistreFenetreStatistique();
