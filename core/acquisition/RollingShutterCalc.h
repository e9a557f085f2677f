#pragma once
// The tracked-point store of the video window: the positions of the pointed or tracked points in
// every measured frame, the frame times, the scale, the axes and the origin. It gives the
// physical values of the window's table and, at the hand-over, corrects the timing error of a
// rolling shutter (a camera that exposes the lines of a frame one after the other) so that one
// time column serves every point.
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class TCorrectionRS {
public:
    static constexpr int NbreMaxImages = 1025;
    static constexpr int NbreMaxPoints = 5; // point slots 0 (the moving origin) to 5

    using TtableauImages = std::array<QPointF, NbreMaxImages>;

    TCorrectionRS();

    // Positions in the shown pixels of the video window (x to the right, y downwards from the
    // top-left corner), by point then frame; XYc are the re-timed ones. Stored in single precision.
    std::array<TtableauImages, NbreMaxPoints + 1> XY{};
    std::array<TtableauImages, NbreMaxPoints + 1> XYc{};
    std::array<double, NbreMaxImages> Temps{};                                  // time of each frame
    std::array<std::array<double, NbreMaxImages>, NbreMaxPoints + 1> TempsRS{}; // each point's own time
    QPointF OrigineFixe;

    // Writes one position or one frame time; false (nothing written) outside the store.
    bool EcritPosition(int point, int image, QPointF position);
    bool EcritTemps(int image, double temps);

    // The shutter direction back to its default: the lines scroll downwards.
    void Reset();

    // Delay between the first and the last line of a frame, given in milliseconds.
    void setRSvalue(double millisecondes) { FRSValue = millisecondes / 1000; }
    double RSvalue() const { return FRSValue; } // seconds
    // Bounded to the store: 0 to 1025 frames, 0 to 5 points.
    void setNbre(int n);
    void setNPoints(int n);
    int Nbre() const { return FNbre; }
    int NPoints() const { return FNPoints; }
    void sethauteur(int h) { FHauteur = h; }
    void setlargeur(int l) { Flargeur = l; }
    void setangleX(double a) { FangleX = a; }
    // Metres per pixel; also sets the rounding step of the shown values.
    void setechelle(double e);
    double arrondi() const { return Farrondi; }
    void setsigneY(float s) { FSigneY = s; }
    void setincertXY(int pixels) { FincertXY = pixels; }
    void setwithOrigine(bool mobile) { FwithOrigine = mobile; }
    void setnomFichierVideo(const QString& nom) { FnomFichierVideo = nom; }
    // Factors of x / width and y / height in each point's delay: −1, 0 or +1.
    void setDirection(int xRS, int yRS);
    int X_RS() const { return FX_RS; }
    int Y_RS() const { return FY_RS; }

    double valeurT(int i) const;
    double valeurTc(int j, int i) const;
    double valeurX(int j, int i) const;
    double valeurY(int j, int i) const;
    double valeurXc(int j, int i) const;
    double valeurYc(int j, int i) const;
    // The physical values rounded to a whole multiple of the scale's step, with a point.
    QString StrX(int j, int i) const;
    QString StrY(int j, int i) const;
    // The time from the first frame, three decimals, the user's decimal separator.
    QString StrT(int i) const;

    void CalculRollingShutter(int j0);
    void Interpole(int jdebut, int jfin, int j0, int index);
    // The hand-over text of the measures, shutter corrected.
    QStringList TexteEchange();
    // Writes the hand-over text and hands it to the document through the installed hand-over;
    // the acquisition mode becomes the video's.
    void SauveData();

private:
    QPointF Decalage(const std::array<TtableauImages, NbreMaxPoints + 1>& tableau, int j, int i) const;
    double PhysiqueX(QPointF d) const;
    double PhysiqueY(QPointF d) const;

    double FRSValue = 0;
    int FNbre = 0;
    int FNPoints = 0;
    int FHauteur = 0;
    int Flargeur = 0;
    double FangleX = 0;
    double FEchelle = 0;
    float FSigneY = 0;
    double Farrondi = 1;
    int FincertXY = 0;
    bool FwithOrigine = false;
    QString FnomFichierVideo;
    int FX_RS = 0;
    int FY_RS = 1;
};

// A time of the video: three decimals, the user's decimal separator.
QString TexteTempsVideo(double t);

// The one store of the run, made at start-up (null before and after).
extern TCorrectionRS* CorrectionRS;

// How the hand-over text reaches the document: a new page when there is a current page, else a
// new document. Installed by the windowed program; without it the text goes nowhere.
using TtransfertVideo = std::function<void(const QStringList& texte)>;
void FixeTransfertVideo(TtransfertVideo transfert);
