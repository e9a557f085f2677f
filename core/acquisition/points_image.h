#pragma once
// The points a user places on a picture of a given size, in whole image pixels, in the order of
// placing: at most a fixed number, grabbed for moving when a press falls near one.
#include <vector>

struct TpointImage {
    int x = 0;
    int y = 0;
    bool operator==(const TpointImage&) const = default;
};

// How "near a point" is measured: straight-line distance, or the sum of the distances along x and y.
enum class TdistanceVoisin : unsigned char { euclidienne, manhattan };

class TpointsImage {
public:
    TpointsImage(int maximum, double limite, TdistanceVoisin distance)
        : maximum_(maximum), limite_(limite), distance_(distance)
    {
    }

    bool AvecImage() const { return Largeur > 0 && Hauteur > 0; }
    int largeur() const { return Largeur; }
    int hauteur() const { return Hauteur; }
    const std::vector<TpointImage>& points() const { return Points; }
    int NbrePoints() const { return static_cast<int>(Points.size()); }
    bool Plein() const { return NbrePoints() >= maximum_; }
    // Index of the point nearest the paint-box position (a picture drawn pasZoom times its size),
    // strictly nearer than the limit in image pixels, the first on ties; -1 when none.
    int PointVoisin(double x, double y, double pasZoom) const;
    // Appends a point at the paint-box position, or moves point `courant` there; false when the
    // list is full or nothing is drawn.
    bool PlacePoint(double x, double y, double pasZoom, int courant);
    // Removes the point under the paint-box position; false when there is none.
    bool SupprimePoint(double x, double y, double pasZoom);
    bool AjoutePoint(TpointImage p);
    void RetireDernier();
    void Raz() { Points.clear(); }

protected:
    // A new picture of that size: no point on it yet.
    void NouvelleTaille(int largeur, int hauteur)
    {
        Largeur = largeur;
        Hauteur = hauteur;
        Points.clear();
    }

    std::vector<TpointImage> Points;
    int Largeur = 0;
    int Hauteur = 0;

private:
    int maximum_;
    double limite_;
    TdistanceVoisin distance_;
};

// Rounds to the nearest integer, ties to even; 0 for a value that is not finite or out of range.
int ArrondiEntier(double x);
