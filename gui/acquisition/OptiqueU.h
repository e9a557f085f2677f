#pragma once
// The light-intensity window: a picture (a file, or a camera picture) fitted to its panel, a
// measuring segment and a scale segment placed on it with the mouse, the red, green, blue and
// luminance profiles along the measuring segment plotted below it, and those profiles handed
// over to the document or written as a Python script. A window of its own, outside the frame's
// children; it hears no change notification.
#include "acquisition/OptiqueU_mesure.h"
#include "shell/tavmain.h"
#include "util/tavutil_couleurs.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace Ui {
class TOptiqueForm;
}
namespace grapheu {
class TgrapheOptique;
}
class QButtonGroup;

class TOptiqueForm : public QWidget, public TfenetreAcquisition, public TfenetreGlobale {
    Q_OBJECT
public:
    // Inside the class: the graph kernel's handles of the same names stay apart.
    enum TstyleDragOptique { bsNone, bsPoint1, bsPoint2, bsEchelle1, bsEchelle2, bsZero, bsZoom };

    explicit TOptiqueForm(QWidget* parent = nullptr);
    ~TOptiqueForm() override;
    // OptiqueForm names this window no more (the frame lets it go; closed by the user, it is
    // only hidden and found again).
    void QuitteGlobales() override;

    Ui::TOptiqueForm* ui;
    std::unique_ptr<grapheu::TgrapheOptique> graphe;
    std::unique_ptr<TprofilOptique> profil;
    // The picture as loaded (or the zoomed part of it): every fit resamples from it.
    TimageRVB imageSource;
    // The picture under study, at the size shown.
    TimageRVB bitmapOriginal;
    float facteur = 0; // pixels shown per source pixel
    QString NomFichier;
    TsegmentsOptique PointRepere;
    TstyleDragOptique BorneSelect = bsNone;
    TColor couleurTrait = 0xFFFF;
    double Gamma = 1;
    int xCourant = 0;
    bool redBtnDown = false, GreenBtnDown = false, BlueBtnDown = false, LumBtnDown = true;
    bool mesureDelta = false;
    int xRef = 0;
    QPoint zoneDebut, zoneFin;
    // Where the end being dragged stood when it was taken.
    QPoint pointAvant_;

    // Loads a picture file (GIF, JPEG, PNG, BMP); refused with a message, nothing changed, when
    // it cannot be read.
    bool OuvreFichier(const QString& nom) override;
    // Saves the picture shown, segments drawn; false (the user told) when not written.
    bool SauveFichier(const QString& nom);
    // Shows the camera picture dialog, made on first use.
    void AcquireBtnClick();
    // Takes a camera picture as the picture under study.
    void MajCapture(const QImage& capture);
    // Fits the picture to the panel; initRepere: the segments go to their default places.
    void regleZoom(bool initRepere);
    void CalculeProfil();
    void TransfertTavinexo();
    QStringList ScriptPython() const;
    // The window's tool buttons, for the local wiring of the program.
    void ZoomRaz();

    // Mouse on the picture, in picture pixels.
    void ImageMouseDown(QPoint p, Qt::MouseButton bouton);
    void ImageMouseMove(QPoint p, Qt::MouseButtons boutons);
    void ImageMouseUp(QPoint p);
    // Mouse on the profile plot, in plot pixels.
    void ProfilMouseDown(int X);
    void ProfilMouseMove(int X);

protected:
    void closeEvent(QCloseEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void LitReglages();
    void EcritReglages();
    void MajLibelleEchelle();
    void MajCouleurs();
    void InitImage();
    void TraceSegments(bool lignesSeules = false);
    void AfficheLecture(QPoint p);
    void Status(const QString& texte);
    void ChangeGamma(double pas);
    bool ChargeImage(const QString& nom, TimageRVB& image);
    void PeintProfil();
    int IndexEchelle() const;
    bool DansImage(QPoint p) const;
    void PlaceCercle(QWidget* cercle, QPoint pixel);
    TstyleDragOptique BorneProche(QPoint p) const;
    void DeplacePoint(QPoint p);
    QPoint& Point(TstyleDragOptique b);

    QButtonGroup* echelleGroupe_;
    QImage affiche_; // the picture shown, with its segments
    QString dossierImages_;
    bool enCalcul_ = false;
    int filtreOuverture_ = 0; // the open dialog's filter
};

// The light-intensity window; null until first made.
extern TOptiqueForm* OptiqueForm;

// Registers the window's factory with the frame.
void CableOptique(TFTavinexoMain& cadre);
