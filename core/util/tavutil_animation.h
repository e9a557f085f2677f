#pragma once
// Animated constants of the variables graph: each runs from a start value to an end value in steps,
// linearly or by a constant ratio, driven by a slider of the graph window.
#include <QString>
#include <array>

class QGroupBox;
class QSlider;
class QXmlStreamReader;
class QXmlStreamWriter;

class TparamAnimation {
public:
    TparamAnimation();

    void init();
    // Number of slider steps, at most 8192; repairs start, end and step when they give none.
    int sliderMaxValue();

    // Brings start, end and step within what the slider can run through once the user set them:
    // start and end in increasing order (absolute values when logarithmic) and never equal, a
    // step that gives between 2 (linear) or 4 (logarithmic) and 8192 steps, the value within
    // the range. False when a logarithmic range started at 0 (it then starts at end / 100) or
    // was 0..0 (it then becomes linear).
    bool normalise();

    // Seven lines of the native document: step, name, start, end, active, logarithmic, value.
    void ecritFichier() const;
    // Reads a block of NbreItem lines (6 in older documents, which have no current value).
    void litFichier(int NbreItem);

    // Child elements "valeur", "debut", "fin", "pas", "Log", "active", "Nom" of the element being written.
    void storeXML(QXmlStreamWriter& Anode) const;
    // Reads the child elements of the element at which Anode stands, up to its end.
    void loadXML(QXmlStreamReader& Anode);

    // The graph window creates and owns these controls.
    QGroupBox* groupBoxA = nullptr;
    QSlider* sliderA = nullptr;
    QGroupBox* groupBoxF = nullptr;
    QSlider* sliderF = nullptr;

    QString nomA;
    int codeA;
    double ValeurA;
    double DebutA;
    double FinA;
    // Added at each step when linear, a ratio when logarithmic.
    double PasA;
    bool Active;
    bool VariationLog;
    // The values must be recomputed from the document before use.
    bool Ainitialiser;
};

constexpr int MaxParamAnimation = 13;
// Index of no quantity in codeA.
constexpr int codeAucuneGrandeur = 255;

extern std::array<TparamAnimation, MaxParamAnimation> tabParamAnimation;
extern int nbreParamAnimation;
// The parameters a file keeps: the first ones that were given a quantity. A time animation counts
// the constants without setting them, and a save writes no entry that was never set.
int NbreParamAnimationEcrits();
